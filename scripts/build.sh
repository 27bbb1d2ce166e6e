#!/usr/bin/env bash
# Configures and builds the project into ./build (Release, Ninja).
# Extra arguments go to the CMake configure step (e.g. -DORVEX_SANITIZE=address).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ORVEX_BUILD_DIR:-$root/build}"
jobs="$(nproc)"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build "$build" --parallel "$jobs"
