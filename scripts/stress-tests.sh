#!/usr/bin/env bash
# Runs the built test suite ROUNDS times (default 3) on a machine whose every
# core is kept busy by one spinning process per core, each round pinned to
# two cores; prints each round's failures and a summary table.
#
#   bash scripts/stress-tests.sh [ROUNDS] [ctest arguments...]
#
# ORVEX_STRESS_CLONE=1  each round is CI's own: .ci/run in a fresh clone of the checkout's committed
#                   HEAD, in a folder whose name holds blanks, brackets and a letter beyond ASCII
#                   (install, build and every test; a passing round's clone is removed). ctest
#                   arguments, ORVEX_STRESS_PARALLEL and ORVEX_STRESS_TIMEOUT are then .ci/run's own.
# ORVEX_BUILD_DIR  the build folder (default build/ of the repository)
# ORVEX_STRESS_CPUS  the cores a round runs on (default 0,1; empty: no pinning)
# ORVEX_STRESS_PARALLEL  ctest's --parallel inside a round (default 2)
# ORVEX_STRESS_LOAD  spinning processes (default: one per core, 0: none)
# ORVEX_STRESS_LOAD_CPUS  the cores the spinning processes run on (default: any)
# ORVEX_STRESS_TIMEOUT  ctest's --timeout per test in seconds (default 900)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ORVEX_BUILD_DIR:-$root/build}"
rounds="${1:-3}"
[[ $# -gt 0 ]] && shift
if ! [[ "$rounds" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 [ROUNDS] [ctest arguments...]" >&2
    exit 2
fi
cpus="${ORVEX_STRESS_CPUS-0,1}"
parallel="${ORVEX_STRESS_PARALLEL:-2}"
load="${ORVEX_STRESS_LOAD:-$(nproc --all)}"
timeout="${ORVEX_STRESS_TIMEOUT:-900}"
load_cpus="${ORVEX_STRESS_LOAD_CPUS:-}"
clone="${ORVEX_STRESS_CLONE:-0}"
if [[ "$clone" != 0 && "$clone" != 1 ]]; then
    echo "ORVEX_STRESS_CLONE is 0 or 1, not '$clone'" >&2
    exit 2
fi
if [[ "$clone" == 1 && $# -gt 0 ]]; then
    echo "a clean-clone round runs .ci/run as it is: no ctest arguments" >&2
    exit 2
fi
if [[ "$clone" == 0 && ! -f "$build/CTestTestfile.cmake" ]]; then
    echo "no built tests in $build (run scripts/build.sh first)" >&2
    exit 2
fi

if [[ -n "$cpus$load_cpus" ]] && ! command -v taskset > /dev/null; then
    echo "taskset is missing (util-linux)" >&2
    exit 2
fi
pin=()
[[ -n "$cpus" ]] && pin=(taskset -c "$cpus")
load_pin=()
[[ -n "$load_cpus" ]] && load_pin=(taskset -c "$load_cpus")

spinners=()
sampler=""
stop_load() {
    [[ -n "$sampler" ]] && kill "$sampler" 2> /dev/null || true
    for pid in "${spinners[@]}"; do
        kill "$pid" 2> /dev/null || true
    done
    for pid in "${spinners[@]}"; do
        wait "$pid" 2> /dev/null || true
    done
    spinners=()
}
trap stop_load EXIT
trap 'exit 130' INT TERM HUP

for ((i = 0; i < load; ++i)); do
    "${load_pin[@]}" bash -c 'while :; do :; done' &
    spinners+=("$!")
done

logs="$(mktemp -d "${TMPDIR:-/tmp}/orvex-stress.XXXXXX")"
declare -a summary
status=0
if [[ "$clone" == 0 ]]; then
    . "$root/scripts/cmake-folders.sh"
    orvex_cmake_folders "$root" "$build"
    cd "$cmake_build"
fi
for ((round = 1; round <= rounds; ++round)); do
    log="$logs/round-$round.log"
    started=$(date +%s)
    # The machine's one-minute load, every five seconds of the round.
    loads="$logs/round-$round.loads"
    (while :; do cut -d' ' -f1 /proc/loadavg; sleep 5; done) > "$loads" &
    sampler=$!
    set +e
    if [[ "$clone" == 1 ]]; then
        checkout="$logs/round $round [ü] (c++ dev)"
        echo "== round $round of $rounds: ${load} spinning, cores ${cpus:-all}, .ci/run in $checkout"
        git clone -q "$root" "$checkout" > "$log" 2>&1 &&
            (cd "$checkout" && env -u ORVEX_BUILD_DIR -u ORVEX_BUILD_TARGETS -u ORVEX_JOBS \
                "${pin[@]}" bash .ci/run) >> "$log" 2>&1
        rc=$?
        [[ $rc -eq 0 ]] && rm -rf "$checkout"
    else
        echo "== round $round of $rounds: ${load} spinning, cores ${cpus:-all}, --parallel $parallel"
        "${pin[@]}" ctest --output-on-failure --parallel "$parallel" --timeout "$timeout" "$@" > "$log" 2>&1
        rc=$?
    fi
    set -e
    seconds=$(($(date +%s) - started))
    kill "$sampler" 2> /dev/null || true
    wait "$sampler" 2> /dev/null || true
    sampler=""
    total=$(sed -n 's/.*tests passed, [0-9]* tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -1)
    failed=$(sed -n '/The following tests FAILED:/,$p' "$log" | grep -E '^[[:space:]]+[0-9]+ - ' || true)
    count=$(printf '%s' "$failed" | grep -c . || true)
    if [[ $rc -ne 0 ]]; then
        status=1
        [[ -z "$failed" ]] && failed="  (ctest ended with $rc; see $log)"
    fi
    if [[ -n "$failed" ]]; then
        echo "failures of round $round:"
        echo "$failed"
    else
        echo "round $round: no failure"
    fi
    load_average=$(awk '{ sum += $1 } END { if (NR > 0) printf "%.1f", sum / NR; else print "?" }' "$loads")
    summary+=("$(printf '%5d  %6s  %6s  %7ss  %6s' "$round" "${total:-?}" "$count" "$seconds" "$load_average")")
done

echo
echo "round   tests  failed     time    load"
printf '%s\n' "${summary[@]}"
echo "logs: $logs"
exit "$status"
