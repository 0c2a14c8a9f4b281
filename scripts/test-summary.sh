# SPDX-License-Identifier: GPL-3.0-or-later
# The verdict of test.sh: it ends with one line, "test.sh: all N tests passed (release, asan, fuzz)" or
# "test.sh: FAILED in STAGE: WHAT", whichever way it ends, after a list of the tests that skipped and why.
# Sourced by test.sh, which names each stage and step as it goes; a test runs it on results of its own.

halvex_stage=        # the stage running now: the preset's name, asan or fuzz
halvex_step=         # what the stage is doing now, named when it fails
halvex_stages=()     # the stages that passed
halvex_passed=0      # tests passed, all stages together
halvex_failed=()     # the tests that failed in the stage that ended the run
halvex_skipped=()    # "STAGE: NAME: REASON"

# halvex_begin STAGE STEP: from now on a failure is one of STAGE, while doing STEP.
halvex_begin() {
    halvex_stage=$1
    halvex_step=$2
}

# halvex_stage_passed: the stage running now is over and passed.
halvex_stage_passed() {
    halvex_stages+=("$halvex_stage")
}

# halvex_count_results JUNIT: adds the results of one CTest run (ctest --output-junit JUNIT).
halvex_count_results() {
    local kind rest
    while read -r kind rest; do
        case $kind in
            passed) halvex_passed=$((halvex_passed + 1)) ;;
            failed) halvex_failed+=("$rest") ;;
            skipped) halvex_skipped+=("$halvex_stage: $rest") ;;
        esac
    done < <(python3 "$(dirname "${BASH_SOURCE[0]}")/ctest-results.py" "$1")
}

# halvex_ctest BUILD_DIR CTEST_ARGUMENTS...: runs CTest and counts its results; fails when a test failed.
halvex_ctest() {
    local junit status=0
    mkdir -p "$1/Testing" && junit="$(cd "$1/Testing" && pwd)/halvex-results.xml" && rm -f "$junit"
    shift
    # A skipped test's reason is near the end of its output, which CTest cuts at 1 kB otherwise.
    QT_QPA_PLATFORM=offscreen ctest "$@" --output-junit "$junit" --test-output-size-passed 65536 ||
        status=$?
    [ -f "$junit" ] && halvex_count_results "$junit"
    return "$status"
}

# halvex_verdict STATUS: the skipped tests and the last line; STATUS is the exit status of test.sh.
halvex_verdict() {
    local status=$1 line stages failed
    if [ ${#halvex_skipped[@]} -gt 0 ]; then
        echo "Skipped:"
        for line in "${halvex_skipped[@]}"; do
            echo "  $line"
        done
    fi
    if [ "$status" -eq 0 ]; then
        stages=$(IFS=,; echo "${halvex_stages[*]}")
        line="test.sh: all $halvex_passed tests passed (${stages//,/, })"
        [ ${#halvex_skipped[@]} -eq 0 ] || line+="; ${#halvex_skipped[@]} skipped, listed above"
        echo "$line"
    elif [ ${#halvex_failed[@]} -gt 0 ]; then
        failed=$(IFS=,; echo "${halvex_failed[*]}")
        echo "test.sh: FAILED in $halvex_stage: ${failed//,/, }"
    elif [ "$status" -ge 128 ]; then
        echo "test.sh: FAILED in $halvex_stage: $halvex_step, interrupted"
    else
        echo "test.sh: FAILED in $halvex_stage: $halvex_step"
    fi
}
