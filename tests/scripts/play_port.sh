#!/usr/bin/env bash
# kestrel-play end to end in a native port: Chocolate Doom on Freedoom's IWAD, headless (SDL's
# dummy video and audio drivers). Two PWADs carry real map data, taken from the IWAD's E1M1
# and E1M2, under new marker names. The menu, driven in tmux, marks them, picks the start map
# by AUTO SELECT, and sets skill, fast and respawn; kestrel-play finds the port on PATH (there
# is no DOOM.EXE) and the IWAD in the DOOM directory. The port then says which files it adds,
# and a demo it records shows what it played: a stand-in "chocolate-doom" first on PATH runs
# the real one with "-record DEMO -maxdemo 1", so that it ends itself once the demo buffer
# of 1 KiB is full (some 250 tics).
#
#   play_port.sh BUILD_DIR
#
# Installs chocolate-doom, freedoom and tmux when missing; skips (exit 0) only when
# chocolate-doom or Freedoom's IWAD cannot be had.
set -u
BUILD=${1:?usage: play_port.sh BUILD_DIR}
BUILD=$(cd "$BUILD" && pwd)
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../dosbox/harness.sh
source "$HERE/../dosbox/harness.sh"
say() { printf 'play_port: %s\n' "$*"; }

ENGINE=/usr/games/chocolate-doom
FREEDOOM=/usr/share/games/doom/freedoom1.wad
if [[ ! -x $ENGINE || ! -f $FREEDOOM ]] || ! command -v tmux >/dev/null 2>&1; then
    say "installing chocolate-doom freedoom tmux"
    if [[ $(id -u) -eq 0 ]] && command -v apt-get >/dev/null 2>&1; then
        (apt-get update -qq && DEBIAN_FRONTEND=noninteractive \
            apt-get install -y -qq chocolate-doom freedoom tmux) >/dev/null 2>&1
    fi
fi
if [[ ! -x $ENGINE || ! -f $FREEDOOM ]]; then
    echo "play_port: SKIPPED (chocolate-doom or freedoom cannot be installed)"
    exit 0
fi
command -v tmux >/dev/null 2>&1 || { echo "play_port: FAILED (tmux cannot be installed)"; exit 1; }

