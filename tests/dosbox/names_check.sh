# shellcheck shell=bash
# The DOS names of a case's directories as DOSBox (or DOSBox-X) lists and opens them, against
# Kestrel's list and what kestrel-play passes to a port. Sourced after harness.sh by the name
# tests. A case ROOT holds:
#   ROOT/files.txt          "TAG MAP HOSTPATH" for each file made: a WAD of the map MAP that
#                           ends in the 16-byte tag TAG
#   ROOT/c/S/Dnnn           the directories, named by their numbers nnn
#   ROOT/c/OUT/Fnnn.TXT     what DIR /B listed there, Onnn.LOG what OPENTAIL opened
#   ROOT/c/TOOLS/WADS.DSC   Kestrel's list of them
# The results are maps keyed "Dnnn|DOSNAME".

# Writes OUT\Lnnn.LST, the names that DIR listed in directory nnn, each once, and adds to
# OPEN_LINES the DOS lines that open them with C:\BIN\OPENTAIL into OUT\Onnn.LOG. Device names
# are left out: opening CON waits for the keyboard, and DOSBox-X's WebAssembly build stops at
# AUX and COM1.
add_open_lines() {
    local root=$1 k=$2 name
    : >"$root/c/OUT/L$k.LST"
    while IFS= read -r name; do
        [[ -n $name && ! ${name%%.*} =~ ^(CON|AUX|PRN|NUL|COM[1-4]|LPT[1-3]|CLOCK\$|EMMXXXX0|MSCD001)$ ]] &&
            printf '%s\0' "$name" >>"$root/c/OUT/L$k.LST"
    done < <(dos_lines "$root/c/OUT/F$k.TXT" | LC_ALL=C sort -u)
    OPEN_LINES+=("COPY C:\\OUT\\L$k.LST C:\\NAMES.LST" "CD \\S\\D$k" "C:\\BIN\\OPENTAIL"
        "COPY C:\\OPEN.LOG C:\\OUT\\O$k.LOG")
}

# Reads what DOSBox listed and opened in the directories given by number, and Kestrel's list:
#   LISTED[Dnnn|NAME]    how many times DIR listed NAME there
#   OPENED[Dnnn|NAME]    the host file that opening NAME reached
#   KESTREL[Dnnn|NAME]   the host file whose map Kestrel's summary of NAME names
#   BY_TAG, BY_MAP       the host file of a tag, and of "HOSTDIR|MAP"
read_names() {
    local root=$1 k tag map path line hex name dirword summary
    shift
    declare -gA LISTED=() OPENED=() KESTREL=() BY_TAG=() BY_MAP=()
    while read -r tag map path; do
        BY_TAG[$tag]=$path
        BY_MAP["${path%/*}|$map"]=$path
    done <"$root/files.txt"
    for k in "$@"; do
        while IFS= read -r name; do
            [[ -n $name ]] && LISTED["D$k|$name"]=$((${LISTED["D$k|$name"]:-0} + 1))
        done < <(dos_lines "$root/c/OUT/F$k.TXT")
        while read -r line hex tag; do
            [[ $line == FILE ]] || continue
            printf -v name "$(sed 's/../\\x&/g' <<<"$hex")"
            OPENED["D$k|$name"]=${BY_TAG[$tag]:-"(tag $tag)"}
        done < <(dos_lines "$root/c/OUT/O$k.LOG")
    done
    while read -r _ dirword name summary; do
        k=${dirword##*\\}
        KESTREL["$k|$name"]=${BY_MAP["$root/c/S/$k|${summary%% *}"]:-"(summary $summary)"}
    done < <(LC_ALL=C tr -d '\r' <"$root/c/TOOLS/WADS.DSC")
}

# What kestrel-play passes to a port on a launch of each directory's files that Kestrel lists
# (read_names first): PORT[Dnnn|NAME], the host file. kestrel-play runs as a copy beside a
# kestrel that only ends, with the case's drive table.
read_port_files() {
    local root=$1 k word name line args i after names
    shift
    declare -gA PORT=()
    mkdir -p "$root/play"
    cp "$BUILD/kestrel-play" "$root/play/kestrel-play"
    printf '#!/bin/sh\nexit 0\n' >"$root/play/kestrel"
    chmod +x "$root/play/kestrel"
    printf 'IWAD' >"$root/iwad.wad"
    for k in "$@"; do
        names=()
        for word in "${!KESTREL[@]}"; do
            [[ $word == "D$k|"* ]] && names+=("${word#*|}")
        done
        ((${#names[@]})) || continue
        # '~' ends a token of DOOM's response file: the files go on the START.BAT line, as the
        # writer puts them.
        line=""
        for name in "${names[@]}"; do
            line+=" C:\\S\\D$k\\$name"
        done
        printf '@ECHO OFF\r\nCD \\DOOM\r\nECHO.| DOOM @C:\\TOOLS\\START.OPT%s\r\nCD \\TOOLS\r\n' \
            "$line" >"$root/c/TOOLS/START.BAT"
        printf -- '-FILE\r\n' >"$root/c/TOOLS/START.OPT"
        line=$(cd "$root/c/TOOLS" && XDG_CONFIG_HOME=$root/config timeout 10 \
            "$root/play/kestrel-play" --print --port /bin/true --iwad "$root/iwad.wad" | tail -n 1)
        eval "args=(${line#*&& })"
        i=0
        after=0
        for word in "${args[@]}"; do
            if ((after)); then
                PORT["D$k|${names[i]}"]=$word
                ((i += 1))
            fi
            [[ $word == -FILE ]] && after=1
        done
    done
}

# How many files Kestrel lists in directory nnn (read_names first).
listed_in() {
    local k=$1 word count=0
    for word in "${!KESTREL[@]}"; do
        [[ $word == "D$k|"* ]] && ((count += 1))
    done
    echo "$count"
}

# The keys that mark the files FIRST+1 to FIRST+4 of a list of COUNT and start the launch, in
# KEYS; MARKED says how many that marks. Four at a time: names with '~' go on the START.BAT
# line, which DOS holds to 127 characters.
marking_keys() {
    local first=$1 count=$2 i
    KEYS=()
    for ((i = 0; i < first; ++i)); do
        KEYS+=(Down)
    done
    for ((i = first; i < count && i < first + 4; ++i)); do
        KEYS+=(Space Down)
    done
    KEYS+=(Enter)
    MARKED=$((i - first))
}
