# shellcheck shell=bash
# Runs a START.BAT in DOSBox against stub programs and turns what they logged into plain text.
# Sourced by tests/scripts/dosbox_e2e.sh; needs bash 4.
#
# A case lives in one temporary root:
#   ROOT/c, ROOT/d     the host directories mounted as C: and D: (in DOSBox and in Kestrel's
#                      drive table alike)
#   ROOT/home          HOME for DOSBox, so that it never touches the user's own configuration
#   ROOT/c/E2E.LOG     what the stubs logged (C:\E2E.LOG from any drive)

HARNESS_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
DOSBOX_SECONDS=${DOSBOX_SECONDS:-20}

say() { printf 'dosbox_e2e: %s\n' "$*"; }

# Reports a failed check and counts it in FAILURES; returns 1.
FAILURES=0
fail() {
    say "FAIL $*"
    ((FAILURES += 1))
    return 1
}

# Installs dosbox and nasm (and tmux) when missing: apt-get update once, then install. Ends
# the whole test as skipped when dosbox cannot be had.
ensure_tools() {
    local missing=() tool
    for tool in dosbox nasm tmux; do
        command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
    done
    if ((${#missing[@]})); then
        say "installing ${missing[*]}"
        if [[ $(id -u) -eq 0 ]] && command -v apt-get >/dev/null 2>&1; then
            (apt-get update -qq && DEBIAN_FRONTEND=noninteractive \
                apt-get install -y -qq "${missing[@]}") >/dev/null 2>&1
        fi
    fi
    if ! command -v dosbox >/dev/null 2>&1; then
        echo "dosbox_e2e: SKIPPED (dosbox cannot be installed)"
        exit 0
    fi
    for tool in nasm tmux timeout; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "dosbox_e2e: FAILED ($tool cannot be installed)"
            exit 1
        fi
    done
}

# Assembles the stub as NAME.COM into DIR, for each NAME given after DIR.
build_stubs() {
    local dir=$1 name
    shift
    mkdir -p "$dir"
    for name in "$@"; do
        nasm -f bin -DPROG="\"$name\"" -DLOG='"C:\E2E.LOG"' -o "$dir/$name.COM" \
            "$HARNESS_DIR/stub.asm" || return 1
    done
}

# The pipe rewrite. DOSBox 0.74's shell does not run pipes: it drops everything from the '|'
# on, so "ECHO.| DOOM ..." would start nothing. MS-DOS's COMMAND.COM runs "A | B" by sending
# A's output to a temporary file and starting B with that file as its standard input; this
# does the same in a copy of the batch file, line by line:
#   A| B args   ->   A>PIPE.TMP  /  B args <PIPE.TMP  /  DEL PIPE.TMP
# The redirection goes at the end of B's line, where DOSBox removes it without leaving a
# blank in B's command tail. Line ends stay CR LF; other lines are copied as they are.
rewrite_pipes() {
    local in=$1 out=$2 line left right
    : >"$out"
    while IFS= read -r line || [[ -n $line ]]; do
        line=${line%$'\r'}
        if [[ $line == *'|'* ]]; then
            left=${line%%|*}
            right=${line#*|}
            right=${right#"${right%%[! ]*}"}
            printf '%s>PIPE.TMP\r\n%s <PIPE.TMP\r\nDEL PIPE.TMP\r\n' "${left%"${left##*[! ]}"}" \
                "$right" >>"$out"
        else
            printf '%s\r\n' "$line" >>"$out"
        fi
    done <"$in"
}

# Writes ROOT/dosbox.conf: no sound devices, no network, C: and D: mounted, and an autoexec
# that changes to START_DIR (a DOS path on C:, such as \TOOLS), CALLs BATCH there, then runs
# C:\BIN\AFTER.COM, which logs the drive and directory that the batch file left, and exits.
write_conf() {
    local root=$1 start_dir=$2 batch=$3
    cat >"$root/dosbox.conf" <<EOF
[sdl]
fullscreen=false
output=surface
[dosbox]
machine=svga_s3
memsize=16
[cpu]
core=normal
cycles=max
[mixer]
nosound=true
[sblaster]
sbtype=none
[gus]
gus=false
[speaker]
pcspeaker=false
tandy=off
disney=false
[midi]
mpu401=none
mididevice=none
[serial]
serial1=disabled
serial2=disabled
[ipx]
ipx=false
[autoexec]
mount c "$root/c"
mount d "$root/d"
C:
CD $start_dir
CALL $batch
C:\\BIN\\AFTER
exit
EOF
}

# Writes the lines given (DOS commands, one an argument) as ROOT/c/RUN.BAT, each ended by CR LF.
write_batch() {
    local root=$1 line
    shift
    : >"$root/c/RUN.BAT"
    for line in "$@"; do
        printf '%s\r\n' "$line" >>"$root/c/RUN.BAT"
    done
}

# Runs the lines given as C:\RUN.BAT in DOSBox on ROOT: C: mounted, and D: when ROOT/d is there.
# DOSBox as it comes otherwise: its serial and parallel ports (COM1, COM2, LPT1, and with them
# AUX and PRN) are devices, as on every DOS.
run_batch() {
    local root=$1 d_mount=""
    shift
    write_batch "$root" "$@"
    [[ -d $root/d ]] && d_mount="mount d \"$root/d\""
    cat >"$root/dosbox.conf" <<EOF
[sdl]
output=surface
[mixer]
nosound=true
[cpu]
cycles=max
[autoexec]
mount c "$root/c"
$d_mount
C:
CALL C:\\RUN.BAT
exit
EOF
    run_dosbox "$root"
}

# The lines of a DOS text file, without their CR.
dos_lines() {
    [[ -f $1 ]] && LC_ALL=C tr -d '\r' <"$1"
}

# Runs DOSBox on ROOT/dosbox.conf with no window and no sound, under a hard time limit.
run_dosbox() {
    local root=$1 status
    mkdir -p "$root/home"
    HOME="$root/home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        timeout -k 2 "$DOSBOX_SECONDS" dosbox -conf "$root/dosbox.conf" -exit \
        >"$root/dosbox.out" 2>&1 </dev/null
    status=$?
    if ((status == 124 || status == 137)); then
        say "DOSBox did not finish within ${DOSBOX_SECONDS}s"
        return 1
    fi
    return 0
}

# The response file's bytes (hex) as DOS text lines: "OPT [line]" for every line ended by
# CR LF; a lone CR or LF shows as <0D> or <0A>, a last line without a line end is marked.
decode_opt() {
    local hex=$1 line="" h c i
    for ((i = 0; i < ${#hex}; i += 2)); do
        h=${hex:i:2}
        if [[ $h == 0D && ${hex:i+2:2} == 0A ]]; then
            printf 'OPT [%s]\n' "$line"
            line=""
            ((i += 2))
        elif [[ $h == 0D || $h == 0A || $h == 00 || $h == 1A ]]; then
            line+="<$h>"
        else
            printf -v c %b "\\x$h"
            line+=$c
        fi
    done
    if [[ -n $line ]]; then
        printf 'OPT [%s]<no line end>\n' "$line"
    fi
}

# The stubs' log as plain text: LF line ends, the response file decoded.
read_log() {
    local log=$1 line
    [[ -f $log ]] || return 0
    while IFS= read -r line || [[ -n $line ]]; do
        line=${line%$'\r'}
        if [[ $line == "OPTHEX "* ]]; then
            decode_opt "${line#OPTHEX }"
        else
            printf '%s\n' "$line"
        fi
    done <"$log"
}

# Compares the stubs' log of ROOT with EXPECTED; on a mismatch prints a diff and the batch file
# BATCH (a host path) as written, and counts it in FAILURES. TITLE names the case.
check_log() {
    local root=$1 title=$2 expected=$3 batch=$4 actual
    actual=$(read_log "$root/c/E2E.LOG")
    if [[ $expected != "$actual" ]]; then
        fail "$title: what the DOS programs saw differs from what was expected:"
        diff -u --label expected --label seen <(printf '%s\n' "$expected") \
            <(printf '%s\n' "$actual") | sed 's/^/    /'
        say "START.BAT as written:"
        tr -d '\r' <"$batch" | sed 's/^/    /'
        return 1
    fi
    say "ok $title"
}

# Runs one case function; a case that fails before its check (no START.BAT, no DOSBox run)
# counts once too.
run_case() {
    local before=$FAILURES
    if ! "$1" && ((FAILURES == before)); then
        say "FAIL $1"
        ((FAILURES += 1))
    fi
}

# Runs the batch file START_DIR\NAME (on C:) of ROOT in DOSBox through the pipe rewrite and
# compares the log with the expected text on standard input. Prints a diff on a mismatch and
# counts it in FAILURES.
check_in_dosbox() {
    local root=$1 start_dir=$2 name=$3 title=$4 host_dir expected
    host_dir="$root/c${start_dir//\\//}"
    rewrite_pipes "$host_dir/$name" "$host_dir/PIPED.BAT"
    rm -f "$root/c/E2E.LOG"
    write_conf "$root" "$start_dir" PIPED.BAT
    expected=$(cat)
    run_dosbox "$root" || fail "$title: DOSBox did not finish" || return 1
    check_log "$root" "$title" "$expected" "$host_dir/$name"
}

# Runs Kestrel (KESTREL_BINARY) in the host directory START_HOST inside a detached tmux session
# of 80x30 cells on a socket of its own, with the drive table ROOT/config/kestrel/drives, waits
# for the menu, types the keys (tmux key names: S, L, Space, Down, Enter, ...) and waits for
# the program to end. Leaves ROOT/kestrel.code (exit code) and ROOT/kestrel.screen (the last
# screen). Every wait has a deadline. TERM=ansi: a terminal description without mouse reports
# (no kmous), so the menu runs without a mouse and takes the cursor keys and Space.
KESTREL_SECONDS=${KESTREL_SECONDS:-15}
run_kestrel() {
    local root=$1 start_host=$2 socket deadline key
    shift 2
    socket="kestrel-e2e-$$-${root##*/}"
    # The socket lies below the case root, so that nothing of the run outlives it.
    export TMUX_TMPDIR=$root
    printf 'set -g status off\nset -g remain-on-exit on\n' >"$root/tmux.conf"
    rm -f "$root/kestrel.code"
    tmux -L "$socket" -f "$root/tmux.conf" new-session -d -s menu -x 80 -y 30 -c "$start_host" \
        "env XDG_CONFIG_HOME='$root/config' TERM=ansi '$KESTREL_BINARY'; echo \$? >'$root/kestrel.code'"
    deadline=$((SECONDS + KESTREL_SECONDS))
    until tmux -L "$socket" capture-pane -p -t menu 2>/dev/null | grep -q "START DOOM"; do
        if [[ -f $root/kestrel.code ]] || ((SECONDS >= deadline)); then
            break
        fi
        sleep 0.1
    done
    if [[ ! -f $root/kestrel.code ]]; then
        for key in "$@"; do
            tmux -L "$socket" send-keys -t menu "$key"
            sleep 0.05
        done
    fi
    until [[ -s $root/kestrel.code ]] || ((SECONDS >= deadline)); do
        sleep 0.1
    done
    tmux -L "$socket" capture-pane -p -t menu >"$root/kestrel.screen" 2>/dev/null
    tmux -L "$socket" kill-server 2>/dev/null
    if [[ ! -s $root/kestrel.code ]]; then
        say "Kestrel did not end within ${KESTREL_SECONDS}s; its screen:"
        sed 's/^/    /' "$root/kestrel.screen"
        return 1
    fi
}
