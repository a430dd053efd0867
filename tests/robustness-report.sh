#!/usr/bin/env bash
# The robustness report: how many inputs each fuzz target tried and whether it found anything,
# the fault tests of every suite and their results, and last runs of the built program under a
# file-size limit that must lose nothing: the earlier files stay byte for byte and no stray file
# is left; then runs under hard conditions (little address space, few descriptors, a signal in
# the middle of a write, the terminal closed under nohup), each of which must lose nothing too.
# Ends with a non-zero status on any failure.
# Usage: robustness-report.sh BUILD_DIR FUZZ_BUILD_DIR   (ROBUSTNESS_SECONDS: fuzzing time, 30)
set -uo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 BUILD_DIR FUZZ_BUILD_DIR" >&2
    exit 2
fi
build=$(cd "$1" && pwd) || exit 2
fuzz_build=$(cd "$2" && pwd) || exit 2
seconds=${ROBUSTNESS_SECONDS:-30}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
socket=kestrel-robustness-$$
failures=0

cleanup() {
    tmux -L "$socket" kill-server >/dev/null 2>&1
    [ -n "${ROBUSTNESS_KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

fail() {
    failures=$((failures + 1))
}

rule() {
    printf '%s\n' "------------------------------------------------------------------------------"
}

# ---- Fuzz targets ------------------------------------------------------------------------------

# The number of inputs a libFuzzer log reports: "Done N runs", else the last "#N" status line.
inputs_tried() {
    local log=$1 runs
    runs=$(grep -o 'Done [0-9]* runs' "$log" | tail -n 1 | grep -o '[0-9]*')
    if [ -z "$runs" ]; then
        runs=$(grep -o '^#[0-9]*' "$log" | tail -n 1 | tr -d '#')
    fi
    echo "${runs:-?}"
}

report_fuzzing() {
    echo "Fuzz targets: ${seconds} s each over a copy of the seed corpus ($fuzz_build/fuzz)"
    rule
    printf '%-22s %14s %8s  %s\n' "target" "inputs tried" "seeds" "result"
    rule
    shopt -s nullglob
    local targets=("$fuzz_build"/fuzz/fuzz_*)
    shopt -u nullglob
    if [ ${#targets[@]} -eq 0 ]; then
        echo "no fuzz targets built in $fuzz_build/fuzz"
        fail
        return
    fi
    local target name dir
    for target in "${targets[@]}"; do
        [ -x "$target" ] || continue
        name=$(basename "$target")
        name=${name#fuzz_}
        dir=$work/fuzz/$name
        mkdir -p "$dir/corpus" "$dir/artifacts"
        if [ -d "$source_dir/fuzz/corpus/$name" ]; then
            cp -r "$source_dir/fuzz/corpus/$name/." "$dir/corpus/"
        fi
        ls -A "$dir/corpus" | wc -l >"$dir/seeds"
        (
            "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
                -artifact_prefix="$dir/artifacts/" "$dir/corpus" >"$dir/log" 2>&1
            echo $? >"$dir/status"
        ) &
    done
    wait
    local status found result
    for target in "${targets[@]}"; do
        [ -x "$target" ] || continue
        name=$(basename "$target")
        name=${name#fuzz_}
        dir=$work/fuzz/$name
        status=$(cat "$dir/status" 2>/dev/null || echo '?')
        found=$(ls -A "$dir/artifacts")
        if [ "$status" = 0 ] && [ -z "$found" ]; then
            result="nothing found"
        else
            result="FOUND (status $status): ${found:-see the log}"
            fail
        fi
        printf '%-22s %14s %8s  %s\n' "$name" "$(inputs_tried "$dir/log")" "$(cat "$dir/seeds")" \
            "$result"
        if [ "$result" != "nothing found" ]; then
            grep -E 'ERROR|SUMMARY|==[0-9]+==' "$dir/log" | head -n 5 | sed 's/^/    /'
            mkdir -p "$build/robustness-artifacts"
            cp "$dir/artifacts/"* "$build/robustness-artifacts/" 2>/dev/null &&
                echo "    inputs kept in $build/robustness-artifacts"
        fi
    done
}

# ---- Fault tests -------------------------------------------------------------------------------

# Test binary and gtest filter of the tests that put the program under faults: failed writes,
# unreadable and vanished directories and files, damaged input, the limits, signals, aborts.
fault_suites() {
    cat <<'EOF'
test_frame WriteFaults.*:StartDirectoryFaults.*:WadDirectoryFaults.*:Scale.*:FatalError.*:CommandLine.*
test_config ConfigFaults.*:PathRules.*Fault*
test_catalogue WadAnalysis.Damaged*:WadInfoFile.*Cannot*:WadSearch.Missing*:WadSearch.*Limit*
test_launch LaunchScriptWriter.*Fail*:LaunchScriptWriter.*Cannot*:LaunchScriptWriter.*Refused*
test_menu *Removed*:*Abort*:MenuRun.Esc*:WadDeletion.FileTheSystemKeeps*
test_platform DosSearchUnreadable.*:DosFiles.*Fail*:DosFiles.AReadOnly*:DosDrives.*Vanished*:DosDrives.*Fail*:DosLinks*:DosSpecialFiles.*:DosTemporaryFiles.*:DosDrivesUnprivileged.*:DosDrives.AWorkingDirectoryOnNoDrive*
test_e2e TerminalRun.Signals*
EOF
}

report_fault_tests() {
    echo
    echo "Fault tests ($build/tests)"
    rule
    printf '%-16s %7s %7s %7s  %s\n' "suite" "tests" "passed" "failed" "filter"
    rule
    local binary filter listed passed failed total_tests=0 total_passed=0 total_failed=0
    local failed_names=""
    while read -r binary filter; do
        if [ ! -x "$build/tests/$binary" ]; then
            printf '%-16s %7s %7s %7s  %s\n' "$binary" "-" "-" "-" "NOT BUILT"
            fail
            continue
        fi
        listed=$("$build/tests/$binary" --gtest_list_tests --gtest_filter="$filter" 2>/dev/null |
            grep -c '^  ')
        "$build/tests/$binary" --gtest_filter="$filter" --gtest_shuffle \
            >"$work/$binary.log" 2>&1
        passed=$(grep -c '^\[       OK \]' "$work/$binary.log")
        failed=$(grep -E '^\[  FAILED  \] [A-Za-z_/.0-9]+ \(' "$work/$binary.log" | wc -l)
        if [ "$listed" -eq 0 ] || [ $((passed + failed)) -ne "$listed" ]; then
            failed=$((listed - passed))
        fi
        printf '%-16s %7d %7d %7d  %s\n' "$binary" "$listed" "$passed" "$failed" "$filter"
        total_tests=$((total_tests + listed))
        total_passed=$((total_passed + passed))
        total_failed=$((total_failed + failed))
        if [ "$failed" -ne 0 ] || [ "$listed" -eq 0 ]; then
            fail
            failed_names+=$(grep -E '^\[  FAILED  \] [A-Za-z_/.0-9]+ \(' "$work/$binary.log" |
                sed 's/^\[  FAILED  \] /    /; s/ (.*//')$'\n'
        fi
    done < <(fault_suites)
    rule
    printf '%-16s %7d %7d %7d\n' "all" "$total_tests" "$total_passed" "$total_failed"
    if [ -n "$failed_names" ]; then
        echo "failed:"
        printf '%s' "$failed_names"
    fi
}

# ---- Nothing lost ------------------------------------------------------------------------------

# Every file below a directory with its size and checksum, hidden files included.
tree_listing() {
    (cd "$1" && find . -mindepth 1 -printf '%y %p\n' | sort | while read -r kind path; do
        if [ "$kind" = f ]; then
            echo "$path $(sha256sum <"$path" | cut -c1-16)"
        else
            echo "$path/"
        fi
    done)
}

# A tree with C: of its own: C:\GAMES holds KESTREL.CFG, an earlier START.BAT, START.OPT and
# WADS.DSC; DOOM 1.666 lies in C:\DOOM with one WAD file. START.OPT of this set-up takes 11
# bytes, START.BAT 65, the info file 38.
make_tree() {
    local root=$1
    mkdir -p "$root/c/GAMES" "$root/c/DOOM/WADS" "$root/config/kestrel"
    printf 'C: %s\n' "$root/c" >"$root/config/kestrel/drives"
    printf 'DOOMDIR C:\\DOOM\nDOOMVERSION 1.666\nWADDIR C:\\DOOM\\WADS\nSETSKILL 4\n' \
        >"$root/c/GAMES/KESTREL.CFG"
    "$build/mkwad" "$root/c/DOOM/WADS/MAP01.WAD" E1M1 THINGS >/dev/null
    printf '@ECHO OFF\r\nREM the launch before\r\n' >"$root/c/GAMES/START.BAT"
    printf -- '-SKILL\r\n2\r\n' >"$root/c/GAMES/START.OPT"
    printf '0 \\DOOM\\WADS MAP01.WAD E1M1            \r\n' >"$root/c/GAMES/WADS.DSC"
}

# Waits up to a number of seconds for a command to succeed.
wait_for() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        [ $SECONDS -ge $deadline ] && return 1
        sleep 0.1
    done
}

menu_shown() {
    tmux -L "$socket" capture-pane -p -t lost 2>/dev/null | grep -q 'START DOOM'
}

# One run of the built program in a detached tmux pane of 80x30, under a file-size limit.
# signal_action "ignore" ignores SIGXFSZ, as a full disk would give an error and no signal.
# Prints "exit|message|files kept|stray" and returns non-zero when something was lost.
lost_scenario() {
    local id=$1 label=$2 limit=$3 signal_action=$4 press_enter=$5 expected=$6
    shift 6
    local root=$work/lost/$id
    make_tree "$root"
    local before
    before=$(tree_listing "$root/c")
    local trap_line=""
    [ "$signal_action" = ignore ] && trap_line="trap '' XFSZ"
    cat >"$root/run.sh" <<EOF
cd "$root/c/GAMES" || exit
export XDG_CONFIG_HOME="$root/config"
$trap_line
prlimit --fsize=$limit "$build/kestrel" $* 2> >(cat >"$root/stderr")
code=\$?
wait \$! 2>/dev/null
echo \$code >"$root/status.part" && mv "$root/status.part" "$root/status"
EOF
    tmux -L "$socket" -f /dev/null new-session -d -s lost -x 80 -y 30 \
        "bash --norc --noprofile '$root/run.sh'"
    if [ "$press_enter" = yes ]; then
        if wait_for 15 menu_shown; then
            tmux -L "$socket" send-keys -t lost Enter
        fi
    fi
    wait_for 15 test -e "$root/status"
    tmux -L "$socket" kill-server >/dev/null 2>&1
    local status message after kept stray
    status=$(cat "$root/status" 2>/dev/null || echo "none")
    message=$(cat "$root/stderr" 2>/dev/null)
    after=$(tree_listing "$root/c")
    stray=$(comm -13 <(echo "$before" | sed 's/ .*//') <(echo "$after" | sed 's/ .*//') |
        tr '\n' ' ')
    if [ "$before" = "$after" ]; then
        kept=yes
    else
        kept=NO
    fi
    printf '%-44s %6s  %-5s  %s\n' "$label" "$status" "$kept" "${stray:-none}"
    printf '    stderr: %s\n' "${message:-<nothing>}"
    if [ "$before" != "$after" ]; then
        diff <(echo "$before") <(echo "$after") | sed 's/^/    /'
    fi
    [ "$status" = 1 ] && [ "$message" = "$expected" ] && [ "$before" = "$after" ]
}

report_nothing_lost() {
    echo
    echo "Nothing lost: the built program under a 16-byte file-size limit, in tmux (80x30)"
    rule
    printf '%-44s %6s  %-5s  %s\n' "run" "exit" "kept" "new files"
    rule
    if ! command -v tmux >/dev/null || ! command -v prlimit >/dev/null; then
        echo "tmux or prlimit is missing: these runs cannot be made"
        fail
        return
    fi
    lost_scenario start "START.BAT and START.OPT written at Enter" 16 ignore yes \
        "ERROR - Cannot create file, disk full ?" || fail
    lost_scenario info "WADS.DSC written by a rebuild (/R)" 16 ignore no \
        "ERROR - Cannot write WAD info file" /R || fail
    # The program itself ignores SIGXFSZ, so a file-size limit left at the kernel's default
    # action ends in the message too.
    lost_scenario signal "START.BAT at Enter, SIGXFSZ at its default" 16 default yes \
        "ERROR - Cannot create file, disk full ?" || fail
}

# ---- Hard conditions ---------------------------------------------------------------------------

# What a run left of the START files and the WAD info file: "kept" (all as they were, byte for
# byte), "new" (a whole new launch: START.BAT and START.OPT ending in CR LF, START.BAT with its
# DOOM line, the WAD info file still there), else "LOST".
start_files_state() {
    local games=$1 before=$2
    if [ "$(tree_listing "$games/..")" = "$before" ]; then
        echo kept
    elif grep -q 'DOOM' "$games/START.BAT" 2>/dev/null &&
        [ "$(tail -c 2 "$games/START.BAT" | od -An -tx1 | tr -d ' ')" = 0d0a ] &&
        [ "$(tail -c 2 "$games/START.OPT" 2>/dev/null | od -An -tx1 | tr -d ' ')" = 0d0a ] &&
        [ -s "$games/WADS.DSC" ]; then
        echo new
    else
        echo LOST
    fi
}

hard_shows_menu() {
    tmux -L "$socket" capture-pane -p -t hard 2>/dev/null | grep -q 'START DOOM'
}

# One run of the built program in a detached tmux pane of 80x30. setup is shell run before it
# (a trap), wrapper goes in front of the program alone (prlimit, strace), keys are sent once the menu
# shows, then names a function run afterwards while the pane lives (it may signal the program or
# close the terminal). Leaves $root/status (the exit status; "none" when the program had not
# ended 15 s later, and it is then killed), $root/stderr and $root/pid.
hard_run() {
    local root=$1 setup=$2 wrapper=$3 keys=$4 then=$5
    cat >"$root/run.sh" <<RUN
cd "$root/c/GAMES" || exit
export XDG_CONFIG_HOME="$root/config"
$setup
bash -c 'echo \$\$ >"$root/pid"; exec $wrapper "$build/kestrel" 2>"$root/stderr"'
code=\$?
echo \$code >"$root/status.part" && mv "$root/status.part" "$root/status"
RUN
    tmux -L "$socket" -f /dev/null new-session -d -s hard -x 80 -y 30 \
        "bash --norc --noprofile '$root/run.sh'"
    if [ -n "$keys" ] && wait_for 15 hard_shows_menu; then
        # shellcheck disable=SC2086
        tmux -L "$socket" send-keys -t hard $keys
    fi
    [ -n "$then" ] && "$then" "$root"
    wait_for 15 test -e "$root/status" || echo none >"$root/status"
    local pid
    pid=$(cat "$root/pid" 2>/dev/null)
    if [ "$(cat "$root/status")" = none ] && [ -n "$pid" ]; then
        # shellcheck disable=SC2046
        kill -KILL $(pgrep -P "$pid") "$pid" 2>/dev/null
    fi
    tmux -L "$socket" kill-server >/dev/null 2>&1
}

# One row of the table; a stray file (a temporary one left behind) fails the row too.
hard_row() {
    local label=$1 root=$2 before=$3 state=$4 verdict=$5
    local after stray
    after=$(tree_listing "$root/c")
    stray=$(comm -13 <(echo "$before" | sed 's/ .*//') <(echo "$after" | sed 's/ .*//') |
        grep -v -e '^\./GAMES/START\.OPT$' | tr '\n' ' ')
    [ -n "$stray" ] && verdict=FAILED
    printf '%-44s %6s  %-5s  %-10s %s\n' "$label" "$(cat "$root/status")" "$state" \
        "${stray:-none}" "$verdict"
    printf '    stderr: %s\n' "$(tr '\n' '|' <"$root/stderr" 2>/dev/null | cut -c1-100)"
    [ "$verdict" = ok ] || fail
}

# The smallest address-space limit (KB) under which the program is loaded and starts at all.
smallest_loading_limit() {
    local low=1024 high=262144 middle status
    while [ $((high - low)) -gt 64 ]; do
        middle=$(((low + high) / 2))
        prlimit --as=$((middle * 1024)) "$build/kestrel" +NOSUCH.CFG >/dev/null 2>&1 </dev/null
        status=$?
        if [ "$status" -ne 127 ] && [ "$status" -lt 128 ]; then
            high=$middle
        else
            low=$middle
        fi
    done
    echo "$high"
}

report_memory() {
    local minimum extra limit root before state verdict
    minimum=$(smallest_loading_limit)
    echo "address space: the program loads from ${minimum} KB; Enter is pressed in each run"
    for extra in 0 128 256 512 1024 2048 4096 16384; do
        limit=$((minimum + extra))
        root=$work/hard/memory-$limit
        make_tree "$root"
        before=$(tree_listing "$root/c")
        hard_run "$root" "" "prlimit --as=$((limit * 1024))" Enter ""
        state=$(start_files_state "$root/c/GAMES" "$before")
        verdict=ok
        case "$(cat "$root/status"):$state" in
        1:kept) [ "$(cat "$root/stderr")" = "FATAL ERROR - Out of memory" ] || verdict=FAILED ;;
        0:new) ;;
        *) verdict=FAILED ;;
        esac
        hard_row "address space $limit KB (ulimit -v)" "$root" "$before" "$state" "$verdict"
    done
}

report_descriptors() {
    local descriptors root before state verdict
    for descriptors in 6 5 4; do
        root=$work/hard/descriptors-$descriptors
        make_tree "$root"
        before=$(tree_listing "$root/c")
        hard_run "$root" "" "prlimit --nofile=$descriptors" Enter ""
        state=$(start_files_state "$root/c/GAMES" "$before")
        # Too few descriptors end the run with a message and the old files, or the launch is
        # written; either way the WAD info file stays.
        verdict=ok
        case "$(cat "$root/status"):$state" in
        1:kept | 0:new) ;;
        *) verdict=FAILED ;;
        esac
        hard_row "$descriptors descriptors (ulimit -n)" "$root" "$before" "$state" "$verdict"
    done
}

