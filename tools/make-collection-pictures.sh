#!/bin/sh
# Makes the README's pictures of the collection in docs/: 1,000 made-up designs (and six
# files that are none) in the window beside the form, as a real X server with a window
# manager (Xvfb and openbox) shows them: 1280 pixels wide in English
# (collection-light.png), 640 pixels wide (collection-narrow.png) and maximised in German
# (collection-de.png).
# Usage: tools/make-collection-pictures.sh [BUILD_DIR] [DISPLAY]   (default: build, and a
# free display that xvfb-run chooses)
#
# The program runs with a home and XDG folders of its own in a scratch folder, whose
# settings show the collection with the designs' folder, so nothing of the person's own
# settings is read or changed.
set -eu
cd "$(dirname "$0")/.."
BUILD=${1:-build}
ON_DISPLAY=${2:-}

cmake --build "$BUILD" --target korvane korvane-doc-pictures
mkdir -p docs

case $ON_DISPLAY in
"") # Once more, inside a display of its own.
    exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$BUILD" inside ;;
inside) ;;
*)  Xvfb "$ON_DISPLAY" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    trap 'kill $xvfb 2>/dev/null || true' EXIT INT TERM
    sleep 1
    DISPLAY=$ON_DISPLAY
    export DISPLAY ;;
esac

scratch=$(mktemp -d)
trap 'kill ${xvfb:-} 2>/dev/null || true; rm -rf "$scratch"' EXIT INT TERM
designs="$scratch/My designs"
mkdir -p "$designs"
"$BUILD/tools/korvane-doc-pictures" designs "$designs" 1000
for i in 1 2 3 4 5 6; do printf 'not a design %s' "$i" >"$designs/Unfinished $i.td4"; done
open=$(ls "$designs" | grep -v Unfinished | sed -n 5p)
title="$open - Vyx Track Korvane"

# One picture: LANGUAGE, the window's size (WxH, or "max"), whether the profile shows, OUT.
shoot() {
    export HOME="$scratch/home"
    rm -rf "$HOME"
    export XDG_CONFIG_HOME="$HOME/config" XDG_DATA_HOME="$HOME/data" XDG_CACHE_HOME="$HOME/cache"
    export XDG_RUNTIME_DIR="$HOME/runtime"
    unset XDG_CONFIG_DIRS XDG_DATA_DIRS XDG_CURRENT_DESKTOP
    conf="$XDG_CONFIG_HOME/Local AppWizard-Generated Applications"
    mkdir -p "$conf" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    printf '[Collection]\nVisible=true\nLastFolder=%s\n\n[Profile]\nVisible=%s\n' \
        "$designs" "$3" >"$conf/Vyx Track Korvane.conf"
    geometry=$2
    if [ "$geometry" = max ]; then geometry=1000x700; fi
    # German titles the window as English does.
    LANGUAGE=$1 "$BUILD/app/korvane" --new-window -geometry "$geometry+0+0" "$designs/$open" &
    pid=$!
    if [ "$2" = max ]; then
        "$BUILD/tools/korvane-doc-pictures" maximise "$title"
        sleep 1
    fi
    status=0
    "$BUILD/tools/korvane-doc-pictures" grab "$title" "$4" || status=$?
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    return $status
}

run() {
    openbox >/dev/null 2>&1 &
    wm=$!
    sleep 1
    export QT_QPA_PLATFORM=xcb
    shoot en 1280x760 true docs/collection-light.png
    shoot en 640x700 false docs/collection-narrow.png
    LC_ALL=de_DE.UTF-8 shoot de max true docs/collection-de.png
    kill "$wm" 2>/dev/null || true
}

run
echo "wrote docs/collection-light.png, docs/collection-narrow.png and docs/collection-de.png"
