#!/usr/bin/env bash
# Builds the plug-in and the test host with AddressSanitizer and UndefinedBehaviorSanitizer into a
# build folder of their own (build-sanitize/, or ORVEX_SANITIZE_BUILD_DIR) and opens and closes the
# editor in the test host under Xvfb; then builds the readers' tests there and runs them. Any
# sanitizer report ends the run with a failure.
# ORVEX_JOBS sets the number of parallel compile jobs, as for scripts/build.sh.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ORVEX_SANITIZE_BUILD_DIR:-$root/build-sanitize}"
tests="basictools_tests juceondrellib_unit_tests juceondrellib_database_tests wrapperlib_midi_tests wrapperlib_unit_tests"

sanitized_build() {
    ORVEX_BUILD_DIR="$build" ORVEX_BUILD_TARGETS="$1" bash "$root/scripts/build.sh" -DORVEX_SANITIZE=address,undefined
}

# The plug-in and the host first: the editor's check reports before the tests are built.
sanitized_build "OrvexV3 orvexhost"

# Leaks are not looked for here: JUCE's singletons live until the process ends.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.local/share"
echo "== editor: open and close"
HOME="$home" XDG_DATA_HOME="$home/.local/share" \
    bash "$root/scripts/x-server-run.sh" -s "-noreset -screen 0 1920x1280x24" \
    "$build/tools/orvexhost/orvexhost" editor "$build/Orvex V3.vst3" --seconds 2

# A validator's whole life cycle per run (create, play on an audio thread, open and close the editor on
# the host's thread meanwhile, release, terminate, unload at exit), ORVEX_LIFE_CYCLES runs (20 by default).
runs="${ORVEX_LIFE_CYCLES:-20}"
echo "== life cycle: $runs runs"
for run in $(seq 1 "$runs"); do
    HOME="$home" XDG_DATA_HOME="$home/.local/share" \
        bash "$root/scripts/x-server-run.sh" -s "-noreset -screen 0 1920x1280x24" \
        "$build/tools/orvexhost/orvexhost" editor "$build/Orvex V3.vst3" --audio --cycles 2 --seconds 0.3 >/dev/null ||
        { echo "life cycle run $run failed"; exit 1; }
done

echo "== the readers' tests"
sanitized_build "$tests"
regex="^($(echo "$tests" | tr ' ' '|'))$"
. "$root/scripts/cmake-folders.sh"
orvex_cmake_folders "$root" "$build"
ctest --test-dir "$cmake_build" -R "$regex" --output-on-failure --parallel 4 --timeout 1800
echo "sanitize check passed"
