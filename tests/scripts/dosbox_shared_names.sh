#!/usr/bin/env bash
# Shared DOS names against DOSBox 0.74 itself: where two host files get one DOS name, DOSBox's
# DIR lists both and opening the name reaches one of them. For every file Kestrel lists, the
# host file that DOSBox opens under its DOS name must be the one Kestrel read (its summary
# names the map that only that file holds) and the one kestrel-play passes to a port; and no
# file that DOSBox lists once may be missing from Kestrel's list.
#
#   dosbox_shared_names.sh BUILD_DIR [DIRECTORIES]
#
# Runs on the file system of the temporary directory and on tmpfs (/dev/shm) when there is
# one: their directory reads return entries in different orders (tmpfs newest first). Each
# gets two fixed directories and DIRECTORIES (default SHARED_NAMES_DIRECTORIES, else 100) seeded
# ones, each with at least one name that DOSBox lists twice. SHARED_NAMES_SEED changes the seed.
set -u
BUILD=${1:?usage: dosbox_shared_names.sh BUILD_DIR [DIRECTORIES]}
BUILD=$(cd "$BUILD" && pwd)
WANTED=${2:-${SHARED_NAMES_DIRECTORIES:-100}}
SEED=${SHARED_NAMES_SEED:-2027}
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../dosbox/harness.sh
source "$HERE/../dosbox/harness.sh"
# shellcheck source=../dosbox/names_check.sh
source "$HERE/../dosbox/names_check.sh"

ensure_tools
KESTREL_BINARY=$BUILD/kestrel
MKWAD=$BUILD/mkwad

PLACES=("${TMPDIR:-/tmp}")
if [[ $(stat -f -c %T /dev/shm 2>/dev/null) == tmpfs ]]; then
    PLACES+=(/dev/shm)
else
    say "no tmpfs at /dev/shm: measured on ${PLACES[0]} alone"
fi
WORKS=()
cleanup() { rm -rf "${WORKS[@]}"; }
[[ -n ${SHARED_NAMES_KEEP:-} ]] || trap cleanup EXIT

MAPS=()
for e in 1 2 3; do
    for m in 1 2 3 4 5 6 7 8 9; do
        MAPS+=("E${e}M$m")
    done
done

# One file: a WAD that replaces the map MAP, ending in the 16-byte tag TAG.
make_file() {
    local path=$1 map=$2 tag=$3
    "$MKWAD" "$path" "$map" THINGS:10 LINEDEFS:14 SIDEDEFS VERTEXES SEGS SSECTORS NODES \
        SECTORS >/dev/null || return 1
    printf '%s' "$tag" >>"$path"
}

# Names drawn for a seeded directory: short bases that look like aliases, and names that get
# aliases of those bases, so that the numbering of rule 6 meets plain names and gives one name
# twice. Sets DRAWN (in this shell, so that RANDOM goes on from one directory to the next).
draw_names() {
    local count=$((3 + RANDOM % 7)) name l x y d
    local -A made=()
    DRAWN=()
    while ((${#DRAWN[@]} < count)); do
        l=${LETTERS:RANDOM%2:1}
        x=${LETTERS:2+RANDOM%4:1}
        y=${LETTERS:6+RANDOM%2:1}
        d=$((1 + RANDOM % 3))
        case $((RANDOM % 10)) in
        0) name="$l~$d.wad" ;;
        1) name="$l.$x.wad" ;;
        2) name="$l..$x.wad" ;;
        3) name="$l.$x.$y.wad" ;;
        4) name="${l}bcdef~$d.wad" ;;
        5) name="${l}bcdefghij$x.wad" ;;
        6) name="$l $x.wad" ;;
        7) name="${l}bcdef $x.wad" ;;
        8) name="$l~$x.wad" ;;
        9) name="$l$x$y.wad" ;;
        esac
        [[ -n ${made[$name]:-} ]] && continue
        made[$name]=1
        DRAWN+=("$name")
    done
}
LETTERS=abpqrstu

