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
    local name=$1 value=0 i
    for ((i = 3; i >= 0; i--)); do
        value=$((value * 256))
        ((i < ${#name})) && value=$((value + $(printf '%d' "'${name:i:1}")))
    done
    echo "$value"
}

maps_wad() {
    local iwad=$1 out=$2 count dirofs entries=() line i found pair new map data=12 dir="" lumps=0
    shift 2
    read -r count dirofs <<<"$(words_at "$iwad" 4 8)"
    mapfile -t entries < <(words_at "$iwad" "$dirofs" $((count * 16)))
    : >"$out.data"
    for pair in "$@"; do
        new=${pair%%=*} map=${pair#*=} found=-1
        for ((i = 0; i < count; i++)); do
            read -r -a line <<<"${entries[i]}"
            if [[ ${line[2]} == "$(name_word "$map")" && ${line[3]} == 0 ]]; then
                found=$i
                break
            fi
        done
        if ((found < 0)); then
            echo "map-wad: no $map in $iwad" >&2
            rm -f "$out.data"
            return 1
        fi
        for ((i = found; i <= found + 10; i++)); do
            read -r -a line <<<"${entries[i]}"
            if ((i == found)); then
                line[2]=$(name_word "$new")
            fi
            dir+=$(le32 "$data")$(le32 "${line[1]}")$(le32 "${line[2]}")$(le32 "${line[3]}")
            tail -c +$((line[0] + 1)) "$iwad" | head -c "${line[1]}" >>"$out.data"
            data=$((data + line[1]))
            lumps=$((lumps + 1))
        done
    done
    { printf 'PWAD'; printf "$(le32 "$lumps")$(le32 "$data")"; cat "$out.data"; printf "$dir"; } >"$out"
    rm -f "$out.data"
}

map_wad() { maps_wad "$1" "$4" "$3=$2"; }
