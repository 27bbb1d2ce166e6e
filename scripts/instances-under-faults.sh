#!/usr/bin/env bash
# Several plug-in instances on one data folder for a while, a share of the data folder's calls
# failing with EIO or ENOSPC in each, then the next start: prints each run's figures (what was
# answered done, what is lost, rows without their file or under another bank) and fails when a
# run lost anything. Beside it, on a data folder of its own, as many instances copy and rename
# presets of one bank: its figures give each instance's copies and renames done, and a run where an
# instance did none fails (it measured nothing).
#
#   bash scripts/instances-under-faults.sh [RUNS]      (default 5)
#
# ORVEX_INSTANCES (default 4), ORVEX_INSTANCE_SECONDS (default 60), ORVEX_INSTANCE_FAULT_PERCENT
# (default 2; 0 runs without faults), ORVEX_INSTANCE_FAULT_KIND (eio, enospc or both; default both),
# ORVEX_BUILD_DIR (default build/ of the repository).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ORVEX_BUILD_DIR:-$root/build}"
runs="${1:-5}"
if ! [[ "$runs" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 [RUNS]" >&2
    exit 2
fi
program="$build/tools/orvexhost/orvexhost_data_folder_tests"
copies="$build/juceondrellib/juceondrellib_database_tests"
for needed in "$program" "$copies"; do
    if [[ ! -x "$needed" ]]; then
        echo "no $needed (run scripts/build.sh first)" >&2
        exit 2
    fi
done
export ORVEX_INSTANCES="${ORVEX_INSTANCES:-4}"
export ORVEX_INSTANCE_SECONDS="${ORVEX_INSTANCE_SECONDS:-60}"
export ORVEX_INSTANCE_FAULT_PERCENT="${ORVEX_INSTANCE_FAULT_PERCENT:-2}"
kind="${ORVEX_INSTANCE_FAULT_KIND:-both}"
case "$kind" in
    eio | enospc | both) ;;
    *) echo "ORVEX_INSTANCE_FAULT_KIND is eio, enospc or both" >&2; exit 2 ;;
esac
status=0
for ((run = 1; run <= runs; ++run)); do
    log="$(mktemp "${TMPDIR:-/tmp}/orvex-instances.XXXXXX")"
    copyLog="$log.copies"
    # The test programs find their helpers relative to the build folder.
    (cd "$build" && ORVEX_INSTANCE_FAULT_KIND="$kind" \
        "$copies" --gtest_filter="PresetOperationFaults.SeveralInstances*" > "$copyLog" 2>&1) &
    copier=$!
    if (cd "$build" && "$program" --gtest_filter="*ManyInstances.*/$kind" > "$log" 2>&1); then
        result=PASS
    else
        result=FAIL
        status=1
    fi
    copyResult=PASS
    wait "$copier" || copyResult=FAIL
    copyFigures="$(grep -m1 '^figures: ' "$copyLog" | cut -c10- || true)"
    # "…per instance 312/138, 0/0": an instance that copied and renamed nothing measured nothing.
    if [[ -z "$copyFigures" || "$copyFigures" =~ (instance|,)\ 0/0(,|$) ]]; then
        copyResult=FAIL
    fi
    [[ "$copyResult" == PASS ]] || status=1
    echo "run $run: $result: $(grep -m1 '^figures: ' "$log" | cut -c10-)"
    echo "  copies and renames: $copyResult: $copyFigures"
    # The kinds of answer that were not done, most frequent first.
    grep '^kind: ' "$log" | cut -c7- | sort -rn | head -12 | sed 's/^/    /' || true
    if [[ "$result" == FAIL ]] || grep -q '^hang: ' "$log"; then
        grep -E '^  (lost|row|answer): ' "$log" | head -20 || true
        echo "  (log: $log)"
    else
        rm -f "$log"
    fi
    if [[ "$copyResult" == FAIL ]]; then
        grep -A2 'Failure' "$copyLog" | head -20 || true
        echo "  (log: $copyLog)"
    else
        rm -f "$copyLog"
    fi
done
exit "$status"
