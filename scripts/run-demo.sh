#!/usr/bin/env bash
# Installs the dependencies, builds the instrument and plays a short melody through the
# plug-in bundle, loaded by the test host as a host loads it, into demo.wav (peak and RMS printed).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
# Only the bundle, the engine, the Shared folder's library and the test host: no test programs.
ORVEX_BUILD_TARGETS=orvex_demo bash "$root/scripts/build.sh"
. "$root/scripts/cmake-folders.sh"
orvex_cmake_folders "$root" "${ORVEX_BUILD_DIR:-$root/build}"
"$cmake_build/tools/orvexhost/orvexhost" render "$cmake_build/Orvex V3.vst3" --out "$cmake_source/demo.wav" \
    --rate 48000 --block 512 --notes 60,64,67,72,67,64,60 --seconds 3
