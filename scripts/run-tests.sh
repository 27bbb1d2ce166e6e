#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs every test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
. "$root/scripts/cmake-folders.sh"
orvex_cmake_folders "$root" "${ORVEX_BUILD_DIR:-$root/build}"
cd "$cmake_build"
# Two tests more than the cores: the idle tests sleep through their measuring windows and the GUI
# journeys and host tests wait for their X servers and hosts, so other tests can use the cores meanwhile
# (with one more only, two cores stood a fifth idle after the fuzz build).
ctest --output-on-failure --parallel "$(( $(nproc) + 2 ))" --timeout 900
