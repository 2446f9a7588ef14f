#!/bin/sh
# The desktop program for 64-bit Windows, part of make windows: korvane.exe and its Qt Test
# programs cross-built with MinGW-w64 against Qt for Windows (tools/windows-qt.sh, from a
# cache outside the clone) in OUT/desktop, the tests run under Wine, then the portable zip
# and the installer packed in OUT and the installer tried in a new Wine prefix
# (tools/windows-install-test.sh).
#
#   sh tools/windows-desktop.sh OUT LINUX_BUILD JOBS [--no-tests]
#
# OUT is the lister's Windows build (tools/windows.sh), whose korvane-list.exe and MinGW
# GoogleTest this uses. --no-tests builds and packs only.
set -eu

OUT=$(cd "$1" && pwd)
LINUX_BUILD=$(cd "$2" && pwd)
JOBS=$3
TESTS=${4:-}
SOURCE=$(pwd)
DESKTOP=$OUT/desktop
HOST_QT_CMAKE=/usr/lib/x86_64-linux-gnu/cmake

QT=$(sh "$SOURCE/tools/windows-qt.sh" "$JOBS")

# Through Qt's own toolchain wrapper, which finds the Qt for Windows and chains ours. The
# program links the C++ runtime as DLLs, as the Qt DLLs do, so that one runtime serves both
# (the lister's static link would give it a second one).
cmake -S "$SOURCE" -B "$DESKTOP" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$QT/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$SOURCE/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
    "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$HOST_QT_CMAKE" \
    -DCMAKE_EXE_LINKER_FLAGS= -DKORVANE_GUI=ON -DKORVANE_INSTALL=OFF \
    -DGTest_DIR="$OUT/googletest/install/lib/cmake/GTest" >/dev/null
if [ "$TESTS" = --no-tests ]; then
    cmake --build "$DESKTOP" -j "$JOBS" --target korvane
else
    cmake --build "$DESKTOP" -j "$JOBS" --target korvane korvane_qt_tests
    # The core's tests ran in OUT already: here the Qt Test programs only, under Wine with
    # the Qt DLLs and the C++ runtime's on its search path (the build's emulator passes the
    # environment on).
    RUNTIME=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
    export WINEPATH="Z:$QT/bin;Z:$RUNTIME;Z:/usr/x86_64-w64-mingw32/lib"
    # The tree's prefix made once, with one wineserver for the whole run, as tools/windows.sh
    # does for the core's tests.
    (
        export WINEPREFIX="$DESKTOP/wine/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
        export HOME="$DESKTOP/wine/home"
        unset DISPLAY WAYLAND_DISPLAY
        if ! /usr/lib/wine/wineserver64 -p 2>/dev/null; then
            echo "windows-desktop: ending the wineserver an earlier run left in $WINEPREFIX"
            /usr/lib/wine/wineserver64 -k 2>/dev/null || true
            /usr/lib/wine/wineserver64 -w
            /usr/lib/wine/wineserver64 -p
        fi
        /usr/lib/wine/wine64 cmd /c exit </dev/null >/dev/null 2>&1
    )
    trap 'WINEPREFIX="$DESKTOP/wine/prefix" /usr/lib/wine/wineserver64 -k 2>/dev/null || true' EXIT
    (cd "$DESKTOP" && ctest --output-on-failure -j "$JOBS" -L qt --output-log ctest.log) || {
        # Their output is in files (tests/CMakeLists.txt): the failures'.
        find "$DESKTOP/tests" -name result.txt -exec grep -l '^FAIL!' {} + | while read -r result; do
            echo "== $result" >&2
            grep -A4 '^FAIL!' "$result" >&2
        done
        exit 1
    }
fi

# What korvane.exe needs beside it, as windeployqt lays it out: the C++ runtime and the Qt
# DLLs it links, the plugins in their folders, Qt's own translations, and qt.conf, which
# names the program's folder as Qt's.
VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$DESKTOP/CMakeCache.txt")
NAME=korvane-$VERSION-windows-x86_64
STAGE=$OUT/stage/$NAME
rm -rf "$OUT/stage"
mkdir -p "$STAGE/platforms" "$STAGE/styles" "$STAGE/imageformats" "$STAGE/translations" "$STAGE/examples"
cp "$DESKTOP/app/korvane.exe" "$OUT/cli/korvane-list.exe" "$STAGE/"
RUNTIME=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
cp "$RUNTIME/libstdc++-6.dll" "$RUNTIME/libgcc_s_seh-1.dll" \
    /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$STAGE/"
for dll in Qt6Core Qt6Gui Qt6Widgets Qt6Network; do
    cp "$QT/bin/$dll.dll" "$STAGE/"
done
cp "$QT/plugins/platforms/qwindows.dll" "$STAGE/platforms/"
cp "$QT/plugins/styles/qwindowsvistastyle.dll" "$STAGE/styles/"
cp "$QT/plugins/imageformats/qico.dll" "$STAGE/imageformats/"
for language in de fr; do
    cp "/usr/share/qt6/translations/qtbase_$language.qm" "$STAGE/translations/"
done
printf '[Paths]\r\nPrefix = .\r\nPlugins = .\r\nTranslations = translations\r\n' >"$STAGE/qt.conf"
cp "$SOURCE/README.md" "$SOURCE/LICENSE" "$STAGE/"
cp "$SOURCE"/samples/*.td4 "$STAGE/examples/"
if [ -f "$LINUX_BUILD/packaging/korvane.html" ]; then
    cp "$LINUX_BUILD/packaging/korvane.html" "$STAGE/"
fi

# The portable zip: the folder as it is.
rm -f "$OUT/$NAME.zip"
(cd "$OUT/stage" && cmake -E tar cf "$OUT/$NAME.zip" --format=zip "$NAME")
echo "windows: $OUT/$NAME.zip ($(cd "$OUT/stage" && find "$NAME" -type f | wc -l) files)"

# The installer; its uninstaller deletes what it installed, file by file, and the folders
# that are then empty, and nothing a user put beside them.
FILES=$OUT/stage/uninstall-files.nsh
(cd "$STAGE" && find . -type f | sort | sed 's|^\./||; s|/|\\|g; s|.*|    Delete "$INSTDIR\\&"|') >"$FILES"
(cd "$STAGE" && find . -mindepth 1 -type d | sort -r | sed 's|^\./||; s|/|\\|g; s|.*|    RMDir "$INSTDIR\\&"|') >>"$FILES"
SETUP=$OUT/$NAME-setup.exe
rm -f "$SETUP"
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$VERSION" -DSTAGE="$STAGE" -DFILES="$FILES" \
    -DOUTFILE="$SETUP" -DRES="$SOURCE/res" "$SOURCE/packaging/windows/korvane.nsi"
echo "windows: $SETUP"

if [ "$TESTS" != --no-tests ]; then
    sh "$SOURCE/tools/windows-install-test.sh" "$SETUP" "$OUT/install-test" "$VERSION"
fi
