#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/qt-mingw.sh takes Qt for Windows from an archive: the one HALVEX_MINGW_QT names, else the one
# it built before; it unpacks an archive once and again only when the archive changes, and it never
# starts the long Qt build when told to take an archive only. Runs on small stand-in archives in a copy
# of the script, so no real Qt is unpacked or built.
set -u
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/tree/scripts" "$scratch/cache"
cp "$1/scripts/qt-mingw.sh" "$scratch/tree/scripts/"
script=$scratch/tree/scripts/qt-mingw.sh
export HALVEX_QT_CACHE=$scratch/cache
unset HALVEX_MINGW_QT

failures=0
fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}

# archive PATH MARK [FOLDER]: a stand-in for Qt, FOLDER/lib/cmake/Qt6/Qt6Config.cmake holding MARK.
archive() {
    local folder=${3:-qt-mingw} made
    made=$(mktemp -d)
    mkdir -p "$made/$folder/lib/cmake/Qt6"
    echo "$2" >"$made/$folder/lib/cmake/Qt6/Qt6Config.cmake"
    tar -cJf "$1" -C "$made" "$folder"
    rm -rf "$made"
}
config=$scratch/tree/build/qt-mingw/qt-mingw/lib/cmake/Qt6/Qt6Config.cmake

archive "$scratch/first.tar.xz" first
out=$(HALVEX_MINGW_QT=$scratch/first.tar.xz "$script" 2>/dev/null) || fail "the named archive was refused"
[ "$out" = "$scratch/tree/build/qt-mingw/qt-mingw" ] || fail "the named archive gave the folder '$out'"
[ "$(cat "$config" 2>/dev/null)" = first ] || fail "the named archive was not unpacked"

# The same archive again is not unpacked again: a file added to the tree stays.
touch "$scratch/tree/build/qt-mingw/qt-mingw/kept"
HALVEX_MINGW_QT=$scratch/first.tar.xz "$script" >/dev/null 2>&1 || fail "the same archive was refused the second time"
[ -f "$scratch/tree/build/qt-mingw/qt-mingw/kept" ] || fail "the same archive was unpacked again"

# Another archive replaces the tree as a whole.
archive "$scratch/second.tar.xz" second
HALVEX_MINGW_QT=$scratch/second.tar.xz "$script" >/dev/null 2>&1 || fail "a second archive was refused"
[ "$(cat "$config" 2>/dev/null)" = second ] || fail "a second archive did not replace the first"
[ ! -e "$scratch/tree/build/qt-mingw/qt-mingw/kept" ] || fail "the first archive's tree was left behind"

# Without HALVEX_MINGW_QT, the archive kept in the cache.
archive "$scratch/cache/qt-6.4.2-mingw-w64.tar.xz" cached
"$script" --archive-only >/dev/null 2>&1 || fail "the cached archive was refused"
[ "$(cat "$config" 2>/dev/null)" = cached ] || fail "the cached archive was not unpacked"

# What cannot be used is refused with a reason, and nothing is built.
archive "$scratch/wrong.tar.xz" wrong other-folder
err=$(HALVEX_MINGW_QT=$scratch/wrong.tar.xz "$script" 2>&1 >/dev/null) && fail "an archive without qt-mingw/ was taken"
[[ $err == *"holds no qt-mingw/ folder"* ]] || fail "an archive without qt-mingw/ was refused saying: $err"
err=$(HALVEX_MINGW_QT=$scratch/missing.tar.xz "$script" 2>&1 >/dev/null) && fail "a missing archive was taken"
[[ $err == *"names no file"* ]] || fail "a missing archive was refused saying: $err"
rm "$scratch/cache/qt-6.4.2-mingw-w64.tar.xz"
err=$("$script" --archive-only 2>&1 >/dev/null) && fail "no archive at all was taken"
[[ $err == *"no Qt archive"* ]] || fail "no archive at all was refused saying: $err"
[ ! -e "$scratch/cache/qt-build" ] || fail "--archive-only started the Qt build"

[ "$failures" -eq 0 ] && echo "all cases passed"
exit $((failures > 0))
