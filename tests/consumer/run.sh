#!/usr/bin/env bash
# Configures and builds tests/consumer in a scratch folder and runs it.
# Usage: run.sh SOURCE_DIR C_COMPILER CXX_COMPILER
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

step() {
  local log=$work/$1.log
  shift
  if ! "$@" >"$log" 2>&1; then
    cat "$log"
    echo "consumer: '$*' failed" >&2
    exit 1
  fi
}
step configure cmake -S "$source_dir/tests/consumer" -B "$work/build" -G Ninja \
  -DCMAKE_C_COMPILER="$2" -DCMAKE_CXX_COMPILER="$3" -DTOWNSPOT_SOURCE_DIR="$source_dir"
step build cmake --build "$work/build" --target townspot_consumer -j 8
"$work/build/townspot_consumer"
