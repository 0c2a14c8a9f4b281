# SPDX-License-Identifier: GPL-3.0-or-later
# Prepares the working directory of ./run.sh. Sourced by run.sh; a test runs it on folders of its own.

# halvex_entry_nocase FOLDER NAME: prints the entry of FOLDER called NAME in any letter case, as Halvex
# finds its files; prints nothing when there is none.
halvex_entry_nocase() {
    local entry name wanted=${2,,}
    for entry in "$1"/*; do
        name=${entry##*/}
        if [ "${name,,}" = "$wanted" ]; then
            printf '%s\n' "$entry"
            return 0
        fi
    done
}

# halvex_prepare_run_folder FOLDER SHARED: the sample catalogue SHARED/Frequencies.csv and the language
# files SHARED/Languages are copied into FOLDER only when FOLDER holds none. A frequencies.CSV or a
# folder languages/ is the operator's catalogue or language folder all the same, and is kept as it is.
halvex_prepare_run_folder() {
    local folder=$1 shared=$2
    mkdir -p "$folder" || return 1
    if [ -f "$shared/Frequencies.csv" ] && [ -z "$(halvex_entry_nocase "$folder" frequencies.csv)" ]; then
        cp "$shared/Frequencies.csv" "$folder/Frequencies.csv" || return 1
    fi
    if [ -d "$shared/Languages" ] && [ -z "$(halvex_entry_nocase "$folder" languages)" ]; then
        cp -r "$shared/Languages" "$folder/Languages" || return 1
    fi
}
