#!/bin/sh
# Qt for 64-bit Windows, cross-built with MinGW-w64 from Debian's own qt6-base source of the
# host's Qt version (its moc, rcc and uic serve the cross-built Qt), and kept in a cache
# outside the clone. Prints the Qt prefix; what it does goes to standard error.
#
#   sh tools/windows-qt.sh JOBS
#
# The cache is $XDG_CACHE_HOME/korvane/qt-windows (~/.cache when XDG_CACHE_HOME is unset),
# one folder per qt6-base version and hash of the build's options, toolchain and compiler.
# A folder is there whole or not at all: Qt is fetched, built and installed in a temporary
# folder beside it and renamed into place at the end, so a build killed halfway leaves only
# a temporary folder, which the next build removes. One build runs at a time per cache.
set -eu

JOBS=$1
SOURCE=$(pwd)
TOOLCHAIN=$SOURCE/cmake/mingw-w64-x86_64.cmake
HOST_QT_CMAKE=/usr/lib/x86_64-linux-gnu/cmake
CXX=x86_64-w64-mingw32-g++-posix

# Qt Base as DLLs: the modules the program uses, without D-Bus, OpenGL, SQL, printing and
# tablet events, which it does not (dynamic OpenGL goes with OpenGL: the Windows platform
# plugin of 6.4 does not build with one and not the other); its third-party libraries from
# its own source, since MinGW-w64 has none of them. The offscreen platform plugin is built
# too, for the tests.
OPTIONS="-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF
-DQT_BUILD_TESTS=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF
-DFEATURE_sql=OFF -DFEATURE_printsupport=OFF -DFEATURE_tabletevent=OFF
-DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_freetype=OFF
-DFEATURE_system_harfbuzz=OFF -DFEATURE_system_doubleconversion=OFF"

# The host's Qt, whose tools the cross-built Qt uses: the source must be of its version.
QT_VERSION=$(dpkg-query -W -f='${Version}' qt6-base-dev)
HASH=$({
    echo "$OPTIONS"
    cat "$TOOLCHAIN"
    "$CXX" --version | head -n 1
} | sha256sum | cut -c 1-16)
CACHE=${XDG_CACHE_HOME:-$HOME/.cache}/korvane/qt-windows
QT=$CACHE/$(echo "$QT_VERSION" | tr ':~' '__')-$HASH

if [ -f "$QT/lib/cmake/Qt6/Qt6Config.cmake" ]; then
    echo "$QT"
    exit 0
fi

mkdir -p "$CACHE"
exec 9>"$CACHE/lock"
echo "windows-qt: waiting for the lock of $CACHE" >&2
flock 9
# Another run may have built it while this one waited.
if [ -f "$QT/lib/cmake/Qt6/Qt6Config.cmake" ]; then
    echo "$QT"
    exit 0
fi
# Under the lock no other build runs: what is left of a killed one goes.
rm -rf "$CACHE"/.build-*
WORK=$(mktemp -d "$CACHE/.build-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
trap 'exit 1' INT TERM HUP
echo "windows-qt: building Qt $QT_VERSION for Windows in $WORK (once; $QT)" >&2

# Debian's source: an apt configuration of its own, with the machine's own sources as
# deb-src lines, so that `apt-get source` works without a deb-src line in /etc and from the
# mirror the machine uses. A source that has no deb-src index only warns.
APT=$WORK/apt
mkdir -p "$APT/lists/partial" "$APT/cache/archives/partial" "$APT/sources.list.d" "$WORK/src"
eval "$(apt-config shell SOURCE_LIST Dir::Etc::sourcelist/f SOURCE_PARTS Dir::Etc::sourceparts/d)"
if [ -f "$SOURCE_LIST" ]; then
    sed -n 's/^[[:space:]]*deb\([[:space:]]\)/deb-src\1/p' "$SOURCE_LIST" >"$APT/sources.list"
else
    : >"$APT/sources.list"
fi
for file in "$SOURCE_PARTS"*.list; do
    [ -f "$file" ] || continue
    sed -n 's/^[[:space:]]*deb\([[:space:]]\)/deb-src\1/p' "$file" >"$APT/sources.list.d/${file##*/}"
done
for file in "$SOURCE_PARTS"*.sources; do
    [ -f "$file" ] || continue
    sed 's/^[Tt]ypes:.*/Types: deb-src/' "$file" >"$APT/sources.list.d/${file##*/}"
done
apt_get() {
    apt-get -o Dir::Etc::SourceList="$APT/sources.list" -o Dir::Etc::SourceParts="$APT/sources.list.d" \
        -o Dir::State::Lists="$APT/lists" -o Dir::Cache="$APT/cache" -o DPkg::Lock::Timeout=600 "$@"
}
apt_get -q update >"$WORK/apt.log" 2>&1 || {
    echo "windows-qt: apt-get update reported errors (see below); trying the sources it got" >&2
    grep -E '^(E|W):' "$WORK/apt.log" >&2 || true
}
(cd "$WORK/src" && apt_get -q source "qt6-base=$QT_VERSION" >"$WORK/source.log" 2>&1) || {
    cat "$WORK/source.log" >&2
    echo "windows-qt: no source of qt6-base $QT_VERSION from the machine's apt sources" >&2
    exit 1
}
QT_SOURCE=$(find "$WORK/src" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)

# Installed with DESTDIR under the temporary folder, with the cache folder as its prefix,
# then renamed into place: the paths Qt's CMake files hold are the final ones.
# shellcheck disable=SC2086 # OPTIONS is a list of words
cmake -S "$QT_SOURCE" -B "$WORK/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$HOST_QT_CMAKE" -DCMAKE_INSTALL_PREFIX="$QT" \
    $OPTIONS >"$WORK/configure.log" 2>&1 || {
    tail -n 40 "$WORK/configure.log" >&2
    exit 1
}
cmake --build "$WORK/build" --parallel "$JOBS" >"$WORK/build.log" 2>&1 || {
    tail -n 40 "$WORK/build.log" >&2
    exit 1
}
DESTDIR=$WORK/stage cmake --install "$WORK/build" >/dev/null
for plugin in platforms/qwindows.dll platforms/qoffscreen.dll; do
    if [ ! -f "$WORK/stage$QT/plugins/$plugin" ]; then
        echo "windows-qt: the build made no plugins/$plugin" >&2
        exit 1
    fi
done
# rename(2): the folder appears whole. -T: never into a folder of that name.
mv -T "$WORK/stage$QT" "$QT"
echo "windows-qt: Qt for Windows in $QT" >&2
echo "$QT"
