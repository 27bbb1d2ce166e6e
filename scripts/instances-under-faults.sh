#!/usr/bin/env bash
# Several plug-in instances on one data folder for a while, a share of the data folder's calls
# failing with EIO or ENOSPC in each, then the next start: prints each run's figures (what was
# answered done, what is lost, rows without their file or under another bank) and fails when a
# run lost anything.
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
if [[ ! -x "$program" ]]; then
    echo "no $program (run scripts/build.sh first)" >&2
    exit 2
fi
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
    # The test program finds its helpers relative to the build folder.
    if (cd "$build" && "$program" --gtest_filter="*ManyInstances.*/$kind" > "$log" 2>&1); then
        result=PASS
    else
        result=FAIL
        status=1
    fi
    echo "run $run: $result: $(grep -m1 '^figures: ' "$log" | cut -c10-)"
    # The kinds of answer that were not done, most frequent first.
    grep '^kind: ' "$log" | cut -c7- | sort -rn | head -12 | sed 's/^/    /' || true
    if [[ "$result" == FAIL ]]; then
        grep -E '^  (lost|row|answer): ' "$log" | head -20 || true
        echo "  (log: $log)"
    else
        rm -f "$log"
    fi
done
exit "$status"
