#!/usr/bin/env bash
# Builds the demo tree: drives C: and D: as host directories, DOOM in C:\DOOM, about 70 add-on
# WAD files below C:\DOOM\WADS and in D:\LEVELS, the demo KESTREL.CFG and a drive table.
# Every file is a stand-in of the right shape (lump names and sizes, zero data), enough for the
# menu. When Freedoom's Phase 1 IWAD is installed, the DOOM directory holds a link to it
# instead of a stand-in DOOM.WAD, and each add-on that holds maps alone carries real maps
# taken from it, so that a port plays them; the rest (sounds, music, sprites, graphics) stay
# stand-ins, for the list only.
# Usage: make-demo-tree.sh MKWAD TREE
set -euo pipefail
mkwad=$1
tree=$2
here=$(cd "$(dirname "$0")" && pwd)

mkdir -p "$tree/c/DOOM/WADS" "$tree/d/LEVELS" "$tree/config/kestrel"
cat >"$tree/config/kestrel/drives" <<DRIVES
# The demo's drives, as DOSBox would mount them.
C: $tree/c
D: $tree/d
DRIVES
cp "$here/KESTREL.CFG" "$tree/c/DOOM/KESTREL.CFG"

# The lumps of one map: its marker and the map data.
map() {
    printf '%s:0 THINGS:%d LINEDEFS:%d SIDEDEFS:%d VERTEXES:%d SEGS:%d SSECTORS:%d NODES:%d SECTORS:%d REJECT:%d BLOCKMAP:%d ' \
        "$1" $((RANDOM % 900 + 100)) $((RANDOM % 3000 + 500)) $((RANDOM % 5000 + 900)) \
        $((RANDOM % 900 + 200)) $((RANDOM % 4000 + 600)) $((RANDOM % 400 + 60)) \
        $((RANDOM % 3000 + 400)) $((RANDOM % 600 + 80)) $((RANDOM % 300 + 20)) $((RANDOM % 2000 + 300))
}
maps() { for m in "$@"; do map "$m"; done; }
episode() { for m in 1 2 3 4 5 6 7 8 9; do map "E$1M$m"; done; }
sounds() { for s in "$@"; do printf 'DS%s:4000 ' "$s"; done; }
music() { for s in "$@"; do printf 'D_%s:9000 ' "$s"; done; }
sprites() { printf 'S_START@0 '; for s in "$@"; do printf '%sA1:800 %sB1:800 ' "$s" "$s"; done; printf 'S_END@0 '; }
graphics() { for s in "$@"; do printf '%s:3000 ' "$s"; done; }

