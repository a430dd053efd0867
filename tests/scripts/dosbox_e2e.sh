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
    local doom_dir=$2 root="$WORK/$1"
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

KESTREL_BINARY=$BUILD/kestrel
# 1: the launch writer refuses a START.BAT line longer than DOS takes, so a cut fails the test
LONG_LINE_CUT_FAILS=1
MKWAD=$BUILD/mkwad

# Map WAD files at the host paths given (relative to ROOT).
make_wads() {
    local root=$1 path
    shift
    for path in "$@"; do
        "$MKWAD" "$root/$path" E1M1 THINGS:10 LINEDEFS:14 SIDEDEFS VERTEXES SEGS SSECTORS \
            NODES SECTORS >/dev/null || return 1
    done
}

# KESTREL.CFG (from standard input) in the start directory START_DIR (a DOS path on C:), and
# the drive table that maps C: and D: to the directories DOSBox mounts.
configure() {
    local root=$1 start_dir=$2 host
    host="$root/c${start_dir//\\//}"
    mkdir -p "$host" "$root/config/kestrel"
    sed 's/$/\r/' >"$host/KESTREL.CFG"
    printf 'C: %s\nD: %s\n' "$root/c" "$root/d" >"$root/config/kestrel/drives"
}

# Kestrel in START_DIR, the keys typed into its menu; it must end with code 0 and START.BAT.
start_from_menu() {
    local root=$1 start_dir=$2 host
    shift 2
    host="$root/c${start_dir//\\//}"
    run_kestrel "$root" "$host" "$@" || return 1
    if [[ $(cat "$root/kestrel.code") != 0 || ! -f $host/START.BAT ]]; then
        say "Kestrel ended with code $(cat "$root/kestrel.code") and $( [[ -f $host/START.BAT ]] \
            && echo "a" || echo "no") START.BAT; its last screen:"
        sed '/^$/d; s/^/    /' "$root/kestrel.screen"
        return 1
    fi
}

# Each case: Kestrel writes START.BAT from its menu, DOSBox runs it; the log holds the record of
# the program that START.BAT started, then that of C:\BIN\AFTER, run after START.BAT returned.

# DOOM 1.2, DOOMDIR on the start drive, null-modem on COM2. The cursor starts on the first
# entry; Space marks, Down moves. '%' in a file name must reach DOS as one '%' (a batch file
# reads "%%" as "%").
case_command_line_start_drive() {
    local root
    root=$(new_root command-line-c c/DOOM) || return 1
    make_wads "$root" c/DOOM/WADS/ALPHA.WAD 'c/DOOM/WADS/100%.WAD' c/DOOM/WADS/EP/BETA.WAD \
        c/WADS/GAMMA.WAD || return 1
    configure "$root" '\TOOLS' <<'CFG'
DOOMVERSION 1.2
DOOMDIR C:\DOOM
WADDIR C:\DOOM\WADS /S C:\WADS
SORTFILES NAME
SETPLAYTYPE NULL SETCOMPORT 2
ADDSWITCHES -NOJOY
CFG
    start_from_menu "$root" '\TOOLS' S L Space Down Down Space Down Space Enter || return 1
    check_in_dosbox "$root" '\TOOLS' START.BAT "command line (1.2), DOOMDIR on the start drive" <<'LOG'
RUN SERSETUP
DIR C:\DOOM
TAIL [ -COM2 -SKILL 4 -DEVPARM -WARP 1 2 -NOJOY -FILE WADS\100%.WAD WADS\EP\BETA.WAD \WADS\GAMMA.WAD]
IN 0D0A
WAD WADS\100%.WAD OK
WAD WADS\EP\BETA.WAD OK
WAD \WADS\GAMMA.WAD OK
END
RUN AFTER
DIR C:\TOOLS
TAIL []
IN CON
END
LOG
}

# DOOM 1.2, DOOMDIR on D:, files on both drives; one of them marked by AUTOINCLUDE. A file on
# the start drive needs its drive letter, since DOOM runs on D:.
case_command_line_other_drive() {
    local root
    root=$(new_root command-line-d d/DOOM) || return 1
    make_wads "$root" d/DOOM/WADS/ALPHA.WAD d/LEVELS/DELTA.WAD c/WADS/GAMMA.WAD || return 1
    configure "$root" '\TOOLS' <<'CFG'
DOOMVERSION 1.2
DOOMDIR D:\DOOM
WADDIR D:\DOOM\WADS C:\WADS D:\LEVELS
AUTOINCLUDE C:\WADS\GAMMA.WAD
SORTFILES NAME
CFG
    start_from_menu "$root" '\TOOLS' Space Down Space Enter || return 1
    check_in_dosbox "$root" '\TOOLS' START.BAT "command line (1.2), DOOMDIR on another drive" <<'LOG'
RUN DOOM
DIR D:\DOOM
TAIL [ -FILE WADS\ALPHA.WAD \LEVELS\DELTA.WAD C:\WADS\GAMMA.WAD]
IN 0D0A
WAD WADS\ALPHA.WAD OK
WAD \LEVELS\DELTA.WAD OK
WAD C:\WADS\GAMMA.WAD OK
END
RUN AFTER
DIR C:\TOOLS
TAIL []
IN CON
END
LOG
}

