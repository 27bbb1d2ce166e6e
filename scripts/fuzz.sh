#!/usr/bin/env bash
# The libFuzzer targets of the readers of outside input (fuzz/), built with
# clang and run for a bounded time from their seed corpus.
#   fuzz.sh build        builds them (CTest's fuzz_build)
#   fuzz.sh run NAME     runs one target (CTest's fuzz_NAME); a finding fails
#                        and prints its reproducer
#   fuzz.sh              builds, then runs every target side by side
#   ORVEX_FUZZ_SECONDS   time per target (default 20)
#   ORVEX_FUZZ_RUNS      inputs per target instead: with a fixed seed the same
#                        inputs on any machine, however slow; the time then only
#                        bounds a run that hangs (CTest gives each target its count)
#   ORVEX_FUZZ_SEED      libFuzzer's seed; CTest fixes it so that a test run
#                        replays the same inputs (default: a new one each run)
#   ORVEX_FUZZ_BUILD_DIR build folder (default build-fuzz)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ORVEX_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${ORVEX_FUZZ_SECONDS:-20}"
seed="${ORVEX_FUZZ_SEED:-0}"
runs="${ORVEX_FUZZ_RUNS:-}"
targets=(HostState PresetArchive ContentLoader Preferences Expression AudioSample Zip MidiConfig TagPlaylist
         LegacyArchive PresetDatabase Image UserFolderList)

build_targets() {
  if ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz: clang++ not installed, fuzz targets skipped"
    exit 77
  fi
  . "$root/scripts/cmake-folders.sh"
  orvex_cmake_folders "$root" "$build"
  local launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER= -DORVEX_FUZZ_PCH=ON)
  local cached=0
  case "${CCACHE_DISABLE:-}" in ""|0|false|no) cached=1 ;; esac
  if [ "$cached" = 1 ] && command -v ccache >/dev/null 2>&1; then
    # Paths relative to the source root: checkouts in other folders share the cache (the precompiled
    # header, which holds the build folder's paths, would keep them from it).
    # ccache expands $NAME in its settings: a $ of the folder's name through a variable holding "$".
    export CCACHE_BASEDIR="${cmake_source//\$/\$\{ORVEX_CCACHE_DOLLAR\}}" ORVEX_CCACHE_DOLLAR='$' \
           CCACHE_NOHASHDIR=true CCACHE_SLOPPINESS=time_macros
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DORVEX_FUZZ_PCH=OFF)
  fi
  cmake -S "$cmake_source/fuzz" -B "$cmake_build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release \
    "${launcher[@]}" >/dev/null
  if ! cmake --build "$cmake_build" --parallel "$(nproc)" >"$build/build.log" 2>&1; then
    # The targets compile the readers' sources themselves: a reader that
    # gained a dependency the source lists in fuzz/CMakeLists.txt lack stops
    # the build. That fails, showing what to add: a skip would silently stop
    # the fuzzing of every reader.
    grep -E "error|undefined reference" "$build/build.log" | sort -u | head -n 20
    echo "fuzz: the fuzz targets did not build (see $build/build.log)"
    exit 1
  fi
}

run_target() {
  local name="$1"
  if [ ! -x "$build/fuzz_$name" ]; then
    echo "fuzz $name: not built: SKIPPED"
    return 77
  fi
  # Each run starts from the seeds in a scratch copy: the checked-in corpus stays small.
  local work
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' RETURN
  mkdir -p "$work/corpus" "$work/artifacts"
  cp "$root/fuzz/corpus/$name/"* "$work/corpus/"
  # The loaders keep process-wide tables (paths read, descriptors) that the
  # leak check would take for a leak after every input.
  local leaks=1
  case "$name" in ContentLoader|Preferences|LegacyArchive) leaks=0 ;; esac
  local limit=(-max_total_time="$seconds")
  if [ -n "$runs" ]; then limit=(-runs="$runs" -max_total_time=100); fi
  if "$build/fuzz_$name" "$work/corpus" "${limit[@]}" -seed="$seed" -timeout=5 -rss_limit_mb=2048 \
       -max_len=65536 -detect_leaks="$leaks" -artifact_prefix="$work/artifacts/" -print_final_stats=1 \
       >"$work/log" 2>&1; then
    local executed
    executed="$(awk '/^stat::number_of_executed_units/ {print $2}' "$work/log")"
    echo "fuzz $name: $executed runs," \
         "$(awk '/^stat::average_exec_per_sec/ {print $2}' "$work/log") runs/s, no finding"
    if [ -n "$runs" ] && [ "${executed:-0}" -lt "$runs" ]; then
      echo "fuzz $name: the time bound ended the run before its $runs inputs"
    fi
  else
    echo "fuzz $name: FINDING"
    tail -n 60 "$work/log"
    local artifact
    for artifact in "$work/artifacts/"*; do
      [ -f "$artifact" ] && { echo "reproducer $(basename "$artifact") (base64):"; base64 -w 0 "$artifact"; echo; }
    done
    return 1
  fi
}

case "${1:-all}" in
  build) build_targets ;;
  run) run_target "$2" ;;
  all)
    build_targets
    status=0
    pids=()
    for name in "${targets[@]}"; do run_target "$name" & pids+=($!); done
    for pid in "${pids[@]}"; do wait "$pid" || status=1; done
    exit $status ;;
  *) echo "usage: fuzz.sh [build | run NAME]" >&2; exit 2 ;;
esac
