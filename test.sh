#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Halvex out of tree in build/, and runs every test with CTest.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/ensure-packages.sh
halvex_ensure_packages "${HALVEX_BUILD_PACKAGES[@]}" "${HALVEX_TEST_PACKAGES[@]}"

preset=${HALVEX_PRESET:-release}
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
QT_QPA_PLATFORM=offscreen ctest --preset "$preset" -j "$jobs" "$@"

# The whole suite once more under the address and undefined-behaviour sanitizers (the long soak run is
# left to the plain build, whose timing it measures).
if [ "${HALVEX_ASAN:-1}" != 0 ] && [ "$preset" != asan ]; then
    cmake --preset asan >/dev/null
    cmake --build --preset asan -j "$jobs"
    QT_QPA_PLATFORM=offscreen ctest --preset asan -j "$jobs" -LE soak "$@"
fi

# The parsers of outside input under libFuzzer, a few seconds each, when clang is on the machine.
if command -v clang++ >/dev/null 2>&1 && [ "${HALVEX_FUZZ_SECONDS:-5}" != 0 ]; then
    cmake --preset fuzz >/dev/null
    cmake --build --preset fuzz -j "$jobs"
    for corpus in fuzz/corpus/*/; do
        name=$(basename "$corpus")
        target="build/fuzz/bin/fuzz_$name"
        [ -x "$target" ] || continue
        scratch=$(mktemp -d)
        echo "fuzzing $name for ${HALVEX_FUZZ_SECONDS:-5} s"
        "$target" -max_total_time="${HALVEX_FUZZ_SECONDS:-5}" -print_final_stats=0 "$scratch" "$corpus" \
            >"$scratch.log" 2>&1 || { tail -n 40 "$scratch.log"; rm -rf "$scratch" "$scratch.log"; exit 1; }
        rm -rf "$scratch" "$scratch.log"
    done
fi
