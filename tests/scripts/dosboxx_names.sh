#!/usr/bin/env bash
# DOS names against DOSBox-X itself, with the drive table's "NAMES DOSBOX-X" line: for a table
# of hostile host names and seeded directories, every name Kestrel lists is one that DOSBox-X's
# DIR lists once, opening it in DOSBox-X reaches the host file Kestrel read (its summary names
# the map that only that file holds), kestrel-play's port gets that file too, and every name
# DOSBox-X lists once and can open as a file is in Kestrel's list. Then START.BAT launches of
# such files run in DOSBox-X, where a stub DOOM opens every file named.
#
#   dosboxx_names.sh BUILD_DIR [DIRECTORIES]
#
# The DOSBox-X is the WebAssembly build of the npm package "emulators" (tests/dosboxx/
# package.json), installed into BUILD_DIR/dosboxx and run under Node.js by
# tests/dosboxx/run_dosboxx.js. It runs over an in-memory copy of the directories, made in the
# order the host reads them, with "." and ".." first. tmpfs reads them in that place too, so the
# cases live on tmpfs (/dev/shm): there both see one order. What the copy cannot show is named
# in run_dosboxx.js (a real file system's own order of "." and "..", links, permissions).
# DIRECTORIES (default DOSBOXX_NAMES_DIRECTORIES, else 40) seeded directories come after the
# table; DOSBOXX_NAMES_SEED changes the seed.
set -u
BUILD=${1:?usage: dosboxx_names.sh BUILD_DIR [DIRECTORIES]}
BUILD=$(cd "$BUILD" && pwd)
WANTED=${2:-${DOSBOXX_NAMES_DIRECTORIES:-40}}
SEED=${DOSBOXX_NAMES_SEED:-2027}
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../dosbox/harness.sh
source "$HERE/../dosbox/harness.sh"
# shellcheck source=../dosbox/names_check.sh
source "$HERE/../dosbox/names_check.sh"
say() { printf 'dosboxx_names: %s\n' "$*"; }

KESTREL_BINARY=$BUILD/kestrel
MKWAD=$BUILD/mkwad
RUNNER=$HERE/../dosboxx/run_dosboxx.js
DOSBOXX_SECONDS=${DOSBOXX_SECONDS:-60}

# Node.js, nasm and tmux from the machine; the npm package into the build tree, at the version
# and checksum of tests/dosboxx/package-lock.json. Ends the test as skipped when DOSBox-X
# cannot be had.
ensure_dosboxx() {
    local tool package=$BUILD/dosboxx
    for tool in node npm nasm tmux timeout; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "dosboxx_names: SKIPPED ($tool is not installed)"
            exit 0
        fi
    done
    if [[ ! -f $package/node_modules/emulators/package.json ]] ||
        ! cmp -s "$HERE/../dosboxx/package-lock.json" "$package/package-lock.json"; then
        mkdir -p "$package"
        cp "$HERE/../dosboxx/package.json" "$HERE/../dosboxx/package-lock.json" "$package/"
        if ! (cd "$package" && timeout 300 npm ci --ignore-scripts --no-audit --no-fund) \
            >"$package/npm.log" 2>&1; then
            echo "dosboxx_names: SKIPPED (the npm package emulators cannot be installed:" \
                "$(tail -n 1 "$package/npm.log"))"
            exit 0
        fi
    fi
    export NODE_PATH=$package/node_modules
}

if [[ $(stat -f -c %T /dev/shm 2>/dev/null) != tmpfs ]]; then
    echo "dosboxx_names: SKIPPED (no tmpfs at /dev/shm, where DOSBox-X's copy reads as the host)"
    exit 0
fi
ensure_dosboxx

WORKS=()
cleanup() { rm -rf "${WORKS[@]}"; }
[[ -n ${DOSBOXX_NAMES_KEEP:-} ]] || trap cleanup EXIT

# Runs the lines given as C:\RUN.BAT in DOSBox-X, C: being ROOT/c, under a time limit.
run_in_dosboxx() {
    local root=$1 status
    shift
    write_batch "$root" "$@"
    printf '[sdl]\nautolock=false\n[cpu]\ncycles=max\n[autoexec]\nmount c "%s"\nC:\nCALL C:\\RUN.BAT\nexit\n' \
        "$root/c" >"$root/dosboxx.conf"
    timeout -k 2 "$DOSBOXX_SECONDS" node "$RUNNER" "$root/dosboxx.conf" >"$root/dosboxx.out" 2>&1
    status=$?
    if ((status != 0)); then
        say "DOSBox-X did not finish (status $status): $(tail -n 2 "$root/dosboxx.out" | tr '\n' ' ')"
        return 1
    fi
}

