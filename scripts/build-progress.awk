# SPDX-License-Identifier: GPL-3.0-or-later
# Turns the output of `cmake --build --target A B ...` (Makefiles) into one progress line for the whole
# build, on the terminal. Set `targets` to the targets named on the command line, in any order:
#     cmake --build ... --target halvex halvex-gensim | awk -v targets="halvex halvex-gensim" -f build-progress.awk
#
# make builds the named targets one after the other, each counting its own steps (its dependencies
# included) from 0 to 100 %, and the lines of parallel jobs reach the output out of order: a "[  2%]" may
# follow a "[  5%]" of the same target. So a falling number is not taken as the next target; a target is
# over when make says "Built target NAME" for one of the named targets. The line never goes back and
# never passes 100 %.
BEGIN {
    count = split(targets, names, " ")
    for (i = 1; i <= count; i++)
        named[names[i]] = 1
    if (count < 1)
        count = 1
    done = 0    # named targets built
    best = 0    # the highest percentage seen of the target being built
    shown = 0
}
/^\[ *[0-9]+%\]/ {
    p = substr($0, 2, index($0, "%") - 2) + 0
    if (p > best)
        best = p
    if ($2 == "Built" && $3 == "target" && NF == 4 && ($4 in named) && !($4 in built)) {
        built[$4] = 1
        done++
        best = 0
    }
    whole = done < count ? int((done * 100 + (best > 100 ? 100 : best)) / count) : 100
    if (whole > shown)
        shown = whole
    printf "\rBuilding Halvex ... %3d%%", shown
    fflush()
}
END { printf "\r\033[K" }
