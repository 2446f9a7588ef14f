#!/bin/sh
# Makes the README's pictures in docs/: the desktop program on the first sample with its
# elevation profile showing, as a real X server (Xvfb) shows it, the sample's profile as an
# SVG document and its thumbnail for file managers. Usage: tools/make-doc-pictures.sh [BUILD_DIR]   (default: build)
#
# The program runs with a home and XDG folders of its own in a scratch folder, whose settings
# ask for the profile panel, so nothing of the person's own settings is read or changed.
set -eu
cd "$(dirname "$0")/.."
BUILD=${1:-build}
SAMPLE=samples/small-coaster.td4
TITLE="small-coaster.td4 - Vyx Track Korvane"

cmake --build "$BUILD" --target korvane korvane-doc-pictures korvane-thumbnailer
mkdir -p docs

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT INT TERM
export HOME="$scratch/home"
export XDG_CONFIG_HOME="$HOME/config" XDG_DATA_HOME="$HOME/data" XDG_CACHE_HOME="$HOME/cache"
export XDG_RUNTIME_DIR="$HOME/runtime"
unset XDG_CONFIG_DIRS XDG_DATA_DIRS XDG_CURRENT_DESKTOP
mkdir -p "$XDG_CONFIG_HOME/Local AppWizard-Generated Applications" "$XDG_DATA_HOME" \
    "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
printf '[Profile]\nVisible=true\n' \
    >"$XDG_CONFIG_HOME/Local AppWizard-Generated Applications/Vyx Track Korvane.conf"

"$BUILD/tools/korvane-doc-pictures" svg "$SAMPLE" docs/small-coaster.svg
"$BUILD/thumbnailer/korvane-thumbnailer" -s 256 "$SAMPLE" docs/small-coaster-thumbnail.png

# The program and the grab share one private display; the program ends with the grab.
xvfb-run -a -s "-screen 0 1280x800x24" sh -c '
    QT_QPA_PLATFORM=xcb "$1" "$2" &
    pid=$!
    "$3" grab "$4" "$5"
    status=$?
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    exit $status
' sh "$BUILD/app/korvane" "$SAMPLE" "$BUILD/tools/korvane-doc-pictures" "$TITLE" \
    docs/window-profile.png

echo "wrote docs/window-profile.png, docs/small-coaster.svg and docs/small-coaster-thumbnail.png"