RANDOM=1993
w=c/DOOM/WADS
{
    echo "# demo WAD files"
    echo "$w/MAPS/HANGAR2.WAD $(maps E1M1)"
    echo "$w/MAPS/TOXIN.WAD $(maps E1M3)"
    echo "$w/MAPS/COMMAND.WAD $(maps E1M4)"
    echo "$w/MAPS/PHOBLAB.WAD $(maps E1M5)"
    echo "$w/MAPS/CENTRAL.WAD $(maps E1M6)"
    echo "$w/MAPS/COMPUTER.WAD $(maps E1M7) $(graphics COMPSTA1 COMPSTA2)"
    echo "$w/MAPS/ANOMALY.WAD $(maps E1M8) $(sprites BOSS)"
    echo "$w/MAPS/MILBASE.WAD $(maps E1M9)"
    echo "$w/MAPS/DEIMOS.WAD $(maps E2M1)"
    echo "$w/MAPS/CONTAIN.WAD $(maps E2M2 E2M3)"
    echo "$w/MAPS/REFINERY.WAD $(maps E2M3)"
    echo "$w/MAPS/DEIMLAB.WAD $(maps E2M4)"
    echo "$w/MAPS/CMDCENTR.WAD $(maps E2M5) $(sounds PISTOL SHOTGN)"
    echo "$w/MAPS/HALLS.WAD $(maps E2M6)"
    echo "$w/MAPS/SPAWNVAT.WAD $(maps E2M7)"
    echo "$w/MAPS/BABEL.WAD $(maps E2M8) $(music E2M8)"
    echo "$w/MAPS/FORTRESS.WAD $(maps E2M9)"
    echo "$w/MAPS/HELLKEEP.WAD $(maps E3M1)"
    echo "$w/MAPS/SLOUGH.WAD $(maps E3M2)"
    echo "$w/MAPS/PANDEMON.WAD $(maps E3M3)"
    echo "$w/MAPS/HOUSEPAN.WAD $(maps E3M4)"
    echo "$w/MAPS/UNHOLY.WAD $(maps E3M5)"
    echo "$w/MAPS/MTEREBUS.WAD $(maps E3M6)"
    echo "$w/MAPS/LIMBO.WAD $(maps E3M7)"
    echo "$w/MAPS/DIS.WAD $(maps E3M8)"
    echo "$w/MAPS/WARRENS.WAD $(maps E3M9)"
    echo "$w/MAPS/Bunker.wad $(maps E1M2)"
    echo "$w/MAPS/lostbase.wad $(maps E1M6)"
    echo "$w/EPISODES/Phobos_Remastered.wad $(episode 1) $(music E1M1)"
    echo "$w/MAPS/STARPORT.WAD $(maps E1M1 E1M2)"
    echo "$w/MAPS/TWINS.WAD $(maps E1M1 E1M9)"
    echo "$w/MAPS/CANYON.WAD $(maps E2M5 E2M6 E2M7)"
    echo "$w/MAPS/CRYPTS.WAD $(maps E3M2 E3M4)"
    echo "$w/MAPS/ARENA.WAD $(maps E1M1) $(graphics TITLEPIC)"
    echo "$w/MAPS/DMDUEL.WAD $(maps E1M1 E1M2 E1M3 E1M4)"
    echo "$w/EPISODES/KNEEDEEP.WAD $(episode 1)"
    echo "$w/EPISODES/SHORES.WAD $(episode 2)"
    echo "$w/EPISODES/INFERNO.WAD $(episode 3)"
    echo "$w/EPISODES/TRILOGY.WAD $(episode 1) $(episode 2) $(episode 3)"
    echo "$w/EPISODES/EXTEND.WAD $(episode 1) $(maps E2M1)"
    echo "$w/EPISODES/ODDMAPS.WAD $(maps E1M1 E1M3 E1M5 E1M7 E1M9 E2M1 E2M3 E2M5 E2M7 E2M9)"
    echo "$w/EPISODES/HALFEP.WAD $(maps E1M1 E1M2 E1M4 E1M5 E1M7 E1M8)"
    echo "$w/EPISODES/MOONBASE.WAD $(maps E2M1 E2M2 E2M3 E2M4 E2M5) $(music E2M1 E2M2)"
    echo "$w/EPISODES/HELLGATE.WAD $(maps E3M1 E3M2 E3M3) $(sprites SARG TROO) $(graphics WALL01)"
    echo "$w/SOUNDS/GUNSHOTS.WAD $(sounds PISTOL SHOTGN SAWUP SAWIDL)"
    echo "$w/SOUNDS/MONSTERS.WAD $(sounds POSIT1 POSIT2 BGSIT1 BGSIT2 CLAW)"
    echo "$w/SOUNDS/DOORS.WAD $(sounds DOROPN DORCLS BDOPN BDCLS)"
    echo "$w/SOUNDS/PLAYER.WAD $(sounds PLPAIN PDIEHI OOF NOWAY)"
    echo "$w/SOUNDS/SPEAKER.WAD DPPISTOL:200 DPSHOTGN:200 DPSAWUP:200"
    echo "$w/SOUNDS/SNDMUS.WAD $(sounds PISTOL) $(music E1M1)"
    echo "$w/MUSIC/METALMUS.WAD $(music E1M1 E1M2 E1M3 E1M4 E1M5 E1M6 E1M7 E1M8 E1M9)"
    echo "$w/MUSIC/ORCHESTR.WAD $(music E2M1 E2M2 E2M3) GENMIDI:11908"
    echo "$w/MUSIC/AMBIENT.WAD $(music E3M1 E3M2 E3M3 E3M4)"
    echo "$w/MUSIC/GUSPATCH.WAD DMXGUS:7000"
    echo "$w/MUSIC/INTERMIS.WAD $(music INTER VICTOR BUNNY)"
    echo "$w/SPRITES/NEWIMPS.WAD $(sprites TROO)"
    echo "$w/SPRITES/NEWGUNS.WAD $(sprites PISG SHTG PUNG)"
    echo "$w/SPRITES/ZOMBIES.WAD $(sprites POSS SPOS)"
    echo "$w/SPRITES/BARRELS.WAD $(sprites BAR1 BEXP)"
    echo "$w/SPRITES/DEMONS.WAD $(sprites SARG HEAD SKUL) $(sounds SGTSIT SGTATK)"
    echo "$w/GRAPHICS/WALLS.WAD $(graphics STARTAN1 STARTAN2 BROWN1 BROWN96)"
    echo "$w/GRAPHICS/FLATS.WAD F_START@0 $(graphics FLOOR0_1 FLOOR4_8 CEIL3_5) F_END@0"
    echo "$w/GRAPHICS/HUD.WAD $(graphics STBAR STARMS STTNUM0)"
    echo "$w/GRAPHICS/REDPAL.WAD PLAYPAL:10752"
    echo "$w/GRAPHICS/DARKPAL.WAD PLAYPAL:10752 COLORMAP:8704"
    echo "$w/GRAPHICS/TITLES.WAD $(graphics TITLEPIC CREDIT HELP1) PLAYPAL:10752"
    echo "$w/DEMOS/SPEEDRUN.WAD DEMO1:20000 DEMO2:18000"
    echo "$w/DEMOS/TOURNEY.WAD DEMO1:30000 DEMO2:30000 DEMO3:30000"
    echo "$w/DEMOS/WITHMAP.WAD $(maps E1M1) DEMO1:9000"
    echo "d/LEVELS/DEEPSEA.WAD $(maps E1M2)"
    echo "d/LEVELS/ICEPALAC.WAD $(maps E2M2) $(graphics ICEWALL1 ICEWALL2)"
    echo "d/LEVELS/VOLCANO.WAD $(maps E3M5 E3M6)"
    echo "d/LEVELS/MAZE.WAD $(maps E1M8)"
    echo "d/LEVELS/TINY.WAD $(maps E1M1)"
} >"$tree/demo-wads.txt"
(cd "$tree" && "$mkwad" --from demo-wads.txt)

