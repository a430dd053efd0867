#!/usr/bin/env bash
# A lack of memory while the terminal is set up is a lack of memory, not a terminal fault: the
# built kestrel runs in a tmux pane of 80x30 (a terminal type that can address the cursor) under
# address-space limits from the smallest at which it is loaded up to 1 MB above it, Enter pressed
# once the menu shows. Every run ends with exit code 0 and a new launch, or with exit code 1,
# "FATAL ERROR - Out of memory" and the old files; never with the message for a terminal that
# cannot address the cursor, nor with any other.
# Usage: terminal_out_of_memory.sh BUILD_DIR
set -uo pipefail
build=$(cd "${1:?usage: terminal_out_of_memory.sh BUILD_DIR}" && pwd)
kestrel=$build/kestrel

# The sanitizers reserve terabytes of address space; the plain build runs this.
if grep -q '^KESTREL_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
    echo "SKIP: $build is a sanitizer build, which cannot run under an address-space limit"
    exit 0
fi
if ! command -v tmux >/dev/null || ! command -v prlimit >/dev/null; then
    echo "FAIL: tmux and prlimit are needed"
    exit 1
fi

work=$(mktemp -d)
socket=kestrel-terminal-memory-$$
trap 'tmux -L "$socket" kill-server >/dev/null 2>&1; rm -rf "$work"' EXIT

make_tree() {
    local root=$1
    rm -rf "$root"
    mkdir -p "$root/c/GAMES" "$root/c/DOOM/WADS" "$root/config/kestrel"
    printf 'C: %s\n' "$root/c" >"$root/config/kestrel/drives"
    printf 'DOOMDIR C:\\DOOM\nDOOMVERSION 1.666\nWADDIR C:\\DOOM\\WADS\nSETSKILL 4\n' \
        >"$root/c/GAMES/KESTREL.CFG"
    "$build/mkwad" "$root/c/DOOM/WADS/MAP01.WAD" E1M1 THINGS >/dev/null
    printf '@ECHO OFF\r\nREM the launch before\r\n' >"$root/c/GAMES/START.BAT"
    printf -- '-SKILL\r\n2\r\n' >"$root/c/GAMES/START.OPT"
    printf '0 \\DOOM\\WADS MAP01.WAD E1M1            \r\n' >"$root/c/GAMES/WADS.DSC"
}

wait_for() { # SECONDS COMMAND...: until the command succeeds or the time is up
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ $SECONDS -ge $deadline ] && return 1
        sleep 0.05
    done
}

menu_shows() {
    tmux -L "$socket" capture-pane -p -t memory 2>/dev/null | grep -q 'START DOOM'
}

# The smallest limit (KB) under which the program is loaded and its own code ends the run.
loading_limit() {
    local low=1024 high=262144 middle status
    while [ $((high - low)) -gt 32 ]; do
        middle=$(((low + high) / 2))
        prlimit --as=$((middle * 1024)) "$kestrel" +NOSUCH.CFG >/dev/null 2>&1 </dev/null
        status=$?
        if [ "$status" -ne 127 ] && [ "$status" -lt 128 ]; then
            high=$middle
        else
            low=$middle
        fi
    done
    echo "$high"
}

floor=$(loading_limit)
root=$work/tree
failures=0
for limit in $(seq "$floor" 32 $((floor + 1024))); do
    make_tree "$root"
    cat >"$root/run.sh" <<RUN
cd "$root/c/GAMES" || exit
export XDG_CONFIG_HOME="$root/config"
prlimit --as=$((limit * 1024)) "$kestrel" 2>"$root/stderr"
echo \$? >"$root/status.part" && mv "$root/status.part" "$root/status"
RUN
    tmux -L "$socket" -f /dev/null new-session -d -s memory -x 80 -y 30 \
        "bash --norc --noprofile '$root/run.sh'"
    if wait_for 10 bash -c "test -e '$root/status' || tmux -L '$socket' capture-pane -p \
            -t memory 2>/dev/null | grep -q 'START DOOM'" && menu_shows; then
        tmux -L "$socket" send-keys -t memory Enter
    fi
    wait_for 10 test -e "$root/status" || echo none >"$root/status"
    tmux -L "$socket" kill-server >/dev/null 2>&1
    status=$(cat "$root/status")
    message=$(cat "$root/stderr" 2>/dev/null)
    case "$status" in
    0) grep -q DOOM "$root/c/GAMES/START.BAT" || {
        echo "FAIL at $limit KB: exit 0 without a new START.BAT"
        failures=$((failures + 1))
    } ;;
    1) if [ "$message" != "FATAL ERROR - Out of memory" ]; then
        echo "FAIL at $limit KB: exit 1 with: $(printf '%s' "$message" | tr '\n' '|')"
        failures=$((failures + 1))
    elif [ "$(cat "$root/c/GAMES/START.OPT")" != "$(printf -- '-SKILL\r\n2\r')" ]; then
        echo "FAIL at $limit KB: out of memory, and START.OPT was changed"
        failures=$((failures + 1))
    fi ;;
    *)
        echo "FAIL at $limit KB: status $status: $(printf '%s' "$message" | tr '\n' '|')"
        failures=$((failures + 1))
        ;;
    esac
done
if [ "$failures" -ne 0 ]; then
    echo "$failures run(s) failed, limits $floor to $((floor + 1024)) KB"
    exit 1
fi
echo "ok: limits $floor to $((floor + 1024)) KB in steps of 32"
