#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# halvex.exe from the portable zip and the Linux program side by side on the simulated bank
# (BankUnderWine.py): the same scenario must bring each generator the same commands.
#
#   bank-test.sh ZIP LINUX_BIN LANGUAGES      LINUX_BIN holds the Linux build's halvex and halvex-gensim
set -u
zip=$1 linux_bin=$2 languages=$3
here=$(cd "$(dirname "$0")" && pwd)
for tool in wine wineserver Xvfb xdotool xwd python3; do
    command -v $tool >/dev/null || { echo "$tool is not installed: the bank cannot be tried here"; exit 77; }
done
for program in halvex halvex-gensim; do
    [ -x "$linux_bin/$program" ] || {
        echo "no Linux $program in '$linux_bin': configure with -DHALVEX_LINUX_BIN=the Linux build's bin folder"
        exit 77
    }
done

folder=$(mktemp -d "${TMPDIR:-/tmp}/halvex-bank.XXXXXX")
trap 'rm -rf "$folder"' EXIT
(cd "$folder" && cmake -E tar xf "$zip") || { echo "FAIL: $zip cannot be unpacked"; exit 1; }
keep=()
[ -n "${HALVEX_KEEP_BANK_RUN:-}" ] && keep=(--keep "$HALVEX_KEEP_BANK_RUN")
timeout 900 python3 "$here/BankUnderWine.py" --gensim "$linux_bin/halvex-gensim" --linux "$linux_bin/halvex" \
    --windows "$folder/Halvex/halvex.exe" --languages "$languages" "${keep[@]}"
