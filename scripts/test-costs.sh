#!/usr/bin/env bash
# Prints the costs of cmake/OrvexTesting.cmake's ORVEX_TEST_COSTS (test:seconds, the longest first) from
# the output of a ctest run (a cold run on two cores, four tests at a time, is what the table holds).
#   bash scripts/test-costs.sh ctest-output.log
set -euo pipefail
if [[ $# -ne 1 || ! -f "$1" ]]; then
    echo "usage: $0 ctest-output.log" >&2
    exit 2
fi
sed -nE 's/.*Test +#[0-9]+: ([^ ]+) \.+ *[A-Za-z*]+( \([A-Za-z]+\))? +([0-9.]+) sec.*/\1 \3/p' "$1" |
    sort -k2 -rn | awk '{ printf "%s:%d\n", $1, ($2 < 1 ? 1 : $2 + 0.5) }' | paste -sd' ' | fold -s -w 108
