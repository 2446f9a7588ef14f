#!/bin/sh
# Installs the Debian 12 packages that building, testing and running need.
# Idempotent: when every package is already there it only checks and returns.
set -eu

PACKAGES="
build-essential cmake ninja-build pkg-config
libgtest-dev libgmock-dev libbenchmark-dev
qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev
qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n
clang-14 libclang-rt-14-dev libfuzzer-14-dev
xvfb xauth shared-mime-info desktop-file-utils
dpkg-dev file lintian appstream man-db groff bash-completion
libxml2-utils librsvg2-bin jq
emscripten chromium chromium-driver python3-selenium
g++-mingw-w64-x86-64-posix wine64 nsis openbox x11-utils fonts-dejavu-core
tumbler python3-gi gir1.2-gnomedesktop-3.0 bubblewrap dbus-daemon
at-spi2-core python3-pyatspi
"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

[ -z "$missing" ] && exit 0

echo "Installing:$missing"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get -o DPkg::Lock::Timeout=600 update -q
# shellcheck disable=SC2086
$SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends $missing
