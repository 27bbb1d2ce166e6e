#!/usr/bin/env bash
# Where a silent instance-block's cache misses come from: runs HostLoadedSilenceThirtyTwo (32
# instances, each given its silent block of 512 frames in turn, as a DAW's tracks are) under
# callgrind with a cache model of this machine's core (32 KB L1 code and data, 512 KB L2 as the last
# level; what misses there comes from the shared L3 or memory), counting inside RenderMeasuredTracks
# only, and prints per instance-block: instructions, L1 misses and lines fetched from beyond L2, by
# loaded object (engine, plug-in module, libc, host), then the functions and source lines with the
# most misses. Source lines need a build with debug information (e.g. a build folder configured with
# -DCMAKE_CXX_FLAGS=-g -DCMAKE_C_FLAGS=-g; g++ makes the same code).
# Usage: scripts/silence-footprint.sh [build-dir] [profile-to-keep]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-build}"
bench="$build/tools/orvexhost/orvexhost_benchmarks"
[[ -x "$bench" ]] || { echo "no $bench: build orvexhost_benchmarks first" >&2; exit 1; }
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
profile="${2:-$out/callgrind.tracks}"
iterations=3
mkdir -p "$out/home"
HOME="$out/home" XDG_CONFIG_HOME="$out/home/.config" XDG_DATA_HOME="$out/home/.local/share" \
    valgrind --tool=callgrind --callgrind-out-file="$profile" --collect-atstart=no \
    --toggle-collect='*RenderMeasuredTracks*' --dump-instr=yes --cache-sim=yes \
    --I1=32768,8,64 --D1=32768,8,64 --LL=524288,8,64 \
    "$bench" --benchmark_filter='^HostLoadedSilenceThirtyTwo/' >/dev/null 2>"$out/valgrind.log" ||
    { cat "$out/valgrind.log" >&2; exit 1; }
# 86 blocks of 512 frames per iteration, for each of the 32 instances.
blocks=$((iterations * (44100 / 512) * 32))
echo "HostLoadedSilenceThirtyTwo: $blocks instance-blocks (32 instances, blocks of 512); L1 32 KB, last level 512 KB"
python3 "$root/scripts/silence-footprint.py" "$profile" "$blocks" "$root"
