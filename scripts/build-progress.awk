# SPDX-License-Identifier: GPL-3.0-or-later
# Turns the output of `cmake --build --target A B ...` (Makefiles) into one progress line for the whole
# build, on the terminal. Set `targets` to the targets named on the command line, in any order:
#     cmake --build ... --target halvex halvex-gensim |
#         awk -v targets="halvex halvex-gensim" -f build-progress.awk
#
# make builds the named targets one after the other, each counting its own steps (its dependencies
# included) from 0 to 100 %, and the lines of parallel jobs reach the output out of order: a "[  0%]" may
# follow a "[  2%]" of the same target. So a falling number is not taken as the next target: a target is
# over when make says "Built target NAME" for one of the named targets, and the line never goes back.
BEGIN {
    count = split(targets, names, " ")
    for (i = 1; i <= count; i++)
        named[names[i]] = 1
    done = 0    # named targets built
    shown = 0
}
/^\[ *[0-9]+%\]/ {
    p = substr($0, 2, index($0, "%") - 2) + 0
    if (match($0, /\] Built target /) && (substr($0, RSTART + RLENGTH) in named)) {
        done++
        p = 0
    }
    whole = int((done * 100 + p) / count)
    if (whole > shown)
        shown = whole
    printf "\rBuilding Halvex ... %3d%%", shown
    fflush()
}
END { printf "\r\033[K" }