# Makes directory DIR (a host path) with the host names given, in that order; records each
# file's map and tag in ROOT/files.txt as "TAG MAP HOSTPATH".
make_directory() {
    local root=$1 dir=$2 name k=0 tag
    shift 2
    mkdir -p "$dir"
    for name in "$@"; do
        ((FILE_NUMBER += 1))
        printf -v tag 'KTAG%012d' "$FILE_NUMBER"
        make_file "$dir/$name" "${MAPS[k]}" "$tag" || return 1
        printf '%s %s %s\n' "$tag" "${MAPS[k]}" "$dir/$name" >>"$root/files.txt"
        ((k += 1))
    done
}

# Lists the directories \S\Dnnn of ROOT given as numbers with DOSBox's DIR into OUT\Fnnn.TXT.
dosbox_dir() {
    local root=$1 k lines=()
    shift
    for k in "$@"; do
        lines+=("CD \\S\\D$k" "DIR /B *.WAD > C:\\OUT\\F$k.TXT")
    done
    run_batch "$root" "${lines[@]}"
}

# Opens every name that DIR listed in each directory given, with OPENTAIL, into OUT\Onnn.LOG.
dosbox_open() {
    local root=$1 k
    shift
    OPEN_LINES=()
    for k in "$@"; do
        add_open_lines "$root" "$k"
    done
    run_batch "$root" "${OPEN_LINES[@]}"
}

