#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Gets Qt 6.4.2 for 64-bit Windows, as the Windows build needs it, and prints the folder it is in (the
# folder that holds lib/cmake/Qt6). Qt for Windows is in no package registry, so it comes from one of:
#
#   1. the archive that HALVEX_MINGW_QT names (a .tar.xz holding one folder qt-mingw/), extracted under
#      build/qt-mingw/ of the source tree;
#   2. an archive this script built before, kept outside the tree in
#      ${XDG_CACHE_HOME:-~/.cache}/halvex/ (HALVEX_QT_CACHE), extracted the same way;
#   3. otherwise Qt is built from Debian's own qt6-base source package with Debian's mingw-w64 compilers
#      (about 15 minutes on 15 cores, 1 to 2 hours on 2), packed into that cache, and extracted.
#
#   scripts/qt-mingw.sh [--archive-only]     --archive-only: fail rather than build Qt
#
# Only Core, Gui, Widgets, Network, Test, Concurrent and Xml are built, with the windows, offscreen and
# minimal platform plugins and Schannel for TLS. Qt's host tools (moc, rcc, uic) are Debian's qt6-base-dev,
# which must be the same version: 6.4.2.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
version=6.4.2
source_version=6.4.2+dfsg-10
archive_name=qt-$version-mingw-w64.tar.xz
target=$here/build/qt-mingw
cache=${HALVEX_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/halvex}

archive_only=0
[ "${1:-}" = --archive-only ] && archive_only=1

say() { echo "qt-mingw: $*" >&2; }

# extract ARCHIVE: unpacks ARCHIVE into build/qt-mingw unless that very archive is there already.
extract() {
    local archive stamp
    archive=$(realpath "$1")
    stamp="$archive $(stat -c '%s %Y' "$archive")"
    if [ -f "$target/qt-mingw/lib/cmake/Qt6/Qt6Config.cmake" ] && [ "$(cat "$target/.archive" 2>/dev/null)" = "$stamp" ]; then
        echo "$target/qt-mingw"
        return 0
    fi
    say "extracting $archive"
    rm -rf "$target"
    mkdir -p "$target"
    tar -xJf "$archive" -C "$target"
    [ -f "$target/qt-mingw/lib/cmake/Qt6/Qt6Config.cmake" ] || { say "$archive holds no qt-mingw/ folder"; return 1; }
    echo "$stamp" >"$target/.archive"
    echo "$target/qt-mingw"
}

if [ -n "${HALVEX_MINGW_QT:-}" ]; then
    # A relative path is taken from the folder the caller is in.
    [ -f "$HALVEX_MINGW_QT" ] || { say "HALVEX_MINGW_QT names no file: $HALVEX_MINGW_QT"; exit 1; }
    extract "$HALVEX_MINGW_QT"
    exit
fi
if [ -f "$cache/$archive_name" ]; then
    extract "$cache/$archive_name"
    exit
fi
if [ "$archive_only" = 1 ]; then
    say "no Qt archive: set HALVEX_MINGW_QT, or run scripts/qt-mingw.sh once to build one"
    exit 1
fi

# Building Qt. What it needs from Debian, the source package among it.
. "$here/scripts/ensure-packages.sh"
halvex_ensure_packages g++-mingw-w64-x86-64-posix qt6-base-dev qt6-base-dev-tools ninja-build cmake xz-utils dpkg-dev
work=$cache/qt-build
mkdir -p "$work"
cd "$work"
if [ -z "$(apt-cache showsrc qt6-base 2>/dev/null)" ]; then
    say "Debian's source packages are not in apt's sources: adding them"
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
        "${sudo[@]}" tee /etc/apt/sources.list.d/halvex-qt-src.sources >/dev/null
    "${sudo[@]}" apt-get update -q >/dev/null
fi
say "building Qt $version for Windows in $work (long: see $work/build.log)"
[ -f qt6-base_$version+dfsg.orig.tar.xz ] || apt-get source -q --download-only "qt6-base=$source_version" >/dev/null
rm -rf qtbase-everywhere-src-$version qtb-build qt-mingw
tar -xJf qt6-base_$version+dfsg.orig.tar.xz
cat >mingw.cmake <<'TOOLCHAIN'
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
TOOLCHAIN
cmake -G Ninja -S qtbase-everywhere-src-$version -B qtb-build \
    -DCMAKE_TOOLCHAIN_FILE="$work/mingw.cmake" -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$work/qt-mingw" -DCMAKE_BUILD_TYPE=Release \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DINPUT_opengl=no -DFEATURE_sql=OFF \
    -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF -DFEATURE_tabletevent=OFF >configure.log
cmake --build qtb-build -j"$(nproc)" >build.log
cmake --install qtb-build >install.log
tar -cJf "$cache/$archive_name.part" qt-mingw
mv "$cache/$archive_name.part" "$cache/$archive_name"
rm -rf qtbase-everywhere-src-$version qtb-build qt-mingw
extract "$cache/$archive_name"
