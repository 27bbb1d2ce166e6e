#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs every test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
build="${ORVEX_BUILD_DIR:-$root/build}"
cd "$build"
# One test more than the cores: the idle tests mostly sleep through their measuring windows, so
# another test can use the core meanwhile.
ctest --output-on-failure --parallel "$(( $(nproc) + 1 ))" --timeout 900
