#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# ./run.sh's working directory: the sample catalogue and the language files go in only when the folder
# holds none, in whatever letter case; the operator's own are never replaced.
set -u
. "$1/scripts/run-folder.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
shared=$scratch/shared
mkdir -p "$shared/Languages"
printf 'sample' >"$shared/Frequencies.csv"
printf 'shipped' >"$shared/Languages/English.txt"

# make FOLDER "NAME=CONTENT;...": the files the folder holds before the start.
make() {
    local entry
    mkdir -p "$1"
    IFS=';' read -ra entries <<<"$2"
    for entry in "${entries[@]}"; do
        mkdir -p "$(dirname "$1/${entry%%=*}")"
        printf '%s' "${entry#*=}" >"$1/${entry%%=*}"
    done
}
# listing FOLDER: every file as "NAME=CONTENT;...", sorted.
listing() {
    (cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | while read -r f; do
        printf '%s=%s;' "$f" "$(cat "$f")"
    done)
}

failures=0
# Each case: the folder before the start, then after it. "-" is a folder that does not exist yet.
while IFS='|' read -r name before after; do
    folder=$scratch/cases/${name// /-}
    [ "$before" = - ] || make "$folder" "$before"
    if ! halvex_prepare_run_folder "$folder" "$shared"; then
        echo "FAIL $name: the preparation failed"
        failures=$((failures + 1))
        continue
    fi
    got=$(listing "$folder")
    if [ "$got" != "$after" ]; then
        echo "FAIL $name"
        echo "  expected: $after"
        echo "  got:      $got"
        failures=$((failures + 1))
    fi
done <<'CASES'
no folder yet|-|Frequencies.csv=sample;Languages/English.txt=shipped;
an empty folder|.keep=|.keep=;Frequencies.csv=sample;Languages/English.txt=shipped;
the operator's catalogue|Frequencies.csv=own sets|Frequencies.csv=own sets;Languages/English.txt=shipped;
the catalogue in other letters|frequencies.CSV=own sets|Languages/English.txt=shipped;frequencies.CSV=own sets;
the operator's language file|Languages/English.txt=edited|Frequencies.csv=sample;Languages/English.txt=edited;
a language folder in other letters|languages/English.txt=edited|Frequencies.csv=sample;languages/English.txt=edited;
both kept|FREQUENCIES.csv=own sets;LANGUAGES/French.txt=mine|FREQUENCIES.csv=own sets;LANGUAGES/French.txt=mine;
CASES
[ "$failures" -eq 0 ]
