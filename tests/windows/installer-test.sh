#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installer under Wine, in a Wine folder of its own: a silent install puts the portable zip's files
# into Program Files, the installed halvex.exe answers --version, the Start-menu shortcut and the Apps &
# features entry are there; a silent uninstall removes all of it and leaves the operator's data folder
# alone. Installed into a folder that already held other files, the uninstaller leaves those too.
#
#   installer-test.sh SETUP ZIP VERSION        VERSION as the program shows it ("1.24a")
set -u
setup=$1 zip=$2 version=$3
command -v wine >/dev/null || { echo "wine is not installed: the installer cannot be tried here"; exit 77; }

export WINEPREFIX
WINEPREFIX=$(mktemp -d /tmp/halvex-wine.XXXXXX)
export WINEDEBUG=-all
# No menu entries on this machine's desktop for the shortcuts made inside Wine; no runtimes to offer.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
trap 'wineserver -k 2>/dev/null; rm -rf "$WINEPREFIX"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
# Runs a Windows program and waits for everything it started (an uninstaller runs a copy of itself).
run() {
    timeout 300 wine "$@"
    local code=$?
    timeout 120 wineserver -w
    return $code
}

c=$WINEPREFIX/drive_c
program_files=$c/Program\ Files/Halvex
shortcut=$c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Halvex.lnk
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Halvex'

run "$setup" /S || fail "the silent install ended with an error"

# The same files as the portable zip, and the uninstaller.
expected=$(cmake -E tar tf "$zip" | grep -v '/$' | sed 's|^Halvex/||'; echo Uninstall.exe)
installed=$(cd "$program_files" 2>/dev/null && find . -type f | sed 's|^\./||')
diff <(sort <<<"$expected") <(sort <<<"$installed") >"$WINEPREFIX/files.diff" ||
    fail "Program Files\\Halvex does not hold the portable zip's files (< zip, > installed):
$(cat "$WINEPREFIX/files.diff")"

answer=$(run 'C:\Program Files\Halvex\halvex.exe' --version | tr -d '\r')
[[ $answer == "halvex $version "* ]] || fail "the installed halvex.exe answers --version with '$answer'"

[ -f "$shortcut" ] || fail "no Start-menu shortcut $shortcut"
# A shell link holds its target as 8-bit and as UTF-16 text.
{ strings -a "$shortcut"; strings -a -el "$shortcut"; } 2>/dev/null | grep -qiF 'Program Files\Halvex\halvex.exe' ||
    fail "the shortcut does not lead to the installed halvex.exe"

# Apps & features reads the 64-bit view of the registry, which is the one reg.exe shows here.
entry=$(wine reg query "$key" 2>/dev/null | tr -d '\r')
for value in "DisplayName REG_SZ Halvex" "DisplayVersion REG_SZ $version" \
    "Publisher REG_SZ The Halvex developers" \
    'DisplayIcon REG_SZ C:\Program Files\Halvex\halvex.exe,0' \
    'UninstallString REG_SZ "C:\Program Files\Halvex\Uninstall.exe"'; do
    grep -qxF "$value" <<<"$(sed 's/^ *//; s/    / /g' <<<"$entry")" ||
        fail "the Apps & features entry lacks '$value'; it is:
$entry"
done

# The operator's files, which no uninstall may touch.
data=$c/users/${USER:-$(id -un)}/AppData/Roaming/Halvex
mkdir -p "$data/Languages"
printf 'Halvex v1.24a\r\n' >"$data/HalvexConfig.txt"
printf 'English\r\n' >"$data/Languages/List.txt"

run 'C:\Program Files\Halvex\Uninstall.exe' /S || fail "the silent uninstall ended with an error"
[ ! -e "$program_files" ] || fail "the uninstall left $(cd "$program_files" && find . | tr '\n' ' ')"
[ ! -e "$shortcut" ] || fail "the uninstall left the Start-menu shortcut"
wine reg query "$key" >/dev/null 2>&1 && fail "the uninstall left the Apps & features entry"
[ -f "$data/HalvexConfig.txt" ] && [ -f "$data/Languages/List.txt" ] ||
    fail "the uninstall removed the operator's files in %APPDATA%\\Halvex"

# A folder of the operator's own chosen as the install folder keeps what it held before.
tools=$c/Tools
mkdir -p "$tools/Languages"
printf 'mine\r\n' >"$tools/notes.txt"
printf 'mine\r\n' >"$tools/Languages/notes.txt"
run "$setup" /S '/D=C:\Tools' || fail "the silent install into C:\\Tools ended with an error"
[ -f "$tools/halvex.exe" ] || fail "the install into C:\\Tools put no halvex.exe there"
run 'C:\Tools\Uninstall.exe' /S || fail "the silent uninstall from C:\\Tools ended with an error"
left=$(cd "$tools" && find . -type f | sed 's|^\./||' | sort | tr '\n' ' ')
[ "$left" = "Languages/notes.txt notes.txt " ] || fail "the uninstall from C:\\Tools left '$left', not the operator's two files"

[ "$failures" -eq 0 ] || exit 1
echo "the installer installs and uninstalls"
