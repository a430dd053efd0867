#!/usr/bin/env bash
# make bench: runs every benchmark program and prints their lines as one table: the in-process
# figures, then the whole-process ones against the floor program (bench_process, which also
# traces system calls with strace: installed here when it is missing and apt-get can).
# Usage: run-benchmarks.sh BUILD_DIR
set -uo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
shopt -s nullglob
if ! command -v strace >/dev/null 2>&1; then
    if [ "$(id -u)" -eq 0 ]; then
        apt-get install -y -qq strace >/dev/null 2>&1
    elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
        sudo -n apt-get install -y -qq strace >/dev/null 2>&1
    fi
    command -v strace >/dev/null 2>&1 || echo "strace missing: system call figures are skipped"
fi
printf '%-34s %s\n' "benchmark" "result"
printf '%-34s %s\n' "---------" "------"
status=0
run() {
    local name=$1
    shift
    local out
    if ! out=$("$@" 2>"$build/bench-$name.log"); then
        echo "$name: FAILED (see $build/bench-$name.log)"
        status=1
    fi
    printf '%s\n' "$out" | while IFS= read -r line; do
        [ -n "$line" ] || continue
        printf '%-34s %s\n' "${line%%:*}" "${line#*: }"
    done
}
for bench in "$build"/bench/bench_*; do
    [ -x "$bench" ] || continue
    run "$(basename "$bench")" "$bench"
done
for script in "$here"/*.sh; do
    [ "$(basename "$script")" = run-benchmarks.sh ] && continue
    run "$(basename "$script" .sh)" bash "$script" "$build"
done
exit $status