# DOOM 1.666, DOOMDIR on the start drive: the parameters in START.OPT, which DOOM finds from
# its own directory by the full path on the START.BAT line. No '%' doubling in START.OPT.
case_response_file_start_drive() {
    local root
    root=$(new_root response-file-c c/DOOM) || return 1
    make_wads "$root" c/DOOM/WADS/ALPHA.WAD 'c/DOOM/WADS/100%.WAD' || return 1
    configure "$root" '\TOOLS' <<'CFG'
DOOMVERSION 1.666
DOOMDIR C:\DOOM
WADDIR C:\DOOM\WADS
SORTFILES NAME
CFG
    start_from_menu "$root" '\TOOLS' S S F L L L Space Enter || return 1
    check_in_dosbox "$root" '\TOOLS' START.BAT "response file (1.666), DOOMDIR on the start drive" <<'LOG'
RUN DOOM
DIR C:\DOOM
TAIL [ @C:\TOOLS\START.OPT]
IN 0D0A
OPTFILE C:\TOOLS\START.OPT
OPT [-SKILL]
OPT [5]
OPT [-DEVPARM]
OPT [-FAST]
OPT [-WARP]
OPT [1]
OPT [4]
OPT [-FILE]
OPT [WADS\100%.WAD]
WAD WADS\100%.WAD OK
END
RUN AFTER
DIR C:\TOOLS
TAIL []
IN CON
END
LOG
}

# DOOM 1.666, DOOMDIR on D:, an IPX game for 3, started from the root of C: (the response
# file's path then has a single backslash, and the way back is "CD \").
case_response_file_other_drive() {
    local root
    root=$(new_root response-file-d d/DOOM) || return 1
    make_wads "$root" d/DOOM/WADS/ALPHA.WAD c/WADS/BETA.WAD || return 1
    configure "$root" '\' <<'CFG'
DOOMVERSION 1.666
DOOMDIR D:\DOOM
WADDIR D:\DOOM\WADS C:\WADS
SORTFILES NAME
SETPLAYTYPE IPX SETNODES 3
CFG
    start_from_menu "$root" '\' F Space Down Space Enter || return 1
    check_in_dosbox "$root" '\' START.BAT "response file (1.666), DOOMDIR on another drive" <<'LOG'
RUN IPXSETUP
DIR D:\DOOM
TAIL [ @C:\START.OPT]
IN 0D0A
OPTFILE C:\START.OPT
OPT [-NODES]
OPT [3]
OPT [-DEVPARM]
OPT [-FAST]
OPT [-FILE]
OPT [WADS\ALPHA.WAD]
OPT [C:\WADS\BETA.WAD]
WAD WADS\ALPHA.WAD OK
WAD C:\WADS\BETA.WAD OK
END
RUN AFTER
DIR C:\
TAIL []
IN CON
END
LOG
}