freedoom=
for dir in "${DOOMWADDIR:-}" /usr/share/games/doom /usr/local/share/games/doom; do
    if [ -n "$dir" ] && [ -f "$dir/freedoom1.wad" ]; then
        freedoom=$dir/freedoom1.wad
        break
    fi
done
if [ -z "$freedoom" ]; then
    "$mkwad" "$tree/c/DOOM/DOOM.WAD" --iwad $(episode 1)
else
    ln -s "$freedoom" "$tree/c/DOOM/freedoom1.wad"
    # shellcheck source=../tools/map-wad.sh
    source "$here/../tools/map-wad.sh"
    # Each map of an add-on is one of Freedoom's from the mirrored episode (E1 from E4, E2 from
    # E3), so that what a port plays is visibly the add-on's map, not the IWAD's own.
    map_lump='^(E[1-4]M[1-9]:0|(THINGS|LINEDEFS|SIDEDEFS|VERTEXES|SEGS|SSECTORS|NODES|SECTORS|REJECT|BLOCKMAP):[0-9]+)$'
    while read -r out lumps; do
        case $out in '' | '#'*) continue ;; esac
        pairs=() only_maps=yes
        for lump in $lumps; do
            [[ $lump =~ $map_lump ]] || { only_maps=; break; }
            if [[ $lump == E?M?:0 ]]; then
                e=${lump:1:1} m=${lump:3:1}
                pairs+=("E${e}M$m=E$((5 - e))M$m")
            fi
        done
        if [ -n "$only_maps" ] && [ ${#pairs[@]} -gt 0 ]; then
            maps_wad "$freedoom" "$tree/$out" "${pairs[@]}"
        fi
    done <"$tree/demo-wads.txt"
fi
# Host names that are no DOS names get aliases, as they would in DOSBox.
mv "$tree/$w/MAPS/lostbase.wad" "$tree/$w/MAPS/Lost Base.wad"
