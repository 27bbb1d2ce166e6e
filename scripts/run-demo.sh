#!/usr/bin/env bash
# Installs the dependencies, builds the instrument and renders a demo to demo.wav.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
build="${ORVEX_BUILD_DIR:-$root/build}"
"$build/tools/orvexrender/orvexrender" --engine "$build/lib/libOrvexProcessor.so" --out "$root/demo.wav"