# A DOS command line holds at most 127 characters with its CR; the command tail that a program
# gets at most 126. DOOM 1.2 has no response file, so many marked files with long paths do
# not fit on the START.BAT line. DOOM must never be started with a list that DOS has cut short
# (a lost file, or a path cut in the middle): either the program refuses to write it, or what
# it writes reaches DOOM whole.
case_command_line_too_long() {
    local root host line status wads=() auto=() i
    root=$(new_root too-long d/DOOM) || return 1
    for i in 1 2 3 4 5; do
        wads+=("c/WADFILES/MEGAPACK/EPISODE$i/LEVEL00$i.WAD")
        auto+=("C:\\WADFILES\\MEGAPACK\\EPISODE$i\\LEVEL00$i.WAD")
    done
    make_wads "$root" "${wads[@]}" d/DOOM/WADS/ALPHA.WAD || return 1
    configure "$root" '\TOOLS' <<CFG
DOOMVERSION 1.2
DOOMDIR D:\\DOOM
WADDIR D:\\DOOM\\WADS C:\\WADFILES\\MEGAPACK /S
AUTOINCLUDE ${auto[*]}
CFG
    host="$root/c/TOOLS"
    # Over a limit the menu names it in a dialog and goes on: a key closes it, Esc ends the run.
    run_kestrel "$root" "$host" Space Enter x Escape || return 1
    status=$(cat "$root/kestrel.code")
    if [[ ! -f $host/START.BAT ]]; then
        say "ok too long for the command line: refused, nothing written (exit code $status)"
        return 0
    fi
    line=$(grep -a '^ECHO\.|' "$host/START.BAT" | tr -d '\r')
    say "too long for the command line: START.BAT line of ${#line} characters:"
    printf '    %s\n' "$line"
    rewrite_pipes "$host/START.BAT" "$host/PIPED.BAT"
    rm -f "$root/c/E2E.LOG"
    write_conf "$root" '\TOOLS' PIPED.BAT
    run_dosbox "$root" || fail "too long: DOSBox did not finish" || return 1
    say "what DOOM got in DOSBox:"
    read_log "$root/c/E2E.LOG" | sed -n '1,/^END$/p' | sed 's/^/    /'
    if [[ "$(read_log "$root/c/E2E.LOG" | grep -m1 '^TAIL ')" != "TAIL [ ${line#ECHO.| DOOM }]" ]]; then
        if ((LONG_LINE_CUT_FAILS)); then
            fail "too long for the command line: DOOM got a cut parameter list"
            return 1
        fi
        say "NOTE too long for the command line: DOOM got a cut parameter list (known, reported)"
        return 0
    fi
    say "ok too long for the command line: DOOM got the whole list"
}

# ---- DOS names: DOSBox's own against Kestrel's ------------------------------------------------

