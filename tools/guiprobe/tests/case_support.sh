# Shared by the guiprobe case scripts (sourced): a work folder, the probe's
# output of the last run in "$work/out", and checks on it that count failures.
# The sourcing script sets probe and case; finish ends it with the verdict.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL [$case]: $1"
    echo "---- output"
    cat "$work/out"
    failures=$((failures + 1))
}
# expect_line TEXT: a line equal to TEXT; expect_in TEXT: a line holding TEXT; absent TEXT: no line holds it.
expect_line() { grep -qxF -- "$1" "$work/out" || fail "no line \"$1\""; }
expect_in() { grep -qF -- "$1" "$work/out" || fail "nothing holds \"$1\""; }
absent() { if grep -qF -- "$1" "$work/out"; then fail "a line holds \"$1\""; fi; }
run() { (cd "$work" && "$probe" "$@" >"$work/out" 2>&1); }

# finish WHAT: the exit status of the script.
finish() {
    if [ "$failures" -ne 0 ]; then
        echo "$failures case(s) failed"
        exit 1
    fi
    echo "all $1 passed"
}
