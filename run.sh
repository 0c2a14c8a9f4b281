#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Halvex, and starts it on a simulated bank of 8 generators in ./run/.
# When Halvex ends, the simulated bank is stopped.
set -euo pipefail
cd "$(dirname "$0")"
top=$PWD
. scripts/ensure-packages.sh
halvex_ensure_packages "${HALVEX_BUILD_PACKAGES[@]}"

preset=${HALVEX_PRESET:-release}
bin="$top/build/$preset"
# The build shows one progress line; its whole output goes to build/<preset>/build.log, shown at its end
# when the build fails.
mkdir -p "$bin"
log="$bin/build.log"
if ! cmake --preset "$preset" >"$log" 2>&1; then
    cat "$log" >&2
    exit 1
fi
set +e
cmake --build --preset "$preset" -j "$(nproc 2>/dev/null || echo 2)" --target halvex halvex-gensim 2>&1 |
    tee -a "$log" |
    awk -v targets="halvex halvex-gensim" -f scripts/build-progress.awk
built=${PIPESTATUS[0]}
set -e
if [ "$built" -ne 0 ]; then
    echo "The build failed; the end of $log:" >&2
    tail -n 40 "$log" >&2
    exit 1
fi

# A login session gives every user a private runtime folder; a shell without one (root over ssh, a
# container) gets one of its own here, made as the session would make it, so Qt does not warn about it.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR="${TMPDIR:-/tmp}/runtime-$(id -u)"
    mkdir -p "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
fi

# The working directory holds the operator's files; the sample catalogue and the language files are put
# there only when it holds none.
workdir="$top/run"
. scripts/run-folder.sh
halvex_prepare_run_folder "$workdir" share/halvex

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

# On the simulated bank the e-mail reports go into run/mail/, one file a message, through a stand-in for
# the mail program first on the PATH; nothing is sent.
mkdir -p "$workdir/bin" "$workdir/mail"
ln -sf "$top/scripts/demo-sendmail" "$workdir/bin/sendmail"
export PATH="$workdir/bin:$PATH"
export HALVEX_DEMO_MAIL="$workdir/mail"

cd "$workdir"
"$bin/bin/halvex" || status=$?
exit "${status:-0}"
