#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# halvex.exe from the portable zip, started from a console as from a command prompt: its --help,
# --version and its refusal of an unknown argument appear in that console, with their exit codes, and
# an answer sent to a file goes there instead. Wine gives a console its screen only with a display, so
# this runs on a virtual one.
#
#   console-test.sh CONSOLE_ANSWER ZIP VERSION        VERSION as the program shows it ("1.24a")
set -u
answer_exe=$1 zip=$2 version=$3
for tool in wine xvfb-run; do
    command -v $tool >/dev/null || { echo "$tool is not installed: no console can be tried here"; exit 77; }
done

export WINEPREFIX
WINEPREFIX=$(mktemp -d /tmp/halvex-wine.XXXXXX)
export WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
trap 'wineserver -k 2>/dev/null; rm -rf "$WINEPREFIX"' EXIT
mkdir -p "$WINEPREFIX/drive_c" && (cd "$WINEPREFIX/drive_c" && cmake -E tar xf "$zip") ||
    { echo "FAIL: $zip cannot be unpacked"; exit 1; }
failures=0

# The console's text after halvex.exe ran there with the arguments (after "--out FILE" if given).
console() {
    timeout 300 xvfb-run -a sh -c "wine '$answer_exe' $* ; wineserver -k" 2>/dev/null | tr -d '\r'
}
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# In the console: the arguments, the text expected there, and the exit code.
check() {
    local arguments=$1 expected=$2 code=$3 seen
    seen=$(console "'C:\\Halvex\\halvex.exe' $arguments")
    grep -qF -- "$expected" <<<"$seen" && grep -qx "exit code $code" <<<"$seen" ||
        fail "halvex.exe $arguments in a console: expected '$expected' and exit code $code; the console shows:
$seen"
}
check --version "halvex $version " 0
check --help "Usage: " 0
check --bogus "halvex: Unknown option 'bogus'." 2

# Sent to a file from the console ("> FILE"), the answer goes to the file alone, with Windows's line ends.
seen=$(console "--out 'C:\\version.txt' 'C:\\Halvex\\halvex.exe' --version")
written=$(cat "$WINEPREFIX/drive_c/version.txt" 2>/dev/null)
[[ $written == "halvex $version "*$'\r' ]] || fail "halvex.exe --version > version.txt wrote '$written'"
grep -qF "halvex $version" <<<"$seen" && fail "halvex.exe --version > version.txt also wrote in the console"
# Only the output goes to the file: a refusal still reaches the console.
seen=$(console "--out 'C:\\refusal.txt' 'C:\\Halvex\\halvex.exe' --bogus")
written=$(cat "$WINEPREFIX/drive_c/refusal.txt" 2>/dev/null)
[ -z "$written" ] || fail "halvex.exe --bogus > refusal.txt wrote its refusal to the file: '$written'"
grep -qF "halvex: Unknown option 'bogus'." <<<"$seen" ||
    fail "halvex.exe --bogus > refusal.txt did not show its refusal in the console:
$seen"

[ "$failures" -eq 0 ] || exit 1
echo "halvex.exe answers in the console it was started from"
