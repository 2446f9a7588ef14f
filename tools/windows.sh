#!/bin/sh
# make windows: korvane-list.exe and the core's tests for 64-bit Windows, cross-built with
# MinGW-w64 into OUT, the tests run under Wine, korvane-list.exe compared with the Linux
# lister of LINUX_BUILD on the samples and on random designs, tried on the names Windows
# treats in its own way (tests/cli/windows-names.sh), and the zip packed.
#
#   sh tools/windows.sh OUT LINUX_BUILD JOBS
#
# Wine runs in a prefix and a home of its own under OUT, without a display. One wineserver
# is kept running for the whole run (each program would otherwise start and stop one) and
# is stopped at the end, whatever the outcome.
set -eu

OUT=$(mkdir -p "$1" && cd "$1" && pwd)
LINUX_BUILD=$(cd "$2" && pwd)
JOBS=$3
SOURCE=$(pwd)
TOOLCHAIN=$SOURCE/cmake/mingw-w64-x86_64.cmake
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver64

# The same private folders as the build gives GoogleTest's discovery and ctest.
export WINEPREFIX="$OUT/wine/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export HOME="$OUT/wine/home" XDG_CONFIG_HOME="$OUT/wine/home/config"
export XDG_DATA_HOME="$OUT/wine/home/data" XDG_CACHE_HOME="$OUT/wine/home/cache"
export XDG_RUNTIME_DIR="$OUT/wine/home/runtime"
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$WINEPREFIX" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

stop_wine() { "$WINESERVER" -k 2>/dev/null || true; }
trap stop_wine EXIT
trap 'exit 1' INT TERM HUP
# A server that an earlier run left in this prefix (killed halfway) is ended first.
if ! "$WINESERVER" -p 2>/dev/null; then
    echo "windows: ending the wineserver an earlier run left in $WINEPREFIX"
    "$WINESERVER" -k 2>/dev/null || true
    "$WINESERVER" -w
    "$WINESERVER" -p
fi
# The prefix's own services start with the first program; started here with nothing of
# ours open, they do not hold a test's output open after it ends (ctest would wait for
# them).
"$WINE" cmd /c exit </dev/null >/dev/null 2>&1

# GoogleTest for MinGW, from the source Debian's libgtest-dev ships.
GTEST=$OUT/googletest
if [ ! -f "$GTEST/install/lib/cmake/GTest/GTestConfig.cmake" ]; then
    cmake -S /usr/src/googletest -B "$GTEST/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$GTEST/install" >/dev/null
    cmake --build "$GTEST/build" -j "$JOBS" >/dev/null
    cmake --install "$GTEST/build" >/dev/null
fi

# -O2 as the Linux build has it; -O3 only adds false alarms of uninitialized values.
cmake -S "$SOURCE" -B "$OUT" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
    "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DKORVANE_GUI=OFF -DKORVANE_INSTALL=OFF -DGTest_DIR="$GTEST/install/lib/cmake/GTest" >/dev/null
cmake --build "$OUT" -j "$JOBS"
(cd "$OUT" && ctest --output-on-failure -j "$JOBS" --output-log ctest.log)

sh "$SOURCE/tools/compare-listers.sh" "$LINUX_BUILD/cli/korvane-list" \
    "$WINE $OUT/cli/korvane-list.exe" "$LINUX_BUILD/tests/support/korvane-make-samples" \
    "$SOURCE/samples" "$OUT/compare"
sh "$SOURCE/tests/cli/windows-names.sh" "$WINE $OUT/cli/korvane-list.exe" "$SOURCE/samples" "$OUT/names"

# Windows shells leave wildcards to the program, which expands them as a POSIX shell does
# (in the folder's order, which under Wine is the Linux folder's: the rows are sorted).
(cd "$OUT/compare/a" && "$LINUX_BUILD/cli/korvane-list" --format=csv ./*.td4 | sort) >"$OUT/compare/wildcard.a"
(cd "$OUT/compare/b" && "$WINE" "$OUT/cli/korvane-list.exe" --format=csv './*.td4' | sort) >"$OUT/compare/wildcard.b"
if ! cmp -s "$OUT/compare/wildcard.a" "$OUT/compare/wildcard.b"; then
    echo "windows: korvane-list.exe does not expand './*.td4' as the shell does" >&2
    diff "$OUT/compare/wildcard.a" "$OUT/compare/wildcard.b" | head -20 >&2 || true
    exit 1
fi

# The zip: the program, the README, the licence and the samples, in one folder.
VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$OUT/CMakeCache.txt")
NAME=korvane-list-$VERSION-windows-x86_64
rm -rf "$OUT/zip" "$OUT/$NAME.zip"
mkdir -p "$OUT/zip/$NAME/samples"
cp "$OUT/cli/korvane-list.exe" "$SOURCE/README.md" "$SOURCE/LICENSE" "$OUT/zip/$NAME/"
cp "$SOURCE"/samples/*.td4 "$OUT/zip/$NAME/samples/"
(cd "$OUT/zip" && cmake -E tar cf "$OUT/$NAME.zip" --format=zip "$NAME")
EXPECTED=$(cd "$OUT/zip" && find "$NAME" -type f | sort)
HELD=$(cd "$OUT/zip" && cmake -E tar tf "$OUT/$NAME.zip" | grep -v '/$' | sort)
if [ "$EXPECTED" != "$HELD" ]; then
    echo "windows: $NAME.zip does not hold what it should:" >&2
    printf 'expected:\n%s\nheld:\n%s\n' "$EXPECTED" "$HELD" >&2
    exit 1
fi
echo "windows: $OUT/$NAME.zip ($(echo "$HELD" | wc -l) files)"