# Every *.WAD file that DOSBox lists below the DOS directory START (C:) and also opens as a
# file, as "\DIR\SUB\NAME.WAD" lines: DOSBox's own DIR names each level's files and
# subdirectories, then OPENER tries each file name as a DOS program would. One DOSBox run lists
# a level, one opens its files. Directories that CD cannot enter are not gone into.
dosbox_wads_below() {
    local root=$1 dirs=("$2") next k dir line name hex lines
    mkdir -p "$root/c/OUT"
    while ((${#dirs[@]})); do
        rm -f "$root/c/OUT/"*
        lines=()
        for k in "${!dirs[@]}"; do
            lines+=("CD ${dirs[k]}" "CD > C:\\OUT\\P$k.TXT" "DIR /B *.WAD > C:\\OUT\\F$k.TXT"
                "DIR /B /AD > C:\\OUT\\D$k.TXT")
        done
        run_batch "$root" "${lines[@]}" || return 1
        lines=()
        next=()
        for k in "${!dirs[@]}"; do
            dir=${dirs[k]}
            [[ "$(dos_lines "$root/c/OUT/P$k.TXT")" == "C:$dir" ]] || continue
            : >"$root/c/OUT/L$k.LST"
            while IFS= read -r name; do
                [[ -n $name ]] && printf '%s\0' "$name" >>"$root/c/OUT/L$k.LST"
            done < <(dos_lines "$root/c/OUT/F$k.TXT")
            lines+=("COPY C:\\OUT\\L$k.LST C:\\NAMES.LST" "CD $dir" "C:\\BIN\\OPENER"
                "COPY C:\\OPEN.LOG C:\\OUT\\O$k.LOG")
            while IFS= read -r name; do
                [[ -n $name && $name != . && $name != .. ]] && next+=("$dir\\$name")
            done < <(dos_lines "$root/c/OUT/D$k.TXT")
        done
        if ((${#lines[@]})); then
            run_batch "$root" "${lines[@]}" || return 1
            for k in "${!dirs[@]}"; do
                while read -r line hex; do
                    [[ $line == FILE ]] || continue
                    printf '%s\\' "${dirs[k]}"
                    printf "$(sed 's/../\\x&/g' <<<"$hex")"
                    printf '\n'
                done < <(dos_lines "$root/c/OUT/O$k.LOG")
            done
        fi
        dirs=("${next[@]}")
    done
}

# Kestrel's names of the same files: the directory and file words of its WAD info file.
kestrel_wads_in() {
    LC_ALL=C awk '{ sub(/\r$/, ""); print $2 "\\" $3 }' "$1"
}

# Makes each host path given (relative to ROOT) a copy of one small WAD, directories as needed.
copy_wads() {
    local root=$1 path
    shift
    for path in "$@"; do
        mkdir -p "$(dirname "$root/$path")"
        cp "$root/proto.wad" "$root/$path"
    done
}

# Directories and files with long, blank-holding, case-twin, dotted, colliding and device names,
# more than nine of one prefix, links, and one file for every printable byte and every byte
# 128-255, all made in an order unlike their byte order. What DOSBox's DIR lists and opens of
# them must be what Kestrel's search finds, name for name.
case_dos_names() {
    local root b names=() dosbox kestrel
    root=$(new_root dos-names c/DOOM) || return 1
    nasm -f bin -o "$root/c/BIN/OPENER.COM" "$HARNESS_DIR/opener.asm" || return 1
    make_wads "$root" proto.wad || return 1
    names=(
        "wadsdir-zulu/map.wad" "longname 12.wad" "wadsdir-alpha/map.wad" "longname 3.wad"
        "case.wad" "wadsdir-mike/map.wad" "longname 7.wad" "CASE.WAD" "longname 1.wad"
        "wadsdir-bravo/map.wad" "longname 10.wad" "Case.Wad" "longname 5.wad" "longna~1.wad"
        "longname 9.wad" "Long Name.wad" "longname 2.wad" "long name x.wad" "longname 11.wad"
        "my map.wad" "longname 6.wad" " lead.wad" "longname 4.wad" "trail .wad" "longname 8.wad"
        "a.b.wad" "abc.tar.wad" "x..wad" ".hidden.wad" ".h.wad" "con.wad" "x;y.wad" "aux.wad"
        "ok+y.wad" "trailing long.wad" "zz.wad" "ZZ.wad" "wadsdir-mike/long nested dir/deep.wad"
        ".hiddir/in.wad" "Sub Dir/alpha.wad" "sub.dir.x/map.wad" "wadsdir-alpha/Map.wad"
    )
    copy_wads "$root" "${names[@]/#/c/NAMES/}"
    touch_files "$root" c/NAMES/page.html c/NAMES/readme c/NAMES/.profile "c/NAMES/trailing.wad."
    ln -s nowhere.wad "$root/c/NAMES/long name link.wad"
    ln -s longna~1.wad "$root/c/NAMES/link to plain.wad"
    names=()
    for b in $(seq 255 -1 128) $(seq 126 -1 32); do
        case $b in
        46 | 47) continue ;; # '.' makes the name an alias; '/' cannot be in a name
        65 | 66 | 67 | 68 | 69 | 70 | 71 | 72 | 73 | 74 | 75 | 76 | 77 | 78 | 79 | 80 | 81 | 82 | \
            83 | 84 | 85 | 86 | 87 | 88 | 89 | 90)
            names+=("c/BYTES/UP/x$(printf "\\x$(printf %02x "$b")").wad") ;;
        *) names+=("c/BYTES/x$(printf "\\x$(printf %02x "$b")").wad") ;;
        esac
    done
    copy_wads "$root" "${names[@]}"
    configure "$root" '\TOOLS' <<'CFG'
DOOMVERSION 1.666
DOOMDIR C:\DOOM
WADDIR C:\NAMES /S C:\BYTES /S
CFG
    run_kestrel "$root" "$root/c/TOOLS" Escape || return 1
    [[ -f $root/c/TOOLS/WADS.DSC ]] || fail "DOS names: Kestrel wrote no WADS.DSC" || return 1
    kestrel=$(kestrel_wads_in "$root/c/TOOLS/WADS.DSC" | LC_ALL=C sort -u)
    dosbox=$( (dosbox_wads_below "$root" '\NAMES' && dosbox_wads_below "$root" '\BYTES') |
        LC_ALL=C sort -u) || fail "DOS names: DOSBox did not finish" || return 1
    if [[ $kestrel != "$dosbox" || -z $kestrel ]]; then
        fail "DOS names: DOSBox's names (left) and Kestrel's (right) differ:"
        diff --label dosbox --label kestrel <(printf '%s\n' "$dosbox") \
            <(printf '%s\n' "$kestrel") | LC_ALL=C cat -v | sed 's/^/    /'
        return 1
    fi
    say "ok DOS names: $(wc -l <<<"$kestrel") files named alike by DOSBox and Kestrel"
}

run_case harness_check
if [[ ! -x $KESTREL_BINARY || ! -x $MKWAD ]]; then
    say "FAIL: $KESTREL_BINARY or $MKWAD is missing"
    ((FAILURES += 1))
else
    for case in case_command_line_start_drive case_command_line_other_drive \
        case_response_file_start_drive case_response_file_other_drive \
        case_command_line_too_long case_dos_names; do
        run_case "$case"
    done
fi

if ((FAILURES)); then
    say "FAILED ($FAILURES)"
    exit 1
fi
say "PASSED"
