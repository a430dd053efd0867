#!/usr/bin/env bash
# End to end in a real DOS shell: START.BAT run in DOSBox against stub DOOM, IPXSETUP and
# SERSETUP programs that log where they were started and what they were given.
#
#   dosbox_e2e.sh BUILD_DIR
#
# Installs dosbox, nasm and tmux when missing; skips (exit 0) only when dosbox cannot be had.
set -u
BUILD=${1:?usage: dosbox_e2e.sh BUILD_DIR}
BUILD=$(cd "$BUILD" && pwd)
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../dosbox/harness.sh
source "$HERE/../dosbox/harness.sh"

ensure_tools

WORK=$(mktemp -d /tmp/kestrel-dosbox.XXXXXX)
trap 'rm -rf "$WORK"' EXIT

say "DOSBox 0.74's shell does not run pipes; each 'A| B' line of START.BAT runs as MS-DOS's"
say "COMMAND.COM runs it: A's output to PIPE.TMP, then B with PIPE.TMP as standard input"

# A fresh case root: C: and D: with the stub AFTER in C:\BIN and the stub DOOM, IPXSETUP and
# SERSETUP in the DOOM directory DOOM_DIR (a host path below the root, such as d/DOOM).
new_root() {
    local name=$1 doom_dir=$2 root="$WORK/$1"
    mkdir -p "$root/c" "$root/d"
    build_stubs "$root/c/BIN" AFTER || return 1
    build_stubs "$root/$doom_dir" DOOM IPXSETUP SERSETUP || return 1
    printf '%s\n' "$root"
}

# An empty file for each host path given (relative to ROOT), directories made as needed.
touch_files() {
    local root=$1 path
    shift
    for path in "$@"; do
        mkdir -p "$(dirname "$root/$path")"
        : >"$root/$path"
    done
}

after_record() {
    printf 'RUN AFTER\nDIR %s\nTAIL []\nIN CON\nEND\n' "$1"
}

# The harness on hand-written batch files of both forms, so that a failure in the cases
# below points at the program and not at the harness.
harness_check() {
    local root
    root=$(new_root harness d/DOOM) || return 1
    touch_files "$root" d/DOOM/WADS/A.WAD c/WADS/B.WAD
    mkdir -p "$root/c/TOOLS"
    printf '@ECHO OFF\r\nD:\r\nCD \\DOOM\r\nECHO.| IPXSETUP @C:\\TOOLS\\START.OPT\r\nC:\r\nCD \\TOOLS\r\n' \
        >"$root/c/TOOLS/START.BAT"
    printf -- '-NODES\r\n3\r\n-DEVPARM\r\n-FAST\r\n-FILE\r\nWADS\\A.WAD\r\nC:\\WADS\\B.WAD\r\n' \
        >"$root/c/TOOLS/START.OPT"
    check_in_dosbox "$root" '\TOOLS' START.BAT "harness: response file, DOOMDIR on D:" <<EOF
RUN IPXSETUP
DIR D:\\DOOM
TAIL [ @C:\\TOOLS\\START.OPT]
IN 0D0A
OPTFILE C:\\TOOLS\\START.OPT
OPT [-NODES]
OPT [3]
OPT [-DEVPARM]
OPT [-FAST]
OPT [-FILE]
OPT [WADS\\A.WAD]
OPT [C:\\WADS\\B.WAD]
WAD WADS\\A.WAD OK
WAD C:\\WADS\\B.WAD OK
END
$(after_record 'C:\TOOLS')
EOF
    printf '@ECHO OFF\r\nCD \\DOOM\r\nECHO.| DOOM -SKILL 4 -FILE WADS\\A.WAD \\WADS\\B.WAD\r\nCD \\TOOLS\r\n' \
        >"$root/c/TOOLS/START.BAT"
    touch_files "$root" c/DOOM/WADS/A.WAD
    build_stubs "$root/c/DOOM" DOOM || return 1
    check_in_dosbox "$root" '\TOOLS' START.BAT "harness: command line, DOOMDIR on C:" <<EOF
RUN DOOM
DIR C:\\DOOM
TAIL [ -SKILL 4 -FILE WADS\\A.WAD \\WADS\\B.WAD]
IN 0D0A
WAD WADS\\A.WAD OK
WAD \\WADS\\B.WAD OK
END
$(after_record 'C:\TOOLS')
EOF
    return 0
}

harness_check || ((FAILURES += 1))

if ((FAILURES)); then
    say "FAILED ($FAILURES)"
    exit 1
fi
say "PASSED"
