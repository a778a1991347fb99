#!/usr/bin/env bash
# The committed content is what tools/make_content.py writes: regenerated into a
# scratch folder, every file it writes equals the committed one byte for byte, and
# every committed file it does not write is one of the few made otherwise
# (assets/README.md names them).
set -euo pipefail
assets=$(cd "$3" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$assets/../tools/make_content.py" --out "$work/assets"

status=0
cd "$work/assets"
while IFS= read -r file; do
  if ! cmp -s "$file" "$assets/$file"; then
    echo "FAIL: $file differs from what the generator writes (or is not committed):"
    diff -u "$assets/$file" "$file" 2>&1 | head -20 || true
    status=1
  fi
done < <(find . -type f | sed 's|^\./||' | sort)

cd "$assets"
while IFS= read -r file; do
  [ -e "$work/assets/$file" ] && continue
  case "$file" in
    README.md | sounds/README.md | sounds/*.wav | sounds/*.ogg) ;;  # written by hand, and by tools/synth
    strings/*.json) ;;                               # translations, written by hand
    *) echo "FAIL: $file is committed but the generator does not write it (stale, or made by hand)"; status=1 ;;
  esac
done < <(find . -type f | sed 's|^\./||' | sort)

[ "$status" -eq 0 ] && echo "the committed content is the generator's output"
exit "$status"
