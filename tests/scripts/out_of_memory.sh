#!/usr/bin/env bash
# Runs the built kestrel under address-space limits from the smallest at which its own code runs
# up to where a rebuild of a small tree succeeds, and under descriptor limits from 4 up: every
# run must end with exit code 1 and either "FATAL ERROR - Out of memory" or the message of a run
# that had enough, never a crash or an uncaught exception, and the WAD info file is either the
# old one or the complete new one. A lack of descriptors must never pass for a missing file.
# Usage: out_of_memory.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: out_of_memory.sh BUILD_DIR}" && pwd)
kestrel=$build/kestrel
mkwad=$build/mkwad

# The sanitizers reserve terabytes of address space; the plain build runs this.
if grep -q '^KESTREL_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
    echo "SKIP: $build is a sanitizer build, which cannot run under an address-space limit"
    exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/c/GAMES/WADS" "$work/config/kestrel"
echo "C: $work/c" >"$work/config/kestrel/drives"
printf 'WADDIR C:\\GAMES\\WADS\n' >"$work/c/GAMES/KESTREL.CFG"
for i in $(seq 1 200); do
    "$mkwad" "$work/c/GAMES/WADS/W$i.WAD" "E1M$((i % 9 + 1)):0" THINGS:100 LINEDEFS:100 >/dev/null
done
cd "$work/c/GAMES"
export XDG_CONFIG_HOME=$work/config

run_limited() { # LIMIT_KB ARGS...: runs kestrel under the limit; prints its status
    local limit=$1
    shift
    local status=0
    (ulimit -v "$limit" && exec "$kestrel" "$@" </dev/null >"$work/out" 2>&1) || status=$?
    echo "$status"
}

# The smallest limit at which the program's own code runs: below it the loader or the C++
# run-time's own start-up fails, before any of kestrel's code.
floor=2000
while [ "$(run_limited "$floor" /X)" != 1 ] ||
    ! grep -qE '^(Usage|FATAL ERROR - Out of memory$)' "$work/out"; do
    floor=$((floor + 25))
    if [ "$floor" -gt 200000 ]; then
        echo "FAIL: kestrel never ran under any limit up to 200 MB"
        cat "$work/out"
        exit 1
    fi
done

"$kestrel" /R </dev/null >/dev/null 2>&1 || true
cp WADS.DSC "$work/full.dsc"
printf '1 \\GAMES\\WADS OLD.WAD E1M1            \r\n' >"$work/old.dsc"

failures=0
out_of_memory=0
for limit in $(seq "$floor" 25 $((floor + 2000))); do
    cp "$work/old.dsc" WADS.DSC
    status=$(run_limited "$limit" /R)
    if grep -q '^FATAL ERROR - Out of memory$' "$work/out"; then
        out_of_memory=$((out_of_memory + 1))
    elif [ "$status" != 1 ] || ! grep -q 'You need a VGA videocard' "$work/out"; then
        echo "FAIL at ${limit} KB: status $status"
        cat "$work/out"
        failures=$((failures + 1))
    fi
    if ! cmp -s WADS.DSC "$work/old.dsc" && ! cmp -s WADS.DSC "$work/full.dsc"; then
        echo "FAIL at ${limit} KB: the WAD info file is neither the old nor the complete new one"
        failures=$((failures + 1))
    fi
    if ls -A | grep -q '^\.kestrel-tmp'; then
        echo "FAIL at ${limit} KB: a temporary file was left behind"
        failures=$((failures + 1))
    fi
done
# Descriptors, from the fewest with which the program is loaded at all (descriptors inherited
# from the test runner count too): with and without a rebuild, the info file complete before
# each run.
fewest=3
while (exec prlimit --nofile="$fewest" "$kestrel" /X </dev/null >"$work/out" 2>&1) ||
    ! grep -q '^Usage' "$work/out"; do
    fewest=$((fewest + 1))
    if [ "$fewest" -gt 64 ]; then
        echo "FAIL: kestrel never ran with up to 64 descriptors"
        exit 1
    fi
done
for descriptors in $(seq "$fewest" $((fewest + 5))); do
    for arguments in "" /R; do
        cp "$work/full.dsc" WADS.DSC
        status=0
        (exec prlimit --nofile="$descriptors" "$kestrel" $arguments </dev/null >"$work/out" 2>&1) ||
            status=$?
        if [ "$status" != 1 ] || ! grep -qE '^FATAL ERROR - Out of memory$|You need a VGA videocard' \
            "$work/out"; then
            echo "FAIL with $descriptors descriptors ($arguments): status $status"
            cat "$work/out"
            failures=$((failures + 1))
        fi
        if ! cmp -s WADS.DSC "$work/full.dsc"; then
            echo "FAIL with $descriptors descriptors ($arguments): the WAD info file changed"
            failures=$((failures + 1))
        fi
    done
done
[ "$failures" -eq 0 ] || exit 1
if [ "$out_of_memory" -eq 0 ]; then
    echo "FAIL: no limit from ${floor} KB on ran out of memory, so nothing was tried"
    exit 1
fi
echo "ok: 81 address-space limits from ${floor} KB up (${out_of_memory} out of memory) and 6 descriptor limits from ${fewest} up, nothing lost"
