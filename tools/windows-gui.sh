#!/bin/sh
# make windows-gui: docs/windows-desktop.png, the window of the desktop program for Windows
# (the portable folder that make windows staged in OUT) under Wine on the first sample,
# saved by the Linux build's korvane-doc-pictures.
#
#   sh tools/windows-gui.sh OUT LINUX_BUILD DISPLAY
#
# DISPLAY is an X server without a window manager (an Xvfb started by hand), since the grab
# looks for a top-level window of that title. Wine
# gets a prefix and a home of its own under OUT; the program ends with the picture.
set -eu

OUT=$(cd "$1" && pwd)
LINUX_BUILD=$2
STAGE=$(find "$OUT/stage" -mindepth 1 -maxdepth 1 -type d -name 'korvane-*' | head -n 1)
[ -f "$STAGE/korvane.exe" ] || {
    echo "windows-gui: no korvane.exe in $OUT/stage: run make windows first" >&2
    exit 1
}
cmake --build "$LINUX_BUILD" --target korvane-doc-pictures
export WINEPREFIX="$OUT/wine-gui/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export HOME="$OUT/wine-gui/home" XDG_CONFIG_HOME="$OUT/wine-gui/home/config"
export XDG_DATA_HOME="$OUT/wine-gui/home/data" XDG_CACHE_HOME="$OUT/wine-gui/home/cache"
export XDG_RUNTIME_DIR="$OUT/wine-gui/home/runtime" DISPLAY="$3" LC_ALL=C.UTF-8 LANGUAGE=en
mkdir -p "$WINEPREFIX" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
trap '/usr/lib/wine/wineserver64 -k 2>/dev/null || true' EXIT
# A new prefix takes its time; made first, it does not eat into the grab's wait.
/usr/lib/wine/wine64 cmd /c exit </dev/null >/dev/null 2>&1
/usr/lib/wine/wine64 "$STAGE/korvane.exe" samples/small-coaster.td4 &
QT_QPA_PLATFORM=xcb "$LINUX_BUILD/tools/korvane-doc-pictures" grab \
    "small-coaster.td4 - Vyx Track Korvane" docs/windows-desktop.png
echo "windows-gui: docs/windows-desktop.png"
