# PWADs of real map data taken from an IWAD (Freedoom's, say), for the demo tree and the
# engine tests: each map is its marker and the ten lumps after it, written under a new marker
# name. Sourced by bash scripts; plain bash and coreutils.
#
#   maps_wad IWAD OUT NEW=MAP...   OUT holds each MAP of IWAD under the marker NEW (E3M7=E1M1)
#   map_wad IWAD MAP NEW OUT       the same for one map

# Little-endian 32-bit words of a file: od's unsigned words from an offset.
words_at() { od -An -v -tu4 -j "$2" -N "$3" "$1"; }
# A 32-bit little-endian word, as printf escapes.
le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) \
    $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }
# The first word of a lump name (up to 4 characters, zero-padded) as od prints it.
name_word() {
    local name=$1 value=0 i code
    for ((i = 3; i >= 0; i--)); do
        value=$((value * 256))
        if ((i < ${#name})); then
            printf -v code '%d' "'${name:i:1}"
            value=$((value + code))
        fi
    done
    echo "$value"
}
# Appends to the variable dir four 32-bit little-endian words, as printf escapes.
add_entry() {
    local word escapes
    for word in "$@"; do
        printf -v escapes '\\x%02x\\x%02x\\x%02x\\x%02x' $((word & 255)) $((word >> 8 & 255)) \
            $((word >> 16 & 255)) $((word >> 24 & 255))
        dir+=$escapes
    done
}

# The directory of the IWAD last read, held for the next call: its entries ("offset size
# name-word name-word2" each) and, by name word, the first entry of each map marker.
MAP_WAD_IWAD=
MAP_WAD_ENTRIES=()
declare -A MAP_WAD_MARKERS=()
map_wad_read() {
    local count dirofs i line
    [[ $MAP_WAD_IWAD == "$1" ]] && return 0
    read -r count dirofs <<<"$(words_at "$1" 4 8)"
    mapfile -t MAP_WAD_ENTRIES < <(words_at "$1" "$dirofs" $((count * 16)))
    MAP_WAD_MARKERS=()
    for ((i = 0; i < count; i++)); do
        read -r -a line <<<"${MAP_WAD_ENTRIES[i]}"
        if [[ ${line[1]} == 0 && ${line[3]} == 0 && -z ${MAP_WAD_MARKERS[${line[2]}]:-} ]]; then
            MAP_WAD_MARKERS[${line[2]}]=$i
        fi
    done
    MAP_WAD_IWAD=$1
}

# Bytes [OFFSET, OFFSET+SIZE) of a file on the standard output.
bytes_of() { dd if="$1" bs=64K skip="$2" count="$3" iflag=skip_bytes,count_bytes status=none; }

maps_wad() {
    local iwad=$1 out=$2 pair new map found i line first end data=12 dir="" lumps=0 offsets=()
    shift 2
    map_wad_read "$iwad"
    : >"$out.data"
    for pair in "$@"; do
        new=${pair%%=*} map=${pair#*=}
        found=${MAP_WAD_MARKERS[$(name_word "$map")]:-}
        if [[ -z $found ]]; then
            echo "map-wad: no $map in $iwad" >&2
            rm -f "$out.data"
            return 1
        fi
        # The ten lumps after the marker, copied in one piece when they lie one after another.
        offsets=()
        first= end=
        for ((i = found + 1; i <= found + 10; i++)); do
            read -r -a line <<<"${MAP_WAD_ENTRIES[i]}"
            [[ -z $first ]] && first=${line[0]} end=${line[0]}
            [[ $end == x || ${line[0]} != "$end" ]] && end=x || end=$((line[0] + line[1]))
        done
        if [[ $end != x ]]; then
            bytes_of "$iwad" "$first" $((end - first)) >>"$out.data"
        fi
        for ((i = found; i <= found + 10; i++)); do
            read -r -a line <<<"${MAP_WAD_ENTRIES[i]}"
            if ((i == found)); then
                line[2]=$(name_word "$new")
            elif [[ $end == x ]]; then
                bytes_of "$iwad" "${line[0]}" "${line[1]}" >>"$out.data"
            fi
            add_entry "$data" "${line[1]}" "${line[2]}" "${line[3]}"
            data=$((data + line[1]))
            lumps=$((lumps + 1))
        done
    done
    { printf 'PWAD'; printf "$(le32 "$lumps")$(le32 "$data")"; cat "$out.data"; printf "$dir"; } >"$out"
    rm -f "$out.data"
}

map_wad() { maps_wad "$1" "$4" "$3=$2"; }
