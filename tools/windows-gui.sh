#!/bin/sh
# make windows-gui: the desktop program for 64-bit Windows, built by hand (never by make
# test). Qt for Windows is in no registry this project builds from, so Debian's own qt6-base
# source, the version of the host's Qt, is cross-built with MinGW-w64 against the host's Qt
# (its moc, rcc and uic), then korvane.exe with it.
#
#   sh tools/windows-gui.sh OUT JOBS [DISPLAY [LINUX_BUILD]]
#
# OUT/apt is an apt configuration of its own that only adds Debian's source lines, so that
# `apt-get source` works without a deb-src line in /etc; OUT/qt is the Qt for Windows, built
# once; OUT/korvane holds korvane.exe with the Qt DLLs and the platform plugin beside it.
set -eu

OUT=$(mkdir -p "$1" && cd "$1" && pwd)
JOBS=$2
SOURCE=$(pwd)
TOOLCHAIN=$SOURCE/cmake/mingw-w64-x86_64.cmake
HOST_QT_CMAKE=/usr/lib/x86_64-linux-gnu/cmake

# The host's Qt, whose tools the cross-built Qt uses: the source must be of its version.
QT_VERSION=$(dpkg-query -W -f='${Version}' qt6-base-dev)
UPSTREAM=${QT_VERSION#*:}
UPSTREAM=${UPSTREAM%-*}
QT_SOURCE=$OUT/src/qt6-base-$UPSTREAM

if [ ! -d "$QT_SOURCE" ]; then
    APT=$OUT/apt
    mkdir -p "$APT/lists/partial" "$APT/cache/archives/partial" "$APT/sources.list.d" "$OUT/src"
    KEYRING=/usr/share/keyrings/debian-archive-keyring.gpg
    {
        echo "deb-src [signed-by=$KEYRING] http://deb.debian.org/debian bookworm main"
        echo "deb-src [signed-by=$KEYRING] http://deb.debian.org/debian-security bookworm-security main"
    } >"$APT/sources.list"
    set -- -o Dir::Etc::SourceList="$APT/sources.list" -o Dir::Etc::SourceParts="$APT/sources.list.d" \
        -o Dir::State::Lists="$APT/lists" -o Dir::Cache="$APT/cache" -o DPkg::Lock::Timeout=600
    apt-get "$@" -q update
    (cd "$OUT/src" && apt-get "$@" -q source "qt6-base=$QT_VERSION")
fi

# Qt Base for Windows, as DLLs: the modules the program uses, without D-Bus, OpenGL, SQL,
# printing and tablet events, which it does not (dynamic OpenGL goes with OpenGL: the
# Windows platform plugin of 6.4 does not build with one and not the other); its third-party
# libraries from its own source, since MinGW-w64 has none of them.
if [ ! -f "$OUT/qt/lib/cmake/Qt6/Qt6Config.cmake" ]; then
    cmake -S "$QT_SOURCE" -B "$OUT/qt-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$HOST_QT_CMAKE" \
        -DCMAKE_INSTALL_PREFIX="$OUT/qt" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
        -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_sql=OFF \
        -DFEATURE_printsupport=OFF \
        -DFEATURE_tabletevent=OFF -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF \
        -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF \
        -DFEATURE_system_doubleconversion=OFF >"$OUT/qt-configure.log"
    cmake --build "$OUT/qt-build" --parallel "$JOBS"
    cmake --install "$OUT/qt-build" >/dev/null
fi

# The program, through Qt's own wrapper, which chains the MinGW-w64 toolchain file. It links
# the C++ runtime as DLLs, as the Qt DLLs do, so that one runtime serves both (the lister's
# static link would give it a second one).
"$OUT/qt/bin/qt-cmake" -S "$SOURCE" -B "$OUT/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$HOST_QT_CMAKE" -DCMAKE_EXE_LINKER_FLAGS= \
    -DKORVANE_GUI=ON -DKORVANE_TESTS=OFF -DKORVANE_INSTALL=OFF >/dev/null
cmake --build "$OUT/build" --parallel "$JOBS" --target korvane

# What it needs beside it: the C++ runtime and the Qt DLLs it links, and the Windows
# platform plugin.
rm -rf "$OUT/korvane"
mkdir -p "$OUT/korvane/platforms" "$OUT/korvane/styles"
cp "$OUT/build/app/korvane.exe" "$OUT/korvane/"
RUNTIME=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
cp "$RUNTIME/libstdc++-6.dll" "$RUNTIME/libgcc_s_seh-1.dll" \
    /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$OUT/korvane/"
for dll in Qt6Core Qt6Gui Qt6Widgets Qt6Network; do
    cp "$OUT/qt/bin/$dll.dll" "$OUT/korvane/"
done
cp "$OUT/qt/plugins/platforms/qwindows.dll" "$OUT/korvane/platforms/"
if [ -f "$OUT/qt/plugins/styles/qwindowsvistastyle.dll" ]; then
    cp "$OUT/qt/plugins/styles/qwindowsvistastyle.dll" "$OUT/korvane/styles/"
fi
echo "windows-gui: $OUT/korvane/korvane.exe"

# With a display named (an X server such as Xvfb), korvane.exe is run once under Wine on the
# first sample and the window is saved as docs/windows-desktop.png by the Linux build's
# korvane-doc-pictures (LINUX_BUILD, default build). Wine gets a prefix and a home of its own
# under OUT; the program ends with the picture.
if [ $# -ge 3 ]; then
    LINUX_BUILD=${4:-build}
    cmake --build "$LINUX_BUILD" --target korvane-doc-pictures
    export WINEPREFIX="$OUT/wine/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    export HOME="$OUT/wine/home" XDG_CONFIG_HOME="$OUT/wine/home/config"
    export XDG_DATA_HOME="$OUT/wine/home/data" XDG_CACHE_HOME="$OUT/wine/home/cache"
    export XDG_RUNTIME_DIR="$OUT/wine/home/runtime" DISPLAY="$3"
    mkdir -p "$WINEPREFIX" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    trap '/usr/lib/wine/wineserver64 -k 2>/dev/null || true' EXIT
    # A new prefix takes its time; made first, it does not eat into the grab's wait.
    /usr/lib/wine/wine64 cmd /c exit </dev/null >/dev/null 2>&1
    /usr/lib/wine/wine64 "$OUT/korvane/korvane.exe" samples/small-coaster.td4 &
    QT_QPA_PLATFORM=xcb "$LINUX_BUILD/tools/korvane-doc-pictures" grab \
        "small-coaster.td4 - Vyx Track Korvane" docs/windows-desktop.png
    echo "windows-gui: docs/windows-desktop.png"
fi
