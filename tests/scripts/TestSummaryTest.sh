#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The end of ./test.sh: one verdict line, whichever way it ends, after the skipped tests with their
# reasons. test.sh runs here from a copy of the checkout's scripts, with stand-ins for cmake, ctest and
# the package query that answer from recorded CTest results.
set -u
source_dir=$(cd "$1" && pwd)
data=$source_dir/tests/scripts/data
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}

# What one CTest run's results come to.
results=$(python3 "$source_dir/scripts/ctest-results.py" "$data/ctest-failing.xml")
expected="passed Suite.Passes
failed Suite.Fails
skipped Shell.SkipsByItsCode: the checker is not installed
skipped Suite.SkipsWithAReason: mounting a file system needs <root> & a kernel that allows it
skipped Suite.SkipsSilently: no reason given
failed Suite.TimesOut
failed Suite.IsNotBuilt"
[ "$results" = "$expected" ] || fail "the results read:"$'\n'"$results"

# A checkout with test.sh, its scripts and one fuzz corpus, and the stand-ins first on the PATH.
mkdir -p "$scratch/tree/scripts" "$scratch/tree/fuzz/corpus/CsvLine" "$scratch/tree/build/fuzz/bin" \
         "$scratch/bin"
cp "$source_dir/test.sh" "$scratch/tree/"
cp "$source_dir"/scripts/*.sh "$source_dir"/scripts/*.py "$scratch/tree/scripts/"
cat >"$scratch/bin/dpkg-query" <<'STUB'
#!/bin/sh
echo 'install ok installed'
STUB
cat >"$scratch/bin/cmake" <<'STUB'
#!/bin/sh
# "cmake --preset P" and "cmake --build --preset P ...": fails the build named in FAKE_BUILD_FAILS.
[ "$1" = --build ] && [ "$3" = "${FAKE_BUILD_FAILS:-}" ] && exit 2
exit 0
STUB
cat >"$scratch/bin/ctest" <<'STUB'
#!/bin/sh
# Writes the recorded results FAKE_RESULTS_<preset> where --output-junit asks (a relative path is in the
# build folder, as with CTest), and fails when they hold a failure, as CTest does; FAKE_CTEST_STATUS is
# its status otherwise (130 when Ctrl+C stopped it).
while [ $# -gt 0 ]; do
    case $1 in
        --preset) preset=$2; shift ;;
        --output-junit) junit=$2; shift ;;
    esac
    shift
done
eval "results=\${FAKE_RESULTS_$preset}"
case $junit in /*) ;; *) junit=build/$preset/$junit ;; esac
cp "$results" "$junit"
if grep -q 'status="fail"' "$results"; then exit 8; fi
exit "${FAKE_CTEST_STATUS:-0}"
STUB
cat >"$scratch/tree/build/fuzz/bin/fuzz_CsvLine" <<'STUB'
#!/bin/sh
[ -z "${FAKE_FUZZ_FINDS:-}" ]
STUB
chmod +x "$scratch"/bin/* "$scratch/tree/build/fuzz/bin/fuzz_CsvLine"
printf '#!/bin/sh\n' >"$scratch/bin/clang++"
chmod +x "$scratch/bin/clang++"

# Each case: the stand-ins' settings, test.sh's exit status, the lines that end its output.
while IFS='|' read -r name settings status ending; do
    # The settings of a test.sh that runs this test are not those of the case.
    out=$(env -u HALVEX_ASAN -u HALVEX_PRESET PATH="$scratch/bin:$PATH" HALVEX_FUZZ_SECONDS=1 \
              FAKE_RESULTS_release="$data/ctest-passing.xml" FAKE_RESULTS_asan="$data/ctest-passing.xml" \
              ${settings//DATA/$data} bash "$scratch/tree/test.sh" 2>&1)
    got_status=$?
    [ "$got_status" = "$status" ] || fail "$name: test.sh ended with $got_status, not $status:"$'\n'"$out"
    got_ending=$(printf '%s\n' "$out" | tail -n "$(printf '%b\n' "$ending" | wc -l)")
    [ "$got_ending" = "$(printf '%b' "$ending")" ] || fail "$name: test.sh ended with:"$'\n'"$got_ending"
done <<'CASES'
all pass||0|Skipped:\n  release: Shell.SkipsByItsCode: the checker is not installed\n  release: Suite.SkipsWithAReason: mounting a file system needs <root> & a kernel that allows it\n  release: Suite.SkipsSilently: no reason given\n  asan: Shell.SkipsByItsCode: the checker is not installed\n  asan: Suite.SkipsWithAReason: mounting a file system needs <root> & a kernel that allows it\n  asan: Suite.SkipsSilently: no reason given\ntest.sh: all 3 tests passed (release, asan, fuzz); 6 skipped, listed above
without the sanitizers|HALVEX_ASAN=0|0|test.sh: all 2 tests passed (release, fuzz); 3 skipped, listed above
tests fail under the sanitizers|FAKE_RESULTS_asan=DATA/ctest-failing.xml|8|test.sh: FAILED in asan: Suite.Fails, Suite.TimesOut, Suite.IsNotBuilt
the release build fails|FAKE_BUILD_FAILS=release|2|test.sh: FAILED in release: the build
the sanitizers' build fails|FAKE_BUILD_FAILS=asan|2|test.sh: FAILED in asan: the build
stopped by Ctrl+C|FAKE_CTEST_STATUS=130|130|test.sh: FAILED in release: the tests, interrupted
the fuzzer finds a fault|FAKE_FUZZ_FINDS=1|1|test.sh: FAILED in fuzz: fuzz_CsvLine
CASES
[ "$failures" -eq 0 ]
