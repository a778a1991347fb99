#!/usr/bin/env bash
# The accessibility window tests (contrast of every text read from the pixels, layout at
# every text size) under a virtual X server, so that they run rather than skip.
# Args: $1 townspot binary, $2 townspot-author, $3 assets dir.
set -euo pipefail
# The GL driver keeps allocations until the process ends; see window_render.sh.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
build_dir=$(cd "$(dirname "$1")/.." && pwd)
output=$(SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1920x1920x24 -noreset" \
  "$build_dir/tests/townspot_access_tests" --gtest_filter="InterfaceWindow.*" 2>&1) || { echo "$output"; exit 1; }
echo "$output" | tail -3
if echo "$output" | grep -q "SKIPPED"; then
  echo "an accessibility window test was skipped under Xvfb"
  exit 1
fi
