#!/usr/bin/env bash
# Measures what a cold build of every target (the test command's build) costs:
# a fresh build folder, no compiler cache, each compile step timed by /usr/bin/time.
# Prints the compiler CPU summed over all compile steps, the wall time, the number of
# steps, the largest memory of one step and the ten most expensive steps.
#   bash scripts/build-cost.sh [build-folder]     (default: a temporary folder, removed after)
# ORVEX_BUILD_COST_JOBS sets the parallel jobs (default: nproc); extra CMake arguments
# can be given in ORVEX_BUILD_COST_CMAKE_ARGS; ORVEX_BUILD_COST_TARGETS (blank-separated) builds those
# targets (and what they need) only.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${ORVEX_BUILD_COST_JOBS:-$(nproc)}"
if [ $# -gt 0 ]; then
  build="$1"
  keep=1
else
  build="$(mktemp -d /tmp/orvex-build-cost.XXXXXX)"
  keep=0
fi
if [ -e "$build/CMakeCache.txt" ]; then
  echo "build-cost: $build already holds a build; give an empty folder" >&2
  exit 2
fi
if [ ! -x /usr/bin/time ]; then
  echo "build-cost: /usr/bin/time is missing (Debian package 'time')" >&2
  exit 2
fi
. "$root/scripts/cmake-folders.sh"
orvex_cmake_folders "$root" "$build"
log="$build/compile-steps.log"
: > "$log"

# The compiler launcher: the build's compiler-cache slot runs this wrapper instead, so
# nothing is cached and every compile step appends "user sys maxrss-kB output" to the log.
wrapper="$cmake_build/measure-compile.sh"
cat > "$wrapper" <<'WRAP'
#!/usr/bin/env bash
out="?"
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  if [ "${args[$i]}" = "-o" ]; then out="${args[$((i + 1))]}"; fi
done
exec /usr/bin/time -f "%U %S %M ${out// /_}" -a -o "$ORVEX_BUILD_COST_LOG" "$@"
WRAP
chmod +x "$wrapper"

export ORVEX_BUILD_COST_LOG="$log"
export CCACHE_DISABLE=1
start=$(date +%s.%N)
# shellcheck disable=SC2086
cmake -S "$cmake_source" -B "$cmake_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  "-DCCACHE_PROGRAM=$wrapper" ${ORVEX_BUILD_COST_CMAKE_ARGS:-} > "$build/configure.log"
targets=()
for target in ${ORVEX_BUILD_COST_TARGETS:-}; do targets+=(--target "$target"); done
cmake --build "$cmake_build" --parallel "$jobs" "${targets[@]}" > "$build/build.log" 2>&1 || {
  tail -50 "$build/build.log" >&2
  echo "build-cost: the build failed ($build/build.log)" >&2
  exit 1
}
end=$(date +%s.%N)

awk -v start="$start" -v end="$end" -v jobs="$jobs" '
  NF >= 4 && $1 ~ /^[0-9.]+$/ {
    cpu = $1 + $2; total += cpu; steps++
    if ($3 > peak) { peak = $3; peakname = $4 }
    print cpu, $3, $4 > "/dev/stderr"
  }
  END {
    wall = end - start
    printf "compile steps:          %d\n", steps
    printf "compiler CPU (sum):     %.0f s (%.1f min)\n", total, total / 60
    printf "wall time (configure + build, %d jobs): %.0f s (%.1f min)\n", jobs, wall, wall / 60
    printf "largest compile memory: %.0f MB (%s)\n", peak / 1024, peakname
  }' "$log" 2> "$build/steps-by-cost.txt"
echo "ten most expensive compile steps (CPU s, memory MB, output):"
sort -rn "$build/steps-by-cost.txt" | awk "NR <= 10" | awk '{ printf "  %7.1f %6.0f  %s\n", $1, $2 / 1024, $3 }'
if [ "$keep" = 0 ]; then rm -rf "$build"; fi
