#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Halvex out of tree in build/, and runs every test with CTest: in the
# plain build, under the sanitizers, and the parsers under the fuzzer. It ends with one line that says
# whether everything passed or what failed where, after the tests that skipped and why.
#
# ./test.sh --windows builds the Windows program instead and runs its tests under Wine (see
# scripts/test-windows.sh); Qt for Windows comes from the archive that HALVEX_MINGW_QT names, or is built
# once and kept outside the tree (scripts/qt-mingw.sh).
set -euo pipefail
cd "$(dirname "$0")"
. scripts/test-summary.sh
. scripts/ensure-packages.sh

if [ "${1:-}" = --windows ]; then
    shift
    . scripts/test-windows.sh
    trap 'status=$?; halvex_windows_cleanup; halvex_verdict $status' EXIT
    halvex_test_windows "$@"
    exit 0
fi
trap 'halvex_verdict $?' EXIT

preset=${HALVEX_PRESET:-release}
halvex_begin "$preset" "installing the packages"
halvex_ensure_packages "${HALVEX_BUILD_PACKAGES[@]}" "${HALVEX_TEST_PACKAGES[@]}"

jobs=$(nproc 2>/dev/null || echo 2)
halvex_begin "$preset" "the build"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
halvex_begin "$preset" "the tests"
halvex_ctest "build/$preset" --preset "$preset" -j "$jobs" "$@"
halvex_stage_passed

# The whole suite once more under the address and undefined-behaviour sanitizers (the long soak run is
# left to the plain build, whose timing it measures).
if [ "${HALVEX_ASAN:-1}" != 0 ] && [ "$preset" != asan ]; then
    halvex_begin asan "the build"
    cmake --preset asan >/dev/null
    cmake --build --preset asan -j "$jobs"
    halvex_begin asan "the tests"
    halvex_ctest build/asan --preset asan -j "$jobs" -LE soak "$@"
    halvex_stage_passed
fi

# The parsers of outside input under libFuzzer, a few seconds each, when clang is on the machine.
if command -v clang++ >/dev/null 2>&1 && [ "${HALVEX_FUZZ_SECONDS:-5}" != 0 ]; then
    halvex_begin fuzz "the build"
    cmake --preset fuzz >/dev/null
    cmake --build --preset fuzz -j "$jobs"
    for corpus in fuzz/corpus/*/; do
        name=$(basename "$corpus")
        target="build/fuzz/bin/fuzz_$name"
        [ -x "$target" ] || continue
        halvex_begin fuzz "fuzz_$name"
        scratch=$(mktemp -d)
        echo "fuzzing $name for ${HALVEX_FUZZ_SECONDS:-5} s"
        if ! "$target" -max_total_time="${HALVEX_FUZZ_SECONDS:-5}" -print_final_stats=0 "$scratch" "$corpus" \
            >"$scratch.log" 2>&1; then
            tail -n 40 "$scratch.log"
            rm -rf "$scratch" "$scratch.log"
            exit 1
        fi
        rm -rf "$scratch" "$scratch.log"
        halvex_passed=$((halvex_passed + 1))
    done
    halvex_stage_passed
fi
