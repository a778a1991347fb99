#!/usr/bin/env bash
# A long run: the built-in player finishes 500 levels (the catalogue over and over,
# each wrap reloading every level); TOWNSPOT_SOAK_LEVELS makes it shorter where each
# level is slow to play, as in the sanitizer build. bench/soak.sh fails unless the run ends cleanly,
# with no sanitizer report in a sanitizer build (whose leak check runs at exit); the
# memory figures it prints are for reading, not checked here.
set -euo pipefail
game=$1 assets=$3
bash "$(dirname "$0")/../../bench/soak.sh" "$game" "${TOWNSPOT_SOAK_LEVELS:-500}" "$assets"
