#!/usr/bin/env bash
# Installs what is missing, builds Halvex, and starts it on a simulated bank of 8 generators in ./run/.
# When Halvex ends, the simulated bank is stopped.
set -euo pipefail
cd "$(dirname "$0")"
top=$PWD
. scripts/ensure-packages.sh
halvex_ensure_packages "${HALVEX_BUILD_PACKAGES[@]}"

preset=${HALVEX_PRESET:-release}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc 2>/dev/null || echo 2)" --target halvex halvex-gensim
bin="$top/build/$preset"

# The working directory holds the operator's files; a sample catalogue is put there only when none is.
workdir="$top/run"
mkdir -p "$workdir"
shopt -s nocaseglob
have_catalogue=( "$workdir"/frequencies.csv )
shopt -u nocaseglob
if [ ! -e "${have_catalogue[0]}" ] && [ -f share/halvex/Frequencies.csv ]; then
    cp share/halvex/Frequencies.csv "$workdir/Frequencies.csv"
fi
if [ -d share/halvex/Languages ] && [ ! -d "$workdir/Languages" ]; then
    cp -r share/halvex/Languages "$workdir/Languages"
fi

# A bank that was killed cannot take its lines back out of SerialPorts.txt; drop them before starting.
map=$(find "$workdir" -maxdepth 1 -iname serialports.txt | head -n 1)
[ -n "$map" ] && sed -i '/(simulated)/d' "$map"

"$bin/bin/halvex-gensim" --dir "$workdir" --ports 1-8 --log "$workdir/gensim.log" &
bank=$!
trap 'kill "$bank" 2>/dev/null; wait "$bank" 2>/dev/null || true' EXIT
# The bank writes SerialPorts.txt once its terminals are open.
for _ in $(seq 50); do
    grep -qs simulated "$workdir/SerialPorts.txt" && break
    kill -0 "$bank" 2>/dev/null || { echo "the simulated generator bank did not start" >&2; exit 1; }
    sleep 0.1
done

cd "$workdir"
"$bin/bin/halvex" || status=$?
exit "${status:-0}"
