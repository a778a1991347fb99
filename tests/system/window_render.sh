#!/usr/bin/env bash
# Real frames in a real window: runs the window/renderer tests of the platform
# test program under a virtual X server (Mesa's software GL), so none is skipped.
# Args: $1 townspot binary, $2 townspot-author, $3 assets dir.
set -euo pipefail
# In a sanitizer build: the GL driver and D-Bus keep allocations until the process
# ends, which the leak checker would report as ours; every other check stays on.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
build_dir=$(cd "$(dirname "$1")/.." && pwd)
tests="$build_dir/tests/townspot_platform_sdl_tests"
[[ -x "$tests" ]] || { echo "missing $tests" >&2; exit 1; }
# -noreset: the server must not restart between the windows the tests open one
# after another (a client connecting during the restart is refused).
output=$(xvfb-run -a -s "-screen 0 1080x1920x24 -noreset" "$tests" --gtest_filter='WindowTest.*:WindowEventsTest.*:WindowWithoutDisplay.*' 2>&1) || {
  echo "$output"
  exit 1
}
echo "$output" | tail -n 3
if grep -q '\[  SKIPPED \]' <<<"$output"; then
  echo "window tests were skipped under Xvfb" >&2
  exit 1
fi
# A filter that matches nothing also "passes": insist that the window tests ran.
ran=$(sed -n 's/^\[==========\] \([0-9]*\) tests\? from .* ran\..*/\1/p' <<<"$output")
if [[ -z "$ran" || "$ran" -lt 5 ]]; then
  echo "only ${ran:-0} window tests ran" >&2
  exit 1
fi
grep -q '\[  PASSED  \]' <<<"$output"