WORK=$(mktemp -d /tmp/kestrel-play-port.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
PLAY=$BUILD/kestrel-play
KESTREL_SECONDS=45
for program in "$PLAY" "$BUILD/kestrel"; do
    [[ -x $program ]] || { say "FAILED: $program is missing"; exit 1; }
done

# map_wad IWAD MAP NEW OUT: a PWAD of IWAD's map MAP under the marker NEW.
# shellcheck source=../../tools/map-wad.sh
source "$HERE/../../tools/map-wad.sh"

# The demo's header: version, skill, episode, map, deathmatch, respawn, fast, no monsters,
# console player, and the four players in game, as decimal bytes.
demo_header() { od -An -v -tu1 -N 13 "$1" | tr -s ' ' | sed 's/^ //; s/ $//'; }

FAILURES=0
source "$(dirname "${BASH_SOURCE[0]}")/../support/script_checks.sh"

# The tree: C: = c/ and D: = d/; DOOM in C:\DOOM with Freedoom's IWAD, the PWADs in
# C:\DOOM\WADS and D:\MAPS; kestrel-play started in C:\DOOM. The stand-in chocolate-doom,
# first on PATH, keeps what the engine printed in engine.out.
ROOT=$WORK/tree
mkdir -p "$ROOT/c/DOOM/WADS" "$ROOT/d/MAPS" "$ROOT/home" "$ROOT/config/kestrel" "$ROOT/bin"
printf 'C: %s\nD: %s\n' "$ROOT/c" "$ROOT/d" >"$ROOT/config/kestrel/drives"
ln -s "$FREEDOOM" "$ROOT/c/DOOM/freedoom1.wad"
map_wad "$FREEDOOM" E1M1 E2M4 "$ROOT/c/DOOM/WADS/mapone.wad" || exit 1
map_wad "$FREEDOOM" E1M2 E3M7 "$ROOT/d/MAPS/maptwo.wad" || exit 1
printf 'DOOMVERSION 1.666\r\nDOOMDIR C:\\DOOM\r\nWADDIR C:\\DOOM\\WADS D:\\MAPS\r\nSORTFILES NAME\r\n' \
    >"$ROOT/c/DOOM/KESTREL.CFG"
printf '#!/bin/sh\nexec %q "$@" -record %q -maxdemo 1 >%q 2>&1\n' "$ENGINE" "$ROOT/demo" \
    "$ROOT/engine.out" >"$ROOT/bin/chocolate-doom"
chmod +x "$ROOT/bin/chocolate-doom"
printf '#!/bin/sh\nHOME=%q PATH=%q SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec %q 2>%q\n' \
    "$ROOT/home" "$ROOT/bin:$PATH" "$PLAY" "$ROOT/play.err" >"$ROOT/play.sh"
chmod +x "$ROOT/play.sh"

# Mark both files, AUTO SELECT, skill 4, fast, respawn, start.
KESTREL_BINARY=$ROOT/play.sh
started=$SECONDS
run_kestrel "$ROOT" "$ROOT/c/DOOM" Space Down Space A S F P Enter || fail "the run did not end"
say "menu and engine took $((SECONDS - started))s"
opt=$(tr -d '\r' <"$ROOT/c/DOOM/START.OPT" 2>/dev/null | tr '\n' ' ')
say "START.OPT: $opt"
expect "kestrel-play names the engine it starts, and the IWAD" \
    "kestrel-play: starting chocolate-doom ($ROOT/bin/chocolate-doom) with $ROOT/c/DOOM/freedoom1.wad" \
    "$(cat "$ROOT/play.err")"
expect "the files the engine adds, in order" "$(printf ' adding %s\n' "$ROOT/c/DOOM/freedoom1.wad" \
    "$ROOT/c/DOOM/WADS/mapone.wad" "$ROOT/d/MAPS/maptwo.wad")" \
    "$(grep '^ adding ' "$ROOT/engine.out")"
# The launch's own numbers: -SKILL n (3 when absent), -WARP e m.
read -r skill episode map <<<"$(awk '
    $1 == "-SKILL" { getline; skill = $1 }
    $1 == "-WARP" { getline; e = $1; getline; m = $1 }
    END { print (skill == "" ? 3 : skill), e, m }' <(tr -d '\r' <"$ROOT/c/DOOM/START.OPT"))"
expect "AUTO SELECT took a map of the PWADs (E2M4 or E3M7)" yes \
    "$([[ $episode$map == 24 || $episode$map == 37 ]] && echo yes || echo "no: E${episode}M$map")"
if [[ -f $ROOT/demo.lmp ]]; then
    read -r -a header <<<"$(demo_header "$ROOT/demo.lmp")"
    expect "demo: version, skill, episode, map, deathmatch" "109 $((skill - 1)) $episode $map 0" \
        "${header[*]:0:5}"
    onoff() { (($1)) && echo on || echo off; }
    expect "demo: respawn and fast on, monsters there" "on on 0" \
        "$(onoff "${header[5]}") $(onoff "${header[6]}") ${header[7]}"
    expect "demo: one player" "0 1 0 0 0" "${header[*]:8:5}"
else
    fail "the engine recorded no demo; it printed:"
    sed 's/^/    /' "$ROOT/engine.out" 2>/dev/null | tail -20
fi

# A launch written as the writer writes files whose names have a '~' (on the START.BAT line,
# after the response file), run by a copy of kestrel-play beside a stand-in kestrel that ends
# with 0: the aliases lead back to their host files, on both drives; --port names the engine
# by its path.
cp "$ROOT/c/DOOM/WADS/mapone.wad" "$ROOT/c/DOOM/WADS/first map pack.wad"
cp "$ROOT/d/MAPS/maptwo.wad" "$ROOT/d/MAPS/second map pack.wad"
printf '@ECHO OFF\r\nECHO.| DOOM @C:\\DOOM\\START.OPT WADS\\FIRSTM~1.WAD D:\\MAPS\\SECOND~1.WAD\r\n' \
    >"$ROOT/c/DOOM/START.BAT"
printf -- '-SKILL\r\n1\r\n-NOMONSTERS\r\n-WARP\r\n3\r\n7\r\n-NOSOUND\r\n-FILE\r\nWADS\\MAPONE.WAD\r\n' \
    >"$ROOT/c/DOOM/START.OPT"
cp "$PLAY" "$ROOT/bin/kestrel-play"
printf '#!/bin/sh\nexit 0\n' >"$ROOT/bin/kestrel"
chmod +x "$ROOT/bin/kestrel"
rm -f "$ROOT/demo.lmp" "$ROOT/engine.out"
(cd "$ROOT/c/DOOM" && HOME="$ROOT/home" XDG_CONFIG_HOME="$ROOT/config" SDL_VIDEODRIVER=dummy \
    SDL_AUDIODRIVER=dummy timeout -k 2 40 "$ROOT/bin/kestrel-play" \
    --port "$ROOT/bin/chocolate-doom" >"$ROOT/play.out" 2>&1 </dev/null)
expect "written launch: kestrel-play's output" \
    "kestrel-play: starting $ROOT/bin/chocolate-doom ($ROOT/bin/chocolate-doom) with \
$ROOT/c/DOOM/freedoom1.wad" "$(cat "$ROOT/play.out")"
expect "written launch: the files the engine adds, in order" "$(printf ' adding %s\n' \
    "$ROOT/c/DOOM/freedoom1.wad" "$ROOT/c/DOOM/WADS/mapone.wad" \
    "$ROOT/c/DOOM/WADS/first map pack.wad" "$ROOT/d/MAPS/second map pack.wad")" \
    "$(grep '^ adding ' "$ROOT/engine.out" 2>&1)"
if [[ -f $ROOT/demo.lmp ]]; then
    read -r -a header <<<"$(demo_header "$ROOT/demo.lmp")"
    expect "written launch: demo header" "109 0 3 7 0 0 0 on" \
        "${header[*]:0:7} $( ((header[7])) && echo on || echo off)"
else
    fail "written launch: the engine recorded no demo"
fi

if ((FAILURES)); then
    say "FAILED ($FAILURES)"
    exit 1
fi
say "PASSED"
