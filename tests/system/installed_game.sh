#!/usr/bin/env bash
# cmake --install of this build tree into a temporary prefix gives a game that
# plays on its installed content alone: the source tree's assets/ is hidden (an
# empty folder mounted over it in a private mount namespace) and the game starts
# from another working folder without --assets.
set -euo pipefail
game=$1 assets=$3
build=${TOWNSPOT_BUILD_DIR:?the build folder to install from}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null
app=io.github.townspot.Townspot
for file in bin/townspot bin/townspot-author share/townspot/assets/content.json \
    share/applications/$app.desktop share/metainfo/$app.metainfo.xml \
    share/man/man6/townspot.6.gz share/man/man6/townspot-author.6.gz share/doc/townspot/copyright \
    share/doc/townspot/changelog.gz; do
  [ -s "$prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done
# Each hicolor icon is a PNG of the size its folder names.
python3 - "$prefix/share/icons/hicolor" <<'PY'
import struct, sys
for size in (512, 256, 128, 64, 48):
    path = f"{sys.argv[1]}/{size}x{size}/apps/townspot.png"
    head = open(path, "rb").read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", path
    assert struct.unpack(">II", head[16:24]) == (size, size), (path, struct.unpack(">II", head[16:24]))
PY
# The man pages name the content folder of this layout and render without warnings.
for page in townspot townspot-author; do
  zcat "$prefix/share/man/man6/$page.6.gz" | grep -q "/share/townspot/assets" ||
    { echo "$page.6 does not name the content folder"; exit 1; }
  warnings=$(zcat "$prefix/share/man/man6/$page.6.gz" | LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l - 2>&1 >/dev/null || true)
  [ -z "$warnings" ] || { echo "$page.6: $warnings"; exit 1; }
done

if ! unshare --map-root-user --mount true 2>/dev/null; then
  echo "cannot hide the source content here (no mount namespaces); skipped"
  exit 77
fi
mkdir "$work/empty" "$work/elsewhere"
hidden() {  # hidden COMMAND...: runs COMMAND from another folder with the source assets/ out of reach
  unshare --map-root-user --mount bash -c 'mount --bind "$1" "$2" && cd "$3" && shift 3 && exec "$@"' \
    hidden "$work/empty" "$assets" "$work/elsewhere" "$@"
}

# A control: the build tree's own program must not find content when it is hidden.
set +e
hidden "$game" --headless --frames 1 --data-dir "$work/data" 2>"$work/err"; status=$?
set -e
[ "$status" -eq 1 ] || { echo "the source content was not hidden (status $status)"; cat "$work/err"; exit 1; }

hidden "$prefix/bin/townspot-author" check >"$work/check" || { cat "$work/check"; exit 1; }
hidden "$prefix/bin/townspot" --headless --autoplay 2 --seed 1 --no-services --data-dir "$work/data" \
  --state-out "$work/state.json" >"$work/out" 2>"$work/err" || { cat "$work/out" "$work/err"; exit 1; }
completed=$(grep -c '^autoplay: level [0-9]* complete' "$work/out" || true)
level=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["currentLevel"])' "$work/state.json")
[ "$completed" -eq 2 ] && [ "$level" -eq 2 ] ||
  { echo "installed game: $completed levels complete, at level $level"; cat "$work/out"; exit 1; }
echo "installed game plays on its own content"