MAPS=()
for e in 1 2 3 4; do
    for m in 1 2 3 4 5 6 7 8 9; do
        MAPS+=("E${e}M$m")
    done
done

# Makes directory DIR with the host names given, in that order, each a WAD of its own map that
# ends in a tag of its own; records "TAG MAP HOSTPATH" in ROOT/files.txt. tmpfs reads the
# newest entry first, so the names are made last to first: the directory reads them as given.
FILE_NUMBER=0
make_directory() {
    local root=$1 dir=$2 k tag names=("${@:3}")
    mkdir -p "$dir"
    for ((k = ${#names[@]} - 1; k >= 0; --k)); do
        ((FILE_NUMBER += 1))
        printf -v tag 'KTAG%012d' "$FILE_NUMBER"
        "$MKWAD" "$dir/${names[k]}" "${MAPS[k]}" THINGS:10 LINEDEFS:14 SIDEDEFS VERTEXES SEGS \
            SSECTORS NODES SECTORS >/dev/null || return 1
        printf '%s' "$tag" >>"$dir/${names[k]}"
        printf '%s %s %s\n' "$tag" "${MAPS[k]}" "$dir/${names[k]}" >>"$root/files.txt"
    done
}

# The table: each row a directory, read in the order given.
TABLE=(
    'x+y.wad|a,b.wad|a;b.wad|a=b.wad|a[b.wad|a]b.wad|plain.wad'
    'a b.wad| lead.wad|trail .wad|two  blanks.wad'
    'abc.def.wad|x.y.z.wad|.hid.wad|..x.wad|a..b.wad|dot..wad'
    'abcdefghij.wad|abcdefghijk.wad|longfilename.wad|abcdefgh.wadx'
    'Case.wad|CASE.wad|case.WAD|other.wad'
    'a~1.wad|q~b.wad|b.s.wad|b~1.wad|z~.wad'
    'con.wad|nul.wad|com5.wad|caf\xc3\xa9.wad|\xe6\x97\xa5.wad'
)

# Seeded names: short bases that look like aliases, hostile bytes, blanks, dots and case twins.
draw_names() {
    local count=$((3 + RANDOM % 7)) name i
    local -A made=()
    local pieces=(a b ab abcdefgh x '~' '~1' '+' ',' ';' '=' '[' ']' ' ' . .. "'" '!' A B W)
    DRAWN=()
    while ((${#DRAWN[@]} < count)); do
        name=""
        for ((i = 0; i < 1 + RANDOM % 4; ++i)); do
            name+=${pieces[RANDOM % ${#pieces[@]}]}
        done
        name+=.wad
        [[ -n ${made[$name]:-} || $name == .wad ]] && continue
        made[$name]=1
        DRAWN+=("$name")
    done
}

measure() {
    local root k n row names=() dirs=() total=0
    root=$(mktemp -d /dev/shm/kestrel-dosboxx.XXXXXX) || return 1
    WORKS+=("$root")
    mkdir -p "$root/c/BIN" "$root/c/OUT" "$root/c/S" "$root/c/DOOM" "$root/c/TOOLS" \
        "$root/config/kestrel"
    nasm -f bin -DTAIL -o "$root/c/BIN/OPENTAIL.COM" "$HARNESS_DIR/opener.asm" || return 1
    : >"$root/files.txt"
    n=0
    for row in "${TABLE[@]}"; do
        ((n += 1))
        printf -v k '%03d' "$n"
        IFS='|' read -ra names <<<"$(printf '%b' "$row")"
        make_directory "$root" "$root/c/S/D$k" "${names[@]}" || return 1
        dirs+=("$k")
    done
    TABLE_DIRS=$n
    RANDOM=$SEED
    for ((i = 0; i < WANTED; ++i)); do
        ((n += 1))
        printf -v k '%03d' "$n"
        draw_names
        make_directory "$root" "$root/c/S/D$k" "${DRAWN[@]}" || return 1
        dirs+=("$k")
    done

    # DOSBox-X: DIR of every directory, then every listed name opened, twenty directories a run.
    local first lines
    for ((first = 0; first < ${#dirs[@]}; first += 20)); do
        lines=()
        for k in "${dirs[@]:first:20}"; do
            lines+=("CD \\S\\D$k" "DIR /A /B *.WAD > C:\\OUT\\F$k.TXT")
        done
        run_in_dosboxx "$root" "${lines[@]}" || fail "DOSBox-X did not finish its DIR" || return 1
        OPEN_LINES=()
        for k in "${dirs[@]:first:20}"; do
            add_open_lines "$root" "$k"
        done
        run_in_dosboxx "$root" "${OPEN_LINES[@]}" || fail "DOSBox-X did not finish its opens" || return 1
    done

    # Kestrel's list of all of them, with the drives for DOSBox-X.
    printf 'DOOMVERSION 1.666\r\nDOOMDIR C:\\DOOM\r\nWADDIR C:\\S /S\r\n' >"$root/c/TOOLS/KESTREL.CFG"
    printf 'NAMES DOSBOX-X\nC: %s\n' "$root/c" >"$root/config/kestrel/drives"
    run_kestrel "$root" "$root/c/TOOLS" Escape || return 1
    [[ -f $root/c/TOOLS/WADS.DSC ]] || fail "Kestrel wrote no WADS.DSC" || return 1

    read_names "$root" "${dirs[@]}"
    read_port_files "$root" "${dirs[@]}"

    # The table as seen: each host file, the name DOSBox-X lists and opens it by, Kestrel's.
    local -A dosboxx_name=() kestrel_name=()
    local tag map path word name
    for word in "${!OPENED[@]}"; do
        ((${LISTED[$word]:-0} == 1)) && dosboxx_name[${OPENED[$word]}]=${word#*|}
    done
    for word in "${!KESTREL[@]}"; do
        kestrel_name[${KESTREL[$word]}]=${word#*|}
    done
    say "the table: host name -> the name DOSBox-X lists once and opens it by / Kestrel's"
    while read -r tag map path; do
        k=${path#"$root/c/S/D"}
        k=${k%%/*}
        ((10#$k <= TABLE_DIRS)) || continue
        printf '    D%s %-20s -> %-14s / %s\n' "$k" "'${path##*/}'" \
            "${dosboxx_name[$path]:-(none)}" "${kestrel_name[$path]:-(not listed)}" |
            LC_ALL=C sed 's/[^[:print:]]/?/g'
    done < <(LC_ALL=C sort -k3 "$root/files.txt")

    # The checks.
    local bad=0 report=$root/report.txt
    : >"$report"
    for word in "${!KESTREL[@]}"; do
        ((total += 1))
        if ((${LISTED[$word]:-0} != 1)) ||
            [[ ${OPENED[$word]:-none} != "${KESTREL[$word]}" ||
                ${PORT[$word]:-none} != "${KESTREL[$word]}" ]]; then
            printf '%s: DOSBox-X lists it %s times and opens %s, Kestrel shows %s, the port gets %s\n' \
                "$word" "${LISTED[$word]:-0}" "${OPENED[$word]:-nothing}" \
                "${KESTREL[$word]}" "${PORT[$word]:-nothing}" >>"$report"
            ((bad += 1))
        fi
    done
    for word in "${!OPENED[@]}"; do
        name=${word#*|}
        # Names of printable ASCII, as Kestrel lists; devices never open as files.
        if ((${LISTED[$word]:-0} == 1)) && [[ -z ${KESTREL[$word]:-} ]] &&
            LC_ALL=C grep -q '^[!-~]*$' <<<"$name"; then
            printf '%s: DOSBox-X lists it once and opens %s, Kestrel does not list it\n' "$word" \
                "${OPENED[$word]}" >>"$report"
            ((bad += 1))
        fi
    done

    # Launches: the table's directories, every listed file marked, run in DOSBox-X with a stub
    # DOOM that opens each file named.
    nasm -f bin -DPROG='"DOOM"' -DLOG='"C:\E2E.LOG"' -DTAILWADS -o "$root/c/DOOM/DOOM.COM" \
        "$HARNESS_DIR/stub.asm" || return 1
    local count opened launches=0
    for ((n = 1; n <= TABLE_DIRS; ++n)); do
        printf -v k '%03d' "$n"
        count=$(listed_in "$k")
        printf 'DOOMVERSION 1.666\r\nDOOMDIR C:\\DOOM\r\nWADDIR C:\\S\\D%s\r\n' "$k" \
            >"$root/c/TOOLS/KESTREL.CFG"
        for ((first = 0; first < count; first += 4)); do
            marking_keys "$first" "$count"
            rm -f "$root/c/TOOLS/START."{BAT,OPT} "$root/c/TOOLS/WADS.DSC" "$root/c/E2E.LOG"
            run_kestrel "$root" "$root/c/TOOLS" "${KEYS[@]}" || return 1
            if [[ ! -f $root/c/TOOLS/START.BAT ]]; then
                printf 'D%s: the start command with files %d-%d marked wrote no START.BAT\n' \
                    "$k" "$((first + 1))" "$((first + MARKED))" >>"$report"
                sed '/^$/d; s/^/        /' "$root/kestrel.screen" >>"$report"
                ((bad += 1))
                continue
            fi
            run_in_dosboxx "$root" "CD \\TOOLS" "CALL START.BAT" ||
                fail "D$k: DOSBox-X did not finish the launch" || return 1
            opened=$(read_log "$root/c/E2E.LOG" | grep -c '^WAD .* OK$')
            if ((opened != MARKED)) || read_log "$root/c/E2E.LOG" | grep -q MISSING; then
                printf 'D%s: DOOM in DOSBox-X opened %d of the %d files marked:\n' "$k" \
                    "$opened" "$MARKED" >>"$report"
                read_log "$root/c/E2E.LOG" | sed 's/^/        /' >>"$report"
                ((bad += 1))
            fi
            ((launches += 1))
        done
    done

    # kestrel-play on these drives starts dosbox-x: here one that runs the same DOSBox-X on the
    # configuration it is given. DOOM.EXE makes kestrel-play choose DOSBox; DOS runs the stub
    # DOOM.COM first.
    local played=0
    mkdir -p "$root/engines"
    cat >"$root/engines/dosbox-x" <<SCRIPT
#!/bin/sh
while [ \$# -gt 0 ] && [ "\$1" != -conf ]; do shift; done
exec node "$RUNNER" "\$2"
SCRIPT
    chmod +x "$root/engines/dosbox-x"
    : >"$root/c/DOOM/DOOM.EXE"
    printf 'DOOMVERSION 1.666\r\nDOOMDIR C:\\DOOM\r\nWADDIR C:\\S\\D001\r\n' \
        >"$root/c/TOOLS/KESTREL.CFG"
    rm -f "$root/c/TOOLS/START."{BAT,OPT} "$root/c/E2E.LOG"
    run_kestrel "$root" "$root/c/TOOLS" Space Down Space Down Space Down Space Enter || return 1
    (cd "$root/c/TOOLS" && HOME=$root/home XDG_CONFIG_HOME=$root/config \
        PATH="$root/engines:$PATH" timeout -k 2 "$DOSBOXX_SECONDS" "$root/play/kestrel-play") \
        >"$root/play.out" 2>&1
    played=$(read_log "$root/c/E2E.LOG" | grep -c '^WAD .* OK$')
    if ((played != 4)) || read_log "$root/c/E2E.LOG" | grep -q MISSING; then
        printf 'kestrel-play in DOSBox-X: DOOM opened %d of the 4 files marked:\n' "$played" \
            >>"$report"
        sed 's/^/        /' "$root/play.out" | tail -n 5 >>"$report"
        read_log "$root/c/E2E.LOG" | sed 's/^/        /' >>"$report"
        ((bad += 1))
    fi

    if ((bad)); then
        fail "$bad of $total names differ:"
        LC_ALL=C sort "$report" | sed 's/^/    /' | head -n 40
        return 1
    fi
    say "ok: ${#dirs[@]} directories ($TABLE_DIRS of the table), $total files named, opened and" \
        "passed alike by DOSBox-X, Kestrel and kestrel-play; $launches launches run in DOSBox-X," \
        "and one started by kestrel-play in it"
}

run_case measure
if ((FAILURES)); then
    say "FAILED ($FAILURES)"
    exit 1
fi
say "PASSED"
