#!/usr/bin/env bash
# The demo played as the README says (make play-demo, which runs demo/run-demo.sh --play): the
# demo tree made afresh with Freedoom's maps in its add-ons, kestrel-play's menu driven in tmux
# (the cursor down to BUNKER, an E1M2 add-on, marked; AUTO SELECT; Enter), then Chocolate Doom
# headless on Freedoom's IWAD. The engine's "adding" lines and the demo it records (a stand-in
# "chocolate-doom" first on PATH adds "-record DEMO -maxdemo 1", so it ends itself after some
# 250 tics) show what it played.
#
#   play_demo.sh BUILD_DIR
#
# Skips (exit 0) when chocolate-doom, Freedoom's IWAD or tmux is not installed.
set -u
BUILD=${1:?usage: play_demo.sh BUILD_DIR}
BUILD=$(cd "$BUILD" && pwd)
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
SOURCE=$(cd "$HERE/../.." && pwd)
# shellcheck source=../dosbox/harness.sh
source "$HERE/../dosbox/harness.sh"
say() { printf 'play_demo: %s\n' "$*"; }

ENGINE=/usr/games/chocolate-doom
if [[ ! -x $ENGINE || ! -f /usr/share/games/doom/freedoom1.wad ]] ||
    ! command -v tmux >/dev/null 2>&1; then
    echo "play_demo: SKIPPED (chocolate-doom, freedoom or tmux is not installed)"
    exit 0
fi
for program in "$BUILD/kestrel-play" "$BUILD/kestrel" "$BUILD/mkwad"; do
    [[ -x $program ]] || { say "FAILED: $program is missing"; exit 1; }
done
WORK=$(mktemp -d /tmp/kestrel-play-demo.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
FAILURES=0
source "$(dirname "${BASH_SOURCE[0]}")/../support/script_checks.sh"

TREE=$WORK/tree
mkdir -p "$WORK/bin" "$WORK/home" "$WORK/config"
printf '#!/bin/sh\nexec %q "$@" -record %q -maxdemo 1 >%q 2>&1\n' "$ENGINE" "$WORK/demo" \
    "$WORK/engine.out" >"$WORK/bin/chocolate-doom"
chmod +x "$WORK/bin/chocolate-doom"
# What make play-demo runs, with the tree in the work directory and no DOOMWADDIR of the
# caller's.
printf '#!/bin/sh\nHOME=%q PATH=%q KESTREL_DEMO_TREE=%q SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DOOMWADDIR= DOOMWADPATH= exec bash %q %q --play 2>%q\n' \
    "$WORK/home" "$WORK/bin:$PATH" "$TREE" "$SOURCE/demo/run-demo.sh" "$BUILD" \
    "$WORK/play.err" >"$WORK/play-demo.sh"
chmod +x "$WORK/play-demo.sh"

KESTREL_BINARY=$WORK/play-demo.sh
KESTREL_SECONDS=45
started=$SECONDS
run_kestrel "$WORK" "$WORK" Down Down Down Down Down Space A Enter || fail "the run did not end"
say "tree, menu and engine took $((SECONDS - started))s"

doom=$TREE/c/DOOM
expect "kestrel-play names the engine and the IWAD of the demo's DOOM directory" \
    "kestrel-play: starting chocolate-doom ($WORK/bin/chocolate-doom) with $doom/freedoom1.wad" \
    "$(cat "$WORK/play.err")"
# The IWAD, then the launch's files: BUNKER and the AUTOINCLUDE music add-on, in either order.
adding=$(grep '^ adding ' "$WORK/engine.out" 2>/dev/null)
expect "the engine adds Freedoom's IWAD first" " adding $doom/freedoom1.wad" "$(head -n 1 <<<"$adding")"
expect "then the marked add-ons" "$(printf ' adding %s\n' "$doom/WADS/MAPS/Bunker.wad" \
    "$doom/WADS/MUSIC/METALMUS.WAD")" "$(tail -n +2 <<<"$adding" | sort)"
if [[ -f $WORK/demo.lmp ]]; then
    read -r -a header <<<"$(od -An -v -tu1 -N 13 "$WORK/demo.lmp")"
    expect "demo: version, skill 3, E1M2, no deathmatch, respawn, fast, monsters" \
        "109 2 1 2 0 0 0 0" "${header[*]:0:8}"
    expect "demo: one player" "0 1 0 0 0" "${header[*]:8:5}"
else
    fail "the engine recorded no demo; it printed:"
    tail -20 "$WORK/engine.out" 2>/dev/null | sed 's/^/    /'
fi

if ((FAILURES)); then
    say "FAILED ($FAILURES)"
    exit 1
fi
say "PASSED"