# The measurement on one file system.
measure_on() {
    local place=$1 root k n kept=() candidates total_dups=0 checked=0
    root=$(mktemp -d "$place/kestrel-shared.XXXXXX") || return 1
    WORKS+=("$root")
    mkdir -p "$root/c/BIN" "$root/c/OUT" "$root/c/S" "$root/c/DOOM" "$root/c/TOOLS" \
        "$root/config/kestrel"
    nasm -f bin -DTAIL -o "$root/c/BIN/OPENTAIL.COM" "$HARNESS_DIR/opener.asm" || return 1
    : >"$root/files.txt"
    FILE_NUMBER=0
    # The fixtures: made in this order, each in its own directory.
    make_directory "$root" "$root/c/S/D001" 'a~b.wad' a..b.wad a.b.c.wad abcdefghij.wad || return 1
    make_directory "$root" "$root/c/S/D002" zz2.wad zz1.wad 'a~b.wad' a..b.wad a.b.c.wad \
        abcdefghij.wad || return 1
    kept=(001 002)
    # Seeded directories: drawn, listed by DOSBox, kept when a name is listed twice.
    RANDOM=$SEED
    n=3
    while ((${#kept[@]} < WANTED + 2 && n < 20 * WANTED + 3)); do
        candidates=()
        for ((k = 0; k < WANTED; ++k, ++n)); do
            printf -v dir 'D%03d' "$n"
            draw_names
            make_directory "$root" "$root/c/S/$dir" "${DRAWN[@]}" || return 1
            candidates+=("${dir#D}")
        done
        dosbox_dir "$root" "${candidates[@]}" || fail "DOSBox did not finish its DIR" || return 1
        for k in "${candidates[@]}"; do
            if [[ -n $(dos_lines "$root/c/OUT/F$k.TXT" | LC_ALL=C sort | uniq -d) ]] &&
                ((${#kept[@]} < WANTED + 2)); then
                kept+=("$k")
            else
                rm -rf "$root/c/S/D$k"
                grep -v "/c/S/D$k/" "$root/files.txt" >"$root/files.new"
                mv "$root/files.new" "$root/files.txt"
            fi
        done
    done
    # DOSBox again on the kept directories alone: DIR, then each listed name opened.
    rm -f "$root/c/OUT/"*
    dosbox_dir "$root" "${kept[@]}" || fail "DOSBox did not finish its DIR" || return 1
    dosbox_open "$root" "${kept[@]}" || fail "DOSBox did not finish its opens" || return 1

    # Kestrel's list of all of them (its WAD info file: directory, name, summary).
    printf 'DOOMVERSION 1.666\r\nDOOMDIR C:\\DOOM\r\nWADDIR C:\\S /S\r\n' >"$root/c/TOOLS/KESTREL.CFG"
    printf 'C: %s\n' "$root/c" >"$root/config/kestrel/drives"
    run_kestrel "$root" "$root/c/TOOLS" Escape || return 1
    [[ -f $root/c/TOOLS/WADS.DSC ]] || fail "Kestrel wrote no WADS.DSC" || return 1

    read_names "$root" "${kept[@]}"
    read_port_files "$root" "${kept[@]}"

    # The checks.
    local bad=0 report=$root/report.txt word
    : >"$report"
    for word in "${!KESTREL[@]}"; do
        ((checked += 1))
        if [[ ${OPENED[$word]:-none} != "${KESTREL[$word]}" ||
            ${PORT[$word]:-none} != "${KESTREL[$word]}" ]]; then
            printf '%s: DOSBox opens %s, Kestrel shows %s, the port gets %s\n' "$word" \
                "${OPENED[$word]:-nothing}" "${KESTREL[$word]}" \
                "${PORT[$word]:-nothing}" >>"$report"
            ((bad += 1))
        fi
    done
    for word in "${!LISTED[@]}"; do
        ((LISTED[$word] > 1)) && ((total_dups += 1))
        if [[ -n ${OPENED[$word]:-} && -z ${KESTREL[$word]:-} ]]; then
            printf '%s: DOSBox opens %s, Kestrel does not list it\n' "$word" \
                "${OPENED[$word]}" >>"$report"
            ((bad += 1))
        fi
    done
    # The start command, with every listed file of a directory marked (four at a time, for the
    # length of the START.BAT line): never refused as a namesake's, in the fixtures and the first
    # seeded directories.
    local count first
    for k in "${kept[@]:0:8}"; do
        count=$(listed_in "$k")
        printf 'DOOMVERSION 1.666\r\nDOOMDIR C:\\DOOM\r\nWADDIR C:\\S\\D%s\r\n' "$k" \
            >"$root/c/TOOLS/KESTREL.CFG"
        for ((first = 0; first < count; first += 4)); do
            marking_keys "$first" "$count"
            rm -f "$root/c/TOOLS/START."{BAT,OPT} "$root/c/TOOLS/WADS.DSC"
            run_kestrel "$root" "$root/c/TOOLS" "${KEYS[@]}" || return 1
            if [[ $(cat "$root/kestrel.code") != 0 || ! -f $root/c/TOOLS/START.BAT ]] ||
                (($(cat "$root/c/TOOLS/START."{BAT,OPT} | grep -o 'D[0-9]*\\' | wc -l) != MARKED)); then
                printf 'D%s: the start command with files %d-%d marked wrote no launch of them\n' \
                    "$k" "$((first + 1))" "$((first + MARKED))" >>"$report"
                sed '/^$/d; s/^/        /' "$root/kestrel.screen" >>"$report"
                ((bad += 1))
            fi
        done
    done
    if ((bad)); then
        fail "$place: $bad of $checked names differ:"
        LC_ALL=C sort "$report" | sed 's/^/    /' | head -n 40
        return 1
    fi
    say "ok $place ($(df --output=fstype "$root" | tail -n 1)): ${#kept[@]} directories, $total_dups names DOSBox" \
        "lists twice or more, $checked files named, opened and passed alike by DOSBox, Kestrel" \
        "and kestrel-play"
}

for place in "${PLACES[@]}"; do
    run_case_place() { measure_on "$place"; }
    run_case run_case_place
done
if ((FAILURES)); then
    say "FAILED ($FAILURES)"
    exit 1
fi
say "PASSED"
