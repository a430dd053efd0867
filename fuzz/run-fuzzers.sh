#!/usr/bin/env bash
# Runs every fuzz target for the given number of seconds over a copy of its seed corpus.
# Usage: run-fuzzers.sh BUILD_DIR SECONDS
set -euo pipefail
build=$1
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
shopt -s nullglob
status=0
for target in "$build"/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    name=${name#fuzz_}
    work=$(mktemp -d)
    if [ -d "$here/corpus/$name" ]; then
        cp -r "$here/corpus/$name/." "$work/"
    fi
    log="$build/fuzz-$name.log"
    if "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$build/fuzz-$name-" "$work" >"$log" 2>&1; then
        runs=$(grep -o 'Done [0-9]* runs' "$log" | tail -n 1 | grep -o '[0-9]*' || echo '?')
        echo "fuzz $name: ok, $runs runs in ${seconds}s"
    else
        echo "fuzz $name: FAILED (see $log)"
        tail -n 30 "$log"
        status=1
    fi
    rm -rf "$work"
done
exit $status
