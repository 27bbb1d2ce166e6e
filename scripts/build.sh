#!/usr/bin/env bash
# Configures and builds the project into ./build (Release, Ninja).
# Extra arguments go to the CMake configure step (e.g. -DORVEX_SANITIZE=address).
# ORVEX_BUILD_TARGETS (blank-separated) builds those targets only, instead of everything.
# ORVEX_JOBS sets the number of parallel compile jobs (default: the number of cores).
# ORVEX_BUILD_DIR sets the build folder (default: build/ of the checkout).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$root/scripts/cmake-folders.sh"
orvex_cmake_folders "$root" "${ORVEX_BUILD_DIR:-$root/build}"
jobs="${ORVEX_JOBS:-$(nproc)}"
cmake -S "$cmake_source" -B "$cmake_build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
targets=()
for target in ${ORVEX_BUILD_TARGETS:-}; do targets+=(--target "$target"); done
cmake --build "$cmake_build" --parallel "$jobs" "${targets[@]}"
