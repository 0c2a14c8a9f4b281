#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# ./run.sh's progress line, fed the output of a fresh build of its two targets as make printed it with
# parallel jobs (a "[  0%]" after a "[  2%]" of the same target): it never falls, never passes 100 %,
# stands at half when the first target is built and ends at 100 %.
set -u
source_dir=$1
build=$source_dir/tests/scripts/data/fresh-build.txt
shown=$(awk -v targets="halvex halvex-gensim" -f "$source_dir/scripts/build-progress.awk" "$build" |
        tr '\r' '\n' | sed -n 's/^Building Halvex \.\.\. *\([0-9]*\)%$/\1/p')
halfway=$(grep -n '^\[100%\] Built target halvex$' "$build" | cut -d: -f1)
echo "$shown" | awk -v halfway="$halfway" '
    { if ($1 > 100) { print "line " NR ": " $1 " % is past 100 %"; bad = 1 }
      if ($1 < last) { print "line " NR ": " $1 " % after " last " %"; bad = 1 }
      if (NR == halfway && $1 != 50) { print "the first target built shows " $1 " %, not 50 %"; bad = 1 }
      last = $1 }
    END { if (NR == 0) { print "no progress shown"; bad = 1 }
          else if (last != 100) { print "the build ends at " last " %"; bad = 1 }
          exit bad }'
