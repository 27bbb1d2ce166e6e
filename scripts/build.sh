#!/usr/bin/env bash
# Configures and builds the project into ./build (Release, Ninja).
# Extra arguments go to the CMake configure step (e.g. -DORVEX_SANITIZE=address).
# ORVEX_BUILD_TARGETS (blank-separated) builds those targets only, instead of everything.
# ORVEX_JOBS sets the number of parallel compile jobs (default: the number of cores).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ORVEX_BUILD_DIR:-$root/build}"
jobs="${ORVEX_JOBS:-$(nproc)}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
targets=()
for target in ${ORVEX_BUILD_TARGETS:-}; do targets+=(--target "$target"); done
cmake --build "$build" --parallel "$jobs" "${targets[@]}"
