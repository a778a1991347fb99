#!/usr/bin/env bash
# Checks the packages that `make package` wrote (run by it, after CPack): the
# .deb holds stripped programs, the -dbgsym package their debug information
# under their build ids, and a crash of the unpacked game names file and line
# with the debug package present and only addresses without it.
# Usage: deb_contents.sh PACKAGE_FOLDER
set -euo pipefail
folder=${1:?the folder CPack wrote the packages to}
fail() { echo "package check: FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

deb=$(ls "$folder"/townspot_*.deb)
ddeb=$(ls "$folder"/townspot-dbgsym_*.ddeb) || fail "no debug package beside $deb"
dpkg-deb -x "$deb" "$work/main"
dpkg-deb -x "$ddeb" "$work/debug"
[ -z "$(find "$work/main" -path '*/usr/lib/debug*' -print -quit)" ] || fail "debug files in the main package"
version=$(dpkg-deb -f "$deb" Version)
dpkg-deb -f "$ddeb" Depends | grep -qx "townspot (= $version)" || fail "the debug package does not depend on its game"
! dpkg-deb -f "$deb" Depends | grep -q dbgsym || fail "the game depends on its debug package"

for program in townspot townspot-author; do
  binary=$work/main/usr/games/$program
  sections=$(readelf -S -W "$binary")
  ! grep -q '\.debug_info' <<<"$sections" || fail "$program is not stripped of its debug information"
  grep -q '\.gnu_debuglink' <<<"$sections" || fail "$program does not name its debug file"
  id=$(readelf -n "$binary" | sed -n 's/.*Build ID: //p')
  [ -n "$id" ] || fail "$program has no build id"
  debug=$work/debug/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug
  [ -f "$debug" ] || fail "no debug file for $program (build id $id)"
  readelf -S -W "$debug" 2>/dev/null | grep -q '\.debug_line' || fail "the debug file of $program has no line table"
  echo "$program: $(stat -c %s "$binary") bytes stripped, $(stat -c %s "$debug") bytes of debug information"
done

# The crash report resolves file and line through the system's debug folder,
# where the debug package installs: here the unpacked one is mounted over it.
if ! unshare --map-root-user --mount true 2>/dev/null; then
  echo "package check: no mount namespaces here; the crash report is not checked"
  exit 0
fi
crash() {  # crash DEBUG_FOLDER: crashes the unpacked game and prints its report
  local state=$work/state-$RANDOM
  unshare --map-root-user --mount bash -c '
    mount --bind "$1" /usr/lib/debug && shift
    XDG_STATE_HOME=$1 "$2" --headless --no-services --seed 1 --data-dir "$1/data" >/dev/null 2>&1 &
    sleep 2 && kill -SEGV $! && wait $! || true' crash "$1" "$state" "$work/main/usr/games/townspot" 2>/dev/null
  cat "$state/townspot/crash.txt"
}
mkdir "$work/no-debug"
line='at [^ ]*src/[^ ]+\.(cpp|h):[0-9]+'
crash "$work/debug/usr/lib/debug" >"$work/with"
grep -v CrashHandler "$work/with" | grep -Eq "$line" || { cat "$work/with"; fail "no file and line with the debug package"; }
crash "$work/no-debug" >"$work/without"
grep -q '^townspot crashed' "$work/without" || { cat "$work/without"; fail "no crash report without the debug package"; }
! grep -Eq "$line" "$work/without" || { cat "$work/without"; fail "file and line without the debug package: not stripped"; }
echo "crash report with the debug package: $(grep -v CrashHandler "$work/with" | grep -Em1 "$line")"
