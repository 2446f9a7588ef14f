#!/bin/sh
# The installer as a player runs it, under Wine: a new prefix, a silent install, the
# installed korvane.exe opening a design whose name and folder are not ASCII, on a real X
# server with a window manager, its registry keys read back, its German and French from the
# display language, a second start handing its design over, and the silent uninstall
# leaving nothing of ours but the settings.
#
#   sh tools/windows-install-test.sh SETUP WORK VERSION
#
# WORK is made anew. The X server takes the display KORVANE_TEST_DISPLAY (a number) when set,
# or the first free one.
set -eu

SETUP=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
WORK=$2
VERSION=$3
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver64
NAME="Vyx Track Korvane"
TITLE_SUFFIX=" - Vyx Track Korvane"

rm -rf "$WORK"
mkdir -p "$WORK"
WORK=$(cd "$WORK" && pwd)
export WINEPREFIX="$WORK/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/config" XDG_DATA_HOME="$WORK/home/data"
export XDG_CACHE_HOME="$WORK/home/cache" XDG_RUNTIME_DIR="$WORK/home/runtime"
# Wine reads the arguments' bytes as UTF-8 by the locale, and the program speaks English.
export LC_ALL=C.UTF-8 LANGUAGE=en
unset WAYLAND_DISPLAY WINEPATH
mkdir -p "$WINEPREFIX" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

fail() {
    echo "windows-install-test: $*" >&2
    exit 1
}

XVFB_PID=
WM_PID=
stop() {
    "$WINESERVER" -k 2>/dev/null || true
    [ -z "$WM_PID" ] || kill "$WM_PID" 2>/dev/null || true
    [ -z "$XVFB_PID" ] || kill "$XVFB_PID" 2>/dev/null || true
}
trap stop EXIT
trap 'exit 1' INT TERM HUP

# Polls CONDITION (a shell command) every fifth of a second for up to SECONDS.
wait_for() {
    seconds=$1
    shift
    tries=$((seconds * 5))
    while ! eval "$*" >/dev/null 2>&1; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.2
    done
}

# The X server, and openbox on it.
if [ -n "${KORVANE_TEST_DISPLAY:-}" ]; then
    Xvfb ":$KORVANE_TEST_DISPLAY" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    DISPLAY=:$KORVANE_TEST_DISPLAY
else
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    wait_for 30 '[ -s "$WORK/display" ]' || fail "Xvfb named no display: $(cat "$WORK/xvfb.log")"
    DISPLAY=:$(cat "$WORK/display")
fi
export DISPLAY
wait_for 30 xwininfo -root || fail "no X server on $DISPLAY: $(cat "$WORK/xvfb.log")"
openbox >"$WORK/openbox.log" 2>&1 &
WM_PID=$!

# The prefix, made before anything of ours runs.
"$WINE" cmd /c exit </dev/null >/dev/null 2>&1
windows_folder() { "$WINE" cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }
unix_path() { "$WINE" winepath -u "$1" 2>/dev/null | tr -d '\r'; }
LOCALAPPDATA=$(windows_folder LOCALAPPDATA)
INSTDIR="$LOCALAPPDATA\\Programs\\$NAME"
INSTDIR_UNIX=$(unix_path "$INSTDIR")
START_MENU_UNIX=$(unix_path "$(windows_folder APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs")

# A value's data (the default value without VALUE), or nothing: the key's own values in
# what `reg export` writes, which is UTF-16 whatever the console's code page.
reg_value() { # KEY [VALUE]
    rm -f "$WORK/value.reg"
    "$WINE" reg export "$1" "$WORK/value.reg" /y >/dev/null 2>&1 || return 0
    python3 - "$WORK/value.reg" "${2:-}" <<'EOF'
import sys
lines = open(sys.argv[1], encoding="utf-16").read().splitlines()
name = '"%s"=' % sys.argv[2] if sys.argv[2] else "@="
sections = 0
for line in lines:
    sections += line.startswith("[")
    if sections == 1 and line.startswith(name):
        value = line[len(name):]
        if value.startswith("dword:"):
            print(int(value[6:], 16))
        else:
            print(value[1:-1].replace('\\"', '"').replace("\\\\", "\\"))
        break
EOF
}
reg_exists() { "$WINE" reg query "$1" >/dev/null 2>&1; }
expect_value() { # WHAT EXPECTED ACTUAL
    [ "$2" = "$3" ] || fail "$1 is '$3', not '$2'"
}

UNINSTALL_KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\VyxTrackKorvane'
CLASSES='HKCU\Software\Classes'
SETTINGS='HKCU\Software\Local AppWizard-Generated Applications\Vyx Track Korvane'

# The silent install.
"$WINE" "$SETUP" /S </dev/null >"$WORK/setup.log" 2>&1 || fail "the installer failed: $(cat "$WORK/setup.log")"
[ -f "$INSTDIR_UNIX/korvane.exe" ] || fail "no korvane.exe in $INSTDIR_UNIX"
[ -f "$INSTDIR_UNIX/uninstall.exe" ] || fail "no uninstaller in $INSTDIR_UNIX"
[ -f "$START_MENU_UNIX/$NAME.lnk" ] || fail "no Start-menu entry in $START_MENU_UNIX"
expect_value DisplayName "$NAME" "$(reg_value "$UNINSTALL_KEY" DisplayName)"
expect_value DisplayVersion "$VERSION" "$(reg_value "$UNINSTALL_KEY" DisplayVersion)"
expect_value DisplayIcon "\"$INSTDIR\\korvane.exe\",0" "$(reg_value "$UNINSTALL_KEY" DisplayIcon)"
expect_value UninstallString "\"$INSTDIR\\uninstall.exe\"" "$(reg_value "$UNINSTALL_KEY" UninstallString)"
[ -n "$(reg_value "$UNINSTALL_KEY" Publisher)" ] || fail "the Programs entry names no publisher"
SIZE=$(reg_value "$UNINSTALL_KEY" EstimatedSize)
[ $((SIZE)) -gt 1000 ] || fail "EstimatedSize is '$SIZE' (kB)"