# Waits for the temporary file of the write, then signals the program (strace's child).
signal_mid_write() {
    local root=$1 pid program
    wait_for 10 compgen -G "$root/c/GAMES/.kestrel-tmp-*" >/dev/null || return
    pid=$(cat "$root/pid" 2>/dev/null)
    program=$(pgrep -P "$pid" | head -n 1)
    kill -s "$mid_write_signal" "${program:-$pid}"
}

report_signals_mid_write() {
    if ! command -v strace >/dev/null; then
        echo "strace is missing: no write can be slowed, so these runs cannot be made"
        fail
        return
    fi
    echo "signals mid-write: each file opened for writing is held 2 s (strace), the signal"
    echo "sent while it waits"
    local root before state verdict
    for mid_write_signal in TERM INT HUP QUIT PIPE ALRM USR1 USR2; do
        root=$work/hard/signal-$mid_write_signal
        make_tree "$root"
        before=$(tree_listing "$root/c")
        hard_run "$root" "" "strace -o /dev/null -e trace=fchmod -e inject=fchmod:delay_enter=2000000" \
            Enter signal_mid_write
        state=$(start_files_state "$root/c/GAMES" "$before")
        verdict=ok
        if [ "$(cat "$root/status")" != $((128 + $(kill -l "$mid_write_signal"))) ] ||
            [ "$state" != kept ]; then
            verdict=FAILED
        fi
        hard_row "SIG$mid_write_signal while START.BAT is written" "$root" "$before" "$state" \
            "$verdict"
    done
}

