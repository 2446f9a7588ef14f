# SPDX-License-Identifier: MIT
# Programs built for Windows run under Wine: GoogleTest's discovery at build time, ctest and
# the comparison with the Linux lister. Wine gets a prefix, a home and XDG folders of its own
# in the build tree, never the person's ~/.wine, and no display: nothing here opens a window.
find_program(KORVANE_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(NOT KORVANE_WINE)
  message(STATUS "Wine not found: the Windows programs are built, not run")
  return()
endif()

set(KORVANE_WINE_ROOT ${PROJECT_BINARY_DIR}/wine)
file(MAKE_DIRECTORY ${KORVANE_WINE_ROOT}/prefix ${KORVANE_WINE_ROOT}/home/config
     ${KORVANE_WINE_ROOT}/home/data ${KORVANE_WINE_ROOT}/home/cache ${KORVANE_WINE_ROOT}/home/runtime)
file(CHMOD ${KORVANE_WINE_ROOT}/home/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

# mscoree and mshtml off: a new prefix would otherwise offer to install Mono and Gecko.
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
    WINEPREFIX=${KORVANE_WINE_ROOT}/prefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
    HOME=${KORVANE_WINE_ROOT}/home XDG_CONFIG_HOME=${KORVANE_WINE_ROOT}/home/config
    XDG_DATA_HOME=${KORVANE_WINE_ROOT}/home/data XDG_CACHE_HOME=${KORVANE_WINE_ROOT}/home/cache
    XDG_RUNTIME_DIR=${KORVANE_WINE_ROOT}/home/runtime
    ${KORVANE_WINE})
