#!/usr/bin/env bash
# Runs every fuzz target of BUILD_DIR for SECONDS seconds, each on a scratch copy of
# its seed corpus (the committed corpus is never written). Fails on the first
# finding; the crashing input is kept in the scratch folder's artifacts/ and named.
set -euo pipefail
if [[ $# -ne 2 ]]; then
  echo "usage: $0 BUILD_DIR SECONDS" >&2
  exit 2
fi
build_dir=$1
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/townspot-fuzz.XXXXXX")
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

for corpus in "$here"/corpus/*/; do
  target=$(basename "$corpus")
  program="$build_dir/fuzz/$target"
  [[ -x $program ]] || { echo "fuzz: $program is not built" >&2; exit 1; }
  work="$scratch/$target"
  mkdir -p "$work/corpus" "$work/artifacts"
  cp "$corpus"* "$work/corpus/"
  # Scene files must reach past the nesting limit (256) and the 70,000-deep values
  # that once overflowed the stack; the other readers keep libFuzzer's default.
  max_len=()
  [[ $target == scene_fuzz ]] && max_len=(-max_len=200000)
  echo "fuzz: $target for ${seconds}s"
  # TMPDIR: a target's own scratch files go with the rest of the scratch folder.
  if ! TMPDIR="$work" "$program" "${max_len[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$work/artifacts/" "$work/corpus" >"$work/log" 2>&1; then
    tail -n 60 "$work/log" >&2
    echo "fuzz: FINDING in $target; inputs: $(ls "$work"/artifacts/* 2>/dev/null | tr '\n' ' ')" >&2
    exit 1
  fi
  grep -E '^stat::number_of_executed_units' "$work/log" || true
done
rm -rf "$scratch"
echo "fuzz: no findings"
