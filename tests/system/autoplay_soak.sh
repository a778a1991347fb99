#!/usr/bin/env bash
# A long run: the built-in player finishes 500 levels (the catalogue over and over,
# each wrap reloading every level). bench/soak.sh fails unless the run ends cleanly,
# with no sanitizer report in a sanitizer build (whose leak check runs at exit); the
# memory figures it prints are for reading, not checked here.
set -euo pipefail
game=$1 assets=$3
bash "$(dirname "$0")/../../bench/soak.sh" "$game" 500 "$assets"
