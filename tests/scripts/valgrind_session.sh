#!/usr/bin/env bash
# Runs the whole scripted session test under valgrind memcheck: any memory error, and any
# definite or indirect leak, fails.
# Usage: valgrind_session.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: valgrind_session.sh BUILD_DIR}
binary=$build/tests/test_frame

if ! command -v valgrind >/dev/null 2>&1; then
    echo "SKIP: valgrind is not installed; the session was not checked for memory errors"
    exit 0
fi
# Address sanitizer and valgrind cannot watch the same process.
if grep -q '^KESTREL_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
    echo "SKIP: $build is a sanitizer build, which valgrind cannot run; the plain build runs this"
    exit 0
fi
if [ ! -x "$binary" ]; then
    echo "FAIL: $binary is not built"
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
timeout 120 valgrind --quiet --leak-check=full --errors-for-leak-kinds=definite,indirect \
    --error-exitcode=1 --log-file="$work/valgrind.log" \
    "$binary" --gtest_filter='Session*' >"$work/test.log" 2>&1 || status=$?

if [ "$status" -ne 0 ] || [ -s "$work/valgrind.log" ]; then
    echo "FAIL: the session under valgrind ended with status $status"
    cat "$work/valgrind.log" "$work/test.log"
    exit 1
fi
if ! grep -q '^\[  PASSED  \] [1-9][0-9]* test' "$work/test.log"; then
    echo "FAIL: no session test ran"
    cat "$work/test.log"
    exit 1
fi
echo "ok: $(grep -c '^\[       OK \]' "$work/test.log") session test(s), no memory error, no leak"