# Closes the terminal: the tmux server goes, and with it the pane's terminal.
close_terminal() {
    sleep 0.5
    tmux -L "$socket" kill-server >/dev/null 2>&1
}

report_lost_terminal() {
    local root before state verdict keys label
    for keys in F12 DC; do
        label="terminal closed under nohup, in the menu"
        [ "$keys" = DC ] && label="terminal closed under nohup, deletion asked"
        root=$work/hard/lost-terminal-$keys
        make_tree "$root"
        before=$(tree_listing "$root/c")
        # F12 does nothing in the menu: it only waits for the menu before the terminal goes.
        hard_run "$root" "trap '' HUP" "" "$keys" close_terminal
        state=$(start_files_state "$root/c/GAMES" "$before")
        verdict=ok
        if [ "$(cat "$root/status")" = none ] || [ "$state" != kept ]; then
            verdict=FAILED
        fi
        hard_row "$label" "$root" "$before" "$state" "$verdict"
    done
}

report_hard_conditions() {
    echo
    echo "Hard conditions: the built program in tmux (80x30); nothing may be lost or left behind"
    rule
    printf '%-44s %6s  %-5s  %-10s %s\n' "run" "exit" "files" "stray" "verdict"
    rule
    if ! command -v tmux >/dev/null || ! command -v pgrep >/dev/null ||
        ! command -v prlimit >/dev/null; then
        echo "tmux, pgrep or prlimit is missing: these runs cannot be made"
        fail
        return
    fi
    report_memory
    report_descriptors
    report_signals_mid_write
    report_lost_terminal
}

report_fuzzing
report_fault_tests
report_nothing_lost
report_hard_conditions
echo
rule
if [ "$failures" -eq 0 ]; then
    echo "robustness: all well"
else
    echo "robustness: $failures failure(s)"
fi
exit $((failures > 0 ? 1 : 0))
