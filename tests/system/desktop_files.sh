#!/usr/bin/env bash
# The desktop entry and the AppStream metainfo that cmake --install ships pass
# their validators, and name each other, the icon and the program consistently.
set -euo pipefail
build=${TOWNSPOT_BUILD_DIR:?the build folder to install from}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

app=io.github.townspot.Townspot
desktop=$prefix/share/applications/$app.desktop
metainfo=$prefix/share/metainfo/$app.metainfo.xml
desktop-file-validate "$desktop"
# --no-net: the screenshot's web address is not fetched in a test.
appstreamcli validate --no-net --pedantic --explain "$metainfo" >"$work/validate" 2>&1 ||
  { cat "$work/validate"; exit 1; }

python3 - "$desktop" "$metainfo" "$prefix" <<'PY'
import configparser, os, sys
import xml.etree.ElementTree as ET
desktop_path, metainfo_path, prefix = sys.argv[1:]
entry = configparser.ConfigParser(interpolation=None)
entry.optionxform = str
entry.read(desktop_path)
entry = entry["Desktop Entry"]
assert "Game" in entry["Categories"].split(";"), entry["Categories"]
keywords = entry["Keywords"].split(";")
assert "touch" in keywords and "tap" in keywords, keywords
assert os.access(os.path.join(prefix, "bin", entry["Exec"].split()[0]), os.X_OK), entry["Exec"]
assert os.path.exists(os.path.join(prefix, "share/icons/hicolor/512x512/apps", entry["Icon"] + ".png")), entry["Icon"]
component = ET.parse(metainfo_path).getroot()
assert component.find("launchable").text == os.path.basename(desktop_path)
assert component.find("screenshots/screenshot/image").text.startswith("https://")
print("desktop entry and metainfo agree")
PY
