#!/usr/bin/env bash
# kestrel-play end to end in DOSBox 0.74: the menu driven in tmux writes a launch, and
# kestrel-play starts it in DOSBox (no window, no sound) against stub DOS programs that log
# where they were started, their command tail, their standard input and the files they open.
# The user's own DOSBox configuration (HOME/.dosbox) mounts C: itself and runs a stub of its
# own first: it is kept, and the drive table still decides what C: is.
#
#   play_dosbox.sh BUILD_DIR
#
# Installs dosbox, nasm and tmux when missing; skips (exit 0) only when dosbox cannot be had.
set -u
BUILD=${1:?usage: play_dosbox.sh BUILD_DIR}
BUILD=$(cd "$BUILD" && pwd)
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../dosbox/harness.sh
source "$HERE/../dosbox/harness.sh"
say() { printf 'play_dosbox: %s\n' "$*"; }

ensure_tools

WORK=$(mktemp -d /tmp/kestrel-play-dosbox.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
PLAY=$BUILD/kestrel-play
MKWAD=$BUILD/mkwad
KESTREL_SECONDS=40
# The user's own configuration file, as DOSBox names it after its version (Debian: 0.74-3).
USER_CONF=dosbox-$(dosbox -version 2>/dev/null | sed -n 's/^DOSBox version \([^,]*\),.*/\1/p').conf
for program in "$PLAY" "$BUILD/kestrel" "$MKWAD"; do
    [[ -x $program ]] || { say "FAILED: $program is missing"; exit 1; }
done

# A case root: C: = c/, D: = d/ in the drive table; the stub USER in C:\BIN, run by the user's
# own DOSBox configuration; the stub DOOM in the DOOM directory (a host path below the root);
# (which also opens the files named on the tail after its response file); KESTREL.CFG
# (standard input) in C:\TOOLS; a start script for tmux that runs kestrel-play
# with the arguments given after the root.
new_root() {
    local root="$WORK/$1" doom_dir=$2 arguments
    shift 2
    mkdir -p "$root/c/TOOLS" "$root/d" "$root/home/.dosbox" "$root/config/kestrel"
    build_stubs "$root/c/BIN" USER || return 1
    mkdir -p "$root/$doom_dir"
    nasm -f bin -DTAILWADS -DPROG='"DOOM"' -DLOG='"C:\E2E.LOG"' -o "$root/$doom_dir/DOOM.COM" \
        "$HARNESS_DIR/stub.asm" || return 1
    printf 'C: %s\nD: %s\n' "$root/c" "$root/d" >"$root/config/kestrel/drives"
    sed 's/$/\r/' >"$root/c/TOOLS/KESTREL.CFG"
    cat >"$root/home/.dosbox/$USER_CONF" <<CONF
[dosbox]
memsize=16
[cpu]
cycles=max
[mixer]
nosound=true
[sblaster]
sbtype=none
[gus]
gus=false
[speaker]
pcspeaker=false
[midi]
mpu401=none
[autoexec]
mount c "$root/c"
C:\\BIN\\USER
CONF
    arguments=
    (($#)) && printf -v arguments '%q ' "$@"
    printf '#!/bin/sh\nHOME=%q SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec %q %s\n' \
        "$root/home" "$PLAY" "$arguments" >"$root/play.sh"
    chmod +x "$root/play.sh"
    printf '%s\n' "$root"
}

make_wads() {
    local root=$1 path
    shift
    for path in "$@"; do
        mkdir -p "$(dirname "$root/$path")"
        "$MKWAD" "$root/$path" E1M1 THINGS:10 LINEDEFS:14 SIDEDEFS VERTEXES SEGS SSECTORS \
            NODES SECTORS >/dev/null || return 1
    done
}

# kestrel-play in C:\TOOLS in tmux, the keys typed into the menu; then DOSBox must have ended
# by itself (code 0) and the stubs' log must be the expected text on standard input.
play_and_check() {
    local root=$1 title=$2 expected
    shift 2
    expected=$(cat)
    rm -f "$root/c/E2E.LOG"
    KESTREL_BINARY=$root/play.sh
    run_kestrel "$root" "$root/c/TOOLS" "$@" || { fail "$title: did not end"; return 1; }
    if [[ $(cat "$root/kestrel.code") != 0 ]]; then
        fail "$title: kestrel-play and DOSBox ended with code $(cat "$root/kestrel.code")"
        sed '/^$/d; s/^/    /' "$root/kestrel.screen"
        return 1
    fi
    check_log "$root" "$title" "$expected" "$root/c/TOOLS/START.BAT"
}

USER_RECORD=$'RUN USER\nDIR Z:\\\nTAIL []\nIN CON\nEND'

# DOOM 1.666, DOOMDIR on D:, files on both drives under aliased names: the ones whose names
# DOOM's response-file reader would cut (the '~') go on the START.BAT line after the response
# file. No engine option: DOOM.COM in the DOOM directory makes it DOSBox.
case_response_file() {
    local root
    root=$(new_root response-file d/DOOM <<'CFG'
DOOMVERSION 1.666
DOOMDIR D:\DOOM
WADDIR D:\DOOM\WADS C:\WADS
SORTFILES NAME
CFG
) || return 1
    make_wads "$root" d/DOOM/WADS/alpha.wad "d/DOOM/WADS/first long name.wad" \
        "c/WADS/second map set.wad" || return 1
    play_and_check "$root" "response file (1.666), files aliased on two drives" \
        S F Space Down Space Down Space Enter <<LOG
$USER_RECORD
RUN DOOM
DIR D:\\DOOM
TAIL [ @C:\\TOOLS\\START.OPT WADS\\FIRSTL~1.WAD C:\\WADS\\SECOND~1.WAD]
IN 0D0A
OPTFILE C:\\TOOLS\\START.OPT
OPT [-SKILL]
OPT [4]
OPT [-DEVPARM]
OPT [-FAST]
OPT [-FILE]
OPT [WADS\\ALPHA.WAD]
WAD WADS\\ALPHA.WAD OK
WAD WADS\\FIRSTL~1.WAD OK
WAD C:\\WADS\\SECOND~1.WAD OK
END
LOG
}

# DOOM 1.2, DOOMDIR on the start drive, parameters on the command line: aliased names on D:
# and a '%' that START.BAT doubles and DOSBox's batch reader halves again.
case_command_line() {
    local root
    root=$(new_root command-line c/DOOM --dosbox <<'CFG'
DOOMVERSION 1.2
DOOMDIR C:\DOOM
WADDIR C:\DOOM\WADS D:\LEVELS
SORTFILES NAME
CFG
) || return 1
    make_wads "$root" "c/DOOM/WADS/100%.wad" "d/LEVELS/long level one.wad" \
        "d/LEVELS/long level two.wad" || return 1
    play_and_check "$root" "command line (1.2), aliased names on another drive" \
        P Space Down Space Down Space Enter <<LOG
$USER_RECORD
RUN DOOM
DIR C:\\DOOM
TAIL [ -DEVPARM -RESPAWN -FILE WADS\\100%.WAD D:\\LEVELS\\LONGLE~1.WAD D:\\LEVELS\\LONGLE~2.WAD]
IN 0D0A
WAD WADS\\100%.WAD OK
WAD D:\\LEVELS\\LONGLE~1.WAD OK
WAD D:\\LEVELS\\LONGLE~2.WAD OK
END
LOG
}

# The same launch form written by hand as the writer writes it (the files from the first one
# with a '~' on the START.BAT line), on both drives, and a DOOM directory below the start
# drive's root. A copy of kestrel-play beside a stand-in kestrel that ends with 0 starts it.
case_response_file_written() {
    local root code
    root=$(new_root written c/GAMES/DOOM --dosbox </dev/null) || return 1
    # D: is a host directory with blanks and a '%', which must reach DOSBox's mount intact.
    printf 'C: %s\nD: %s\n' "$root/c" "$root/my d drive 100%" >"$root/config/kestrel/drives"
    make_wads "$root" c/GAMES/DOOM/WADS/alpha.wad "c/GAMES/DOOM/WADS/first long name.wad" \
        "my d drive 100%/second map set.wad" || return 1
    printf '@ECHO OFF\r\nCD \\GAMES\\DOOM\r\nECHO.| DOOM @C:\\TOOLS\\START.OPT WADS\\FIRSTL~1.WAD D:\\SECOND~1.WAD\r\nCD \\TOOLS\r\n' \
        >"$root/c/TOOLS/START.BAT"
    printf -- '-SKILL\r\n1\r\n-WARP\r\n2\r\n5\r\n-NOSOUND\r\n-FILE\r\nWADS\\ALPHA.WAD\r\n' \
        >"$root/c/TOOLS/START.OPT"
    mkdir -p "$root/bin"
    cp "$PLAY" "$root/bin/kestrel-play"
    printf '#!/bin/sh\nexit 0\n' >"$root/bin/kestrel"
    chmod +x "$root/bin/kestrel"
    rm -f "$root/c/E2E.LOG"
    (cd "$root/c/TOOLS" && HOME="$root/home" XDG_CONFIG_HOME="$root/config" \
        SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -k 2 "$DOSBOX_SECONDS" \
        "$root/bin/kestrel-play" --dosbox >"$root/play.out" 2>&1 </dev/null)
    code=$?
    if ((code != 0)); then
        fail "written response file: kestrel-play and DOSBox ended with code $code"
        sed 's/^/    /' "$root/play.out"
        return 1
    fi
    local expected actual
    expected=$(cat <<LOG
$USER_RECORD
RUN DOOM
DIR C:\\GAMES\\DOOM
TAIL [ @C:\\TOOLS\\START.OPT WADS\\FIRSTL~1.WAD D:\\SECOND~1.WAD]
IN 0D0A
OPTFILE C:\\TOOLS\\START.OPT
OPT [-SKILL]
OPT [1]
OPT [-WARP]
OPT [2]
OPT [5]
OPT [-NOSOUND]
OPT [-FILE]
OPT [WADS\\ALPHA.WAD]
WAD WADS\\ALPHA.WAD OK
WAD WADS\\FIRSTL~1.WAD OK
WAD D:\\SECOND~1.WAD OK
END
LOG
)
    actual=$(read_log "$root/c/E2E.LOG")
    if [[ $expected != "$actual" ]]; then
        fail "written response file: what the DOS programs saw differs from what was expected:"
        diff -u --label expected --label seen <(printf '%s\n' "$expected") \
            <(printf '%s\n' "$actual") | sed 's/^/    /'
        return 1
    fi
    say "ok response file as written, aliased names on the START.BAT line"
}

# An IPX game for 3 (DOOM 1.666, the start directory the DOOM directory), hosted on a free
# port: DOSBox runs IPXSETUP as START.BAT says, chosen because IPXSETUP.COM is there, after
# the autoexec has started the IPX server (the stub leaves at once; no one joins).
case_network_game() {
    local root port=$((20000 + RANDOM % 40000))
    root=$(new_root network c/TOOLS --host "$port" <<'CFG'
DOOMVERSION 1.666
WADDIR C:\TOOLS
SETPLAYTYPE IPX SETNODES 3
CFG
) || return 1
    build_stubs "$root/c/TOOLS" IPXSETUP || return 1
    make_wads "$root" c/TOOLS/alpha.wad || return 1
    play_and_check "$root" "IPX game, DOOM in the start directory" Space Enter <<LOG
$USER_RECORD
RUN IPXSETUP
DIR C:\\TOOLS
TAIL [ @C:\\TOOLS\\START.OPT]
IN 0D0A
OPTFILE C:\\TOOLS\\START.OPT
OPT [-NODES]
OPT [3]
OPT [-FILE]
OPT [\\TOOLS\\ALPHA.WAD]
WAD \\TOOLS\\ALPHA.WAD OK
END
LOG
}

run_case case_response_file
run_case case_command_line
run_case case_response_file_written
run_case case_network_game
if ((FAILURES)); then
    say "FAILED ($FAILURES)"
    exit 1
fi
say "PASSED"
