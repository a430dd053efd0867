# The checks of the shell-driven tests, sourced by tests/scripts/*.sh after they define say().
#   fail TEXT                    reports a failed check and counts it in FAILURES
#   expect TITLE EXPECTED SEEN   fails with a diff when the two texts differ
FAILURES=${FAILURES:-0}
fail() {
    say "FAIL $*"
    ((FAILURES += 1))
}
expect() {
    if [[ $2 != "$3" ]]; then
        fail "$1"
        diff -u --label expected --label seen <(printf '%s\n' "$2") <(printf '%s\n' "$3") |
            sed 's/^/    /'
    fi
}
