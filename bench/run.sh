#!/usr/bin/env bash
# Runs every benchmark program in BUILD_DIR/bench/. Extra arguments go to each program.
# Usage: bench/run.sh BUILD_DIR [benchmark options...]
set -euo pipefail
build_dir=${1:?usage: bench/run.sh BUILD_DIR [benchmark options...]}
shift
found=0
for program in "$build_dir"/bench/*; do
  [[ -f "$program" && -x "$program" ]] || continue
  found=1
  echo "== $(basename "$program")"
  "$program" "$@"
done
if [[ $found -eq 0 ]]; then
  echo "no benchmark programs in $build_dir/bench/" >&2
  exit 1
fi
