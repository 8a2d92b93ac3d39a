#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks the desktop layout: the program, its
# assets, the menu entry and the icons, and that the installed program starts.
set -euo pipefail
build="$1"; prefix="$2"
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/zelmora share/applications/zelmora.desktop \
         share/icons/hicolor/scalable/apps/zelmora.svg share/icons/hicolor/256x256/apps/zelmora.png \
         share/zelmora/assets/Addressables/Tables/Mission.json share/zelmora/generated-assets/Resources; do
  [ -e "$prefix/$f" ] || { echo "missing after install: $f"; exit 1; }
done
grep -qx 'Exec=zelmora' "$prefix/share/applications/zelmora.desktop"
grep -qx 'Icon=zelmora' "$prefix/share/applications/zelmora.desktop"
cd "$prefix"
"$prefix/bin/zelmora" --headless --frames 3 --data-dir "$prefix/data" >/dev/null
rm -rf "$prefix"
