#!/usr/bin/env bash
# Installs what is missing, builds Halvex out of tree in build/, and runs every test with CTest.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/ensure-packages.sh
halvex_ensure_packages "${HALVEX_BUILD_PACKAGES[@]}"

preset=${HALVEX_PRESET:-release}
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
QT_QPA_PLATFORM=offscreen ctest --preset "$preset" -j "$jobs" "$@"
