#!/usr/bin/env bash
# What a player sees of errors: log levels on stderr, the log file and crash
# report in the state folder, the crash named on the next start, and a message
# box for a fatal error inside a desktop session (under Xvfb).
set -euo pipefail
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
game=$1 assets=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
export XDG_STATE_HOME="$work/state"
state="$work/state/townspot"
play() { "$game" --headless --seed 3 --frames 120 --data-dir "$work/data" --assets "$assets" "$@" 2>"$work/err" >/dev/null; }

play
grep -q '^\[info\] navigation: .* polygons from ' "$work/err" || { cat "$work/err"; fail "no information line by default"; }
! grep -q '^\[debug\]' "$work/err" || fail "debug lines shown without --verbose"
play --verbose
grep -qx '\[debug\] __[0-9]*' "$work/err" || { cat "$work/err"; fail "--verbose hides the level count line"; }
play --quiet
[ ! -s "$work/err" ] || { cat "$work/err"; fail "--quiet still prints"; }
grep -q '\[info\] navigation: .* polygons from ' "$state/townspot.log" || fail "the log file lacks the information lines"
echo "log levels: info by default, debug with --verbose, nothing with --quiet; the file keeps information lines"

"$game" --headless --seed 3 --data-dir "$work/data" --assets "$assets" >/dev/null 2>"$work/crash-err" &
pid=$!
sleep 2
kill -SEGV "$pid"
set +e; wait "$pid"; status=$?; set -e
[ "$status" -eq 139 ] || fail "a crash ended with status $status, not the signal's"
grep -q "backtrace is in $state/crash.txt" "$work/crash-err" || { cat "$work/crash-err"; fail "the crash does not say where its report is"; }
grep -q '^townspot crashed: Segmentation fault' "$state/crash.txt" || fail "report without the signal"
# A frame of the game itself, not only the handler that wrote the report.
grep -v CrashHandler "$state/crash.txt" | grep -Eq 'at [^ ]*/src/[^ ]+\.(cpp|h):[0-9]+' || { cat "$state/crash.txt"; fail "no file and line in the report"; }
play
grep -q "the last run crashed; its backtrace is in $state/crash.txt" "$work/err" || { cat "$work/err"; fail "next start silent about the crash"; }
play
! grep -q "last run crashed" "$work/err" || fail "the crash is announced twice"
echo "crash: report with file and line: $(grep -v CrashHandler "$state/crash.txt" | grep -Em1 'at [^ ]*/src/')"

# A fatal error: printed always; a box only inside a desktop session. The box
# is closed by ending the process, which then also reports the lost X connection.
set +e
"$game" --assets "$work/no-such-content" --data-dir "$work/data" 2>"$work/fatal-err"; status=$?
set -e
[ "$status" -eq 1 ] || fail "bad content exits $status"
line=$(cat "$work/fatal-err")
[[ "$line" == "townspot: "* ]] || fail "fatal line: $line"
cat >"$work/box.sh" <<'INNER'
set -euo pipefail
"$1" --assets "$2/no-such-content" --data-dir "$2/data" 2>"$2/box-err" &
pid=$!
box=""
for _ in $(seq 100); do
  box=$(xwininfo -root -tree | grep -m1 '"townspot": ()' || true)
  [ -n "$box" ] && break
  sleep 0.2
done
kill "$pid"
wait "$pid" || true
[ -n "$box" ] || exit 1
echo "box shown: $(echo $box) while printing: $(cat "$2/box-err")"
INNER
XDG_CURRENT_DESKTOP=test xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/box.sh" "$game" "$work" || fail "no message box in a desktop session"
[ "$(head -1 "$work/box-err")" = "$line" ] || { cat "$work/fatal-err" "$work/box-err"; fail "the box run printed another line"; }
echo "desktop error checks passed"