# The display language, which Wine takes from the locale: the program's own texts and Qt's,
# from the translations installed beside it.
speaks() { # LOCALE QT_TEXT OWN_TEXT
    env -u LANGUAGE LC_ALL="$1" "$WINE" "$INSTDIR_UNIX/korvane.exe" --help </dev/null \
        >"$WORK/help.txt" 2>&1 || fail "korvane.exe --help failed in $1: $(cat "$WORK/help.txt")"
    grep -F "$2" "$WORK/help.txt" >/dev/null && grep -F "$3" "$WORK/help.txt" >/dev/null ||
        fail "korvane.exe does not speak the language of $1: $(head -n 2 "$WORK/help.txt")"
}
speaks de_DE.UTF-8 "Aufruf: " "Zeigt die Streckensegmente"
speaks fr_FR.UTF-8 "Utilisation : " "Affiche les segments"

# A design whose folder and name are not ASCII, and a second one for the second start, whose
# name has a character outside the BMP, which travels through the pipe as two UTF-16 units.
SECOND_NAME="zweite-🎢.td4"
DESIGNS_UNIX="$WORK/Entwürfe"
mkdir -p "$DESIGNS_UNIX"
cp samples/small-coaster.td4 "$DESIGNS_UNIX/café-日本.td4"
SECOND=$(find samples -name '*.td4' ! -name small-coaster.td4 | sort | head -n 1)
cp "$SECOND" "$DESIGNS_UNIX/$SECOND_NAME"
DESIGNS=$("$WINE" winepath -w "$DESIGNS_UNIX" 2>/dev/null | tr -d '\r')

title_shown() { xwininfo -root -tree 2>/dev/null | grep -F "\"$1$TITLE_SUFFIX\"" >/dev/null; }

"$WINE" "$INSTDIR_UNIX/korvane.exe" "$DESIGNS\\café-日本.td4" </dev/null >"$WORK/first.log" 2>&1 &
FIRST=$!
wait_for 120 title_shown "café-日本.td4" || fail "no window for café-日本.td4: $(cat "$WORK/first.log")"

# What every start registers.
expect_value ".td4's type" "VyxTrackKorvane.Document" "$(reg_value "$CLASSES\\.td4")"
expect_value "the type's name" "VyxTra Document" "$(reg_value "$CLASSES\\VyxTrackKorvane.Document")"
expect_value "the type's icon" "$INSTDIR\\korvane.exe,1" \
    "$(reg_value "$CLASSES\\VyxTrackKorvane.Document\\DefaultIcon")"
expect_value "the type's open command" "\"$INSTDIR\\korvane.exe\" \"%1\"" \
    "$(reg_value "$CLASSES\\VyxTrackKorvane.Document\\shell\\open\\command")"

# A second start hands its design to the first and ends; the window shows it.
"$WINE" "$INSTDIR_UNIX/korvane.exe" "$DESIGNS\\$SECOND_NAME" </dev/null >"$WORK/second.log" 2>&1 ||
    fail "the second start failed: $(cat "$WORK/second.log")"
wait_for 60 title_shown "$SECOND_NAME" || fail "the first window did not take $SECOND_NAME"
kill -0 "$FIRST" 2>/dev/null || fail "the first program ended"
[ "$(xwininfo -root -tree | grep -c "$TITLE_SUFFIX\"")" -eq 1 ] || fail "more than one window"

# Closed as Windows closes a program, it keeps its recent files in the registry.
"$WINE" taskkill /im korvane.exe </dev/null >/dev/null 2>&1 || fail "taskkill found no korvane.exe"
wait_for 60 '! kill -0 $FIRST' || fail "korvane.exe did not end when asked to close"
RECENT=$(reg_value "$SETTINGS\\Recent File List" File1)
expect_value "the latest recent file" "$DESIGNS\\$SECOND_NAME" "$RECENT"

# The silent uninstall copies itself away and returns at once: the prefix's processes end
# when it is done.
"$WINE" "$INSTDIR_UNIX/uninstall.exe" /S </dev/null >"$WORK/uninstall.log" 2>&1 || fail "the uninstaller failed"
timeout 120 "$WINESERVER" -w || fail "the uninstaller did not end"
[ ! -e "$INSTDIR_UNIX" ] || fail "left behind: $(find "$INSTDIR_UNIX" | head -n 5)"
[ ! -e "$START_MENU_UNIX/$NAME.lnk" ] || fail "the Start-menu entry is left"
! reg_exists "$UNINSTALL_KEY" || fail "the Programs entry is left"
! reg_exists "$CLASSES\\.td4" || fail "the .td4 extension is left"
! reg_exists "$CLASSES\\VyxTrackKorvane.Document" || fail "the type is left"
[ -n "$(reg_value "$SETTINGS\\Recent File List" File1)" ] || fail "the settings went with the program"
echo "windows-install-test: installed, opened, handed over, uninstalled"
