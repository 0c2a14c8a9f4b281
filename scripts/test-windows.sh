# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows part of test.sh (./test.sh --windows): builds the Windows program with mingw-w64 against Qt
# for Windows (scripts/qt-mingw.sh), and its tests, and runs the tests under Wine in a Wine folder made
# fresh for this run and removed after it. Sourced by test.sh, after scripts/test-summary.sh.

# What the Windows build and its run under Wine need besides the Linux build's packages.
HALVEX_WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine
                         wine64 nsis zip xvfb xz-utils googletest fonts-liberation2 xdotool x11-apps)

halvex_wine_prefix=

# Ends the run's Wine: its server, then its folder.
halvex_windows_cleanup() {
    [ -n "$halvex_wine_prefix" ] || return 0
    WINEPREFIX=$halvex_wine_prefix wineserver -k >/dev/null 2>&1 || true
    rm -rf "$halvex_wine_prefix"
    halvex_wine_prefix=
}

# halvex_test_windows CTEST_ARGUMENTS...
halvex_test_windows() {
    local jobs qt
    jobs=$(nproc 2>/dev/null || echo 2)
    halvex_begin windows "installing the packages"
    halvex_ensure_packages "${HALVEX_BUILD_PACKAGES[@]}" "${HALVEX_WINDOWS_PACKAGES[@]}"

    halvex_begin windows "getting Qt for Windows"
    qt=$(scripts/qt-mingw.sh)
    export HALVEX_QT_DIR=$qt

    # The program as it is shipped, with what the build packs of it.
    halvex_begin windows "the build"
    cmake --preset windows -DHALVEX_QT_DIR="$qt" >/dev/null
    cmake --build --preset windows -j "$jobs"

    # The Linux program and the simulated bank, for the run of both programs on the same bank (nothing
    # to do after ./test.sh built them).
    halvex_begin windows "the Linux program and bank"
    cmake --preset release >/dev/null
    cmake --build --preset release -j "$jobs" --target halvex halvex-gensim

    halvex_begin windows "the test build"
    cmake --preset windows-tests -DHALVEX_QT_DIR="$qt" -DHALVEX_LINUX_BIN="$PWD/build/release/bin" >/dev/null
    cmake --build --preset windows-tests -j "$jobs"

    # One Wine folder for the whole run, made before the first test and kept up by one Wine server, so
    # that each test's start costs a second and not the making of a Windows.
    halvex_begin windows "making a Wine folder"
    halvex_wine_prefix=$(mktemp -d "${TMPDIR:-/tmp}/halvex-wine.XXXXXX")
    export WINEPREFIX=$halvex_wine_prefix WINEDEBUG=-all WINEARCH=win64
    wineserver -p >/dev/null 2>&1
    wineboot --init >/dev/null 2>&1

    halvex_begin windows "the tests"
    halvex_ctest build/windows-tests --preset windows-tests -j "$jobs" "$@"
    halvex_stage_passed
    halvex_windows_cleanup
}
