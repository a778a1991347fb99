#!/usr/bin/env bash
# Started the way a desktop starts it (the desktop entry's Exec line, no options,
# from the home folder), the installed game opens its window on its installed
# content, keeps running until the session asks it to quit, and leaves the
# player's store in the XDG data folder for the next run.
set -euo pipefail
# In a sanitizer build: the GL driver and D-Bus keep allocations until the process
# ends, which the leak checker would report as ours; every other check stays on.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
assets=$3
build=${TOWNSPOT_BUILD_DIR:?the build folder to install from}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
command=$(sed -n 's/^Exec=//p' "$prefix/share/applications/io.github.townspot.Townspot.desktop")

if ! unshare --map-root-user --mount true 2>/dev/null; then
  echo "cannot hide the source content here (no mount namespaces); skipped"
  exit 77
fi
mkdir "$work/empty" "$work/home"
# SIGTERM after a few seconds stands for the session closing the window.
set +e
HOME=$work/home XDG_DATA_HOME=$work/home/.local/share PATH="$prefix/bin:$PATH" \
  unshare --map-root-user --mount bash -c \
  'mount --bind "$1" "$2" && cd "$HOME" && exec xvfb-run -a -s "-screen 0 1280x1024x24" timeout --preserve-status -s TERM 4 $3' \
  launch "$work/empty" "$assets" "$command" >"$work/out" 2>&1
status=$?
set -e
[ "$status" -eq 0 ] || { echo "the game launched from its desktop entry ended with status $status"; cat "$work/out"; exit 1; }
grep -q "^townspot: ran [0-9]* frames" "$work/out" || { echo "the game did not run its frames"; cat "$work/out"; exit 1; }
[ -s "$work/home/.local/share/townspot/prefs.sqlite3" ] || { echo "no store in the XDG data folder"; exit 1; }
echo "launched from the desktop entry: $(grep '^townspot: ran' "$work/out")"
