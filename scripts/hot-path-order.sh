#!/usr/bin/env bash
# Writes the link order files that pack the functions a block runs into a few pages of code:
# processor/hot-path.order (the engine library) and plugin/hot-path.order (the plug-in module).
# An instance on a silent track runs some 130 functions per block, after a sleep in which the core
# lost its caches: spread over the libraries they cost a cache line and a page walk each.
# Usage: scripts/hot-path-order.sh [build-dir]   (needs orvexhost_benchmarks and processor_benchmarks)
# Functions are listed in two groups, each sorted by name (so a new profile changes few lines): those
# of a silent block as a host loads the plug-in, then those only a block with eight held notes runs
# (the engine alone). Names that no longer exist are skipped by
# the linker; the test hot_path_order tells when the files have gone stale.
set -euo pipefail
build="${1:-build}"
root="$(cd "$(dirname "$0")/.." && pwd)"
host="$build/tools/orvexhost/orvexhost_benchmarks"
engine="$build/processor/processor_benchmarks"
for program in "$host" "$engine"; do
    [[ -x "$program" ]] || { echo "no $program: build it first" >&2; exit 1; }
done
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

profile() {
    valgrind --tool=callgrind --demangle=no --callgrind-out-file="$1" --collect-atstart=no \
        --toggle-collect='*RenderMeasured*' "${@:2}" >/dev/null 2>&1
}
profile "$out/silence" "$host" --benchmark_filter='^HostLoadedSilence'
profile "$out/notes" "$engine" --benchmark_filter='^VoiceCostVoicesFollowNotes/DefaultPreset/notes:8/'

# The functions with cost in each profile, in the order the profile names them, per object file:
# lines "object<TAB>symbol".
list_functions() {
    awk '
        /^c?ob=\(/ {
            id = $0; sub(/^c?ob=\(/, "", id); name = id; sub(/\).*/, "", id); sub(/^[0-9]+\) ?/, "", name)
            if (name != "") objects[id] = name
            if ($0 ~ /^ob=/) object = objects[id]
            next
        }
        /^c?fn=\(/ {
            id = $0; sub(/^c?fn=\(/, "", id); name = id; sub(/\).*/, "", id); sub(/^[0-9]+\) ?/, "", name)
            if (name != "") functions[id] = name
            if ($0 ~ /^fn=/) { key = object "\t" functions[id]; if (!(key in seen)) { seen[key] = 1; print key } }
        }' "$@"
}
list_functions "$out/silence" | LC_ALL=C sort -u >"$out/all"
list_functions "$out/notes" | LC_ALL=C sort -u >"$out/notes-only"
awk 'NR == FNR { seen[$0] = 1; next } !($0 in seen)' "$out/all" "$out/notes-only" >>"$out/all"

# The listed functions the built library defines, into an order file.
write_order() {
    local pattern="$1" library="$2" file="$3"
    nm --defined-only "$library" | awk '{ print $NF }' | sort -u >"$out/defined"
    {
        echo "# Written by scripts/hot-path-order.sh: the functions a block runs, packed together at link time."
        awk -F'\t' -v p="$pattern" '$1 ~ p && !seen[$2]++ { print $2 }' "$out/all" |
            awk 'NR == FNR { defined[$1] = 1; next } ($1 in defined)' "$out/defined" -
    } >"$file"
    echo "$file: $(($(wc -l <"$file") - 1)) functions"
}
write_order 'libOrvexProcessor[.]engine|processor_benchmarks' "$build/lib/libOrvexProcessor.engine" \
    "$root/processor/hot-path.order"
write_order 'Orvex V3[.]so' "$build/Orvex V3.vst3/Contents/x86_64-linux/Orvex V3.so" "$root/plugin/hot-path.order"
