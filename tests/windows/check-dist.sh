#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The portable zip read on this machine: halvex.exe is a window program with its icon and version
# resource, every DLL that a shipped program or plugin loads is shipped too or is one of Windows's own,
# and the shipped files and Qt's plugins are where the program looks for them.
#
#   check-dist.sh ZIP VERSION        VERSION as the program shows it ("1.24a")
set -u
zip=$1 version=$2
mingw=x86_64-w64-mingw32
# Wine's own DLLs stand for Windows's: the names a Windows system provides.
system_dlls=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows

work=$(mktemp -d /tmp/halvex-dist.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

(cd "$work" && cmake -E tar xf "$zip") || { echo "FAIL: $zip cannot be unpacked"; exit 1; }
root=$work/Halvex
bin=$root
[ -f "$bin/halvex.exe" ] || { echo "FAIL: no Halvex/halvex.exe in $zip"; exit 1; }

# Without a console window of its own.
"$mingw-objdump" -p "$bin/halvex.exe" | grep -q '^Subsystem[[:space:]]*00000002' ||
    fail "halvex.exe is not a window (GUI subsystem) program"

# The icon at the sizes Windows shows it, and the version and names of its Properties.
resources=$("$mingw-windres" -i "$bin/halvex.exe" -O rc 2>/dev/null)
group=$(sed -n '/RT_GROUP_ICON/,/^END/p' <<<"$resources")
for side in '\\020\\020' '\\040\\040' '\\060\\060' '\\000\\000'; do
    grep -q "\"$side" <<<"$group" || fail "halvex.exe's icon lacks a size ($side, octal; 000 is 256)"
done
for value in "\"ProductName\", \"Halvex\"" "\"ProductVersion\", \"$version\"" "\"FileVersion\", \"$version\"" \
    "\"CompanyName\", \"The Halvex developers\"" "\"OriginalFilename\", \"halvex.exe\""; do
    grep -qF "VALUE $value" <<<"$resources" || fail "halvex.exe's version resource lacks $value"
done

# Every DLL named in an import table: beside halvex.exe, or a Windows one.
while IFS= read -r -d '' module; do
    while read -r dll; do
        [ -e "$bin/$dll" ] && continue
        case ${dll,,} in api-ms-win-* | ext-ms-win-*) continue ;; esac
        [ -n "$(find "$system_dlls" -maxdepth 1 -iname "$dll" -print -quit)" ] && continue
        fail "${module#"$root"/} needs $dll, which is neither shipped nor part of Windows"
    done < <("$mingw-objdump" -p "$module" | awk '/DLL Name:/ {print $3}')
done < <(find "$root" \( -iname '*.exe' -o -iname '*.dll' \) -print0)

# Qt's plugins where qt.conf sends Qt, and the shipped files beside halvex.exe, where the program seeds
# the operator's folder from.
for file in platforms/qwindows.dll styles/qwindowsvistastyle.dll tls/qschannelbackend.dll imageformats/qico.dll \
    qt.conf; do
    [ -f "$bin/$file" ] || fail "no $file"
done
# Qt's own texts where qt.conf sends Qt for them, when this machine has them to ship.
if [ -f /usr/share/qt6/translations/qtbase_de.qm ]; then
    [ -f "$bin/translations/qtbase_de.qm" ] || fail "no translations/qtbase_de.qm"
    grep -qx 'Translations = translations' "$bin/qt.conf" || fail "qt.conf does not send Qt to translations beside halvex.exe"
fi
grep -qx 'Plugins = \.' "$bin/qt.conf" || fail "qt.conf does not send Qt to its plugins beside halvex.exe"
for file in Languages/List.txt Languages/English.txt Frequencies.csv LICENSE.txt; do
    [ -f "$root/$file" ] || fail "no $file"
done

[ "$failures" -eq 0 ] || exit 1
echo "the portable zip holds a complete program"
