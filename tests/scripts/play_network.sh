#!/usr/bin/env bash
# kestrel-play's network games on the loopback, each node in a tree of its own as on its own
# machine, every run under a time limit:
#   - DOSBox 0.74, IPX: a host and one joiner, then a host and two, running stub IPXSETUP
#     programs (tests/dosbox/ipx_node.asm) that broadcast their node's name through the
#     driver and record whom they heard: every node must have heard every other;
#   - DOSBox 0.74, null modem, on COM1 (no -COM) and COM2: stub SERSETUP programs
#     (tests/dosbox/serial_node.asm) that send a line through the port and record the one
#     that came back;
#   - Chocolate Doom on Freedoom, headless: a host and a joiner start one game of two players;
#     the demos both record show two players and the host's skill, episode, map and
#     deathmatch;
#   - every node printed the same game fingerprint.
# A stand-in kestrel (exit 0) takes the menu's place: START.BAT is written by the test.
#
#   play_network.sh BUILD_DIR
set -u
BUILD=${1:?usage: play_network.sh BUILD_DIR}
BUILD=$(cd "$BUILD" && pwd)
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../dosbox/harness.sh
source "$HERE/../dosbox/harness.sh"
say() { printf 'play_network: %s\n' "$*"; }
ensure_tools
command -v ss >/dev/null 2>&1 || { say "SKIPPED (no ss to see a server listen)"; exit 0; }

PLAY=$BUILD/kestrel-play
[[ -x $PLAY ]] || { say "FAILED: $PLAY is missing"; exit 1; }
WORK=$(mktemp -d /tmp/kestrel-play-network.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
NODE_SECONDS=45

# The cases run two at a time, each in a subshell of its own: failures are counted in a file.
fail() {
    say "FAIL $*"
    echo "$*" >>"$WORK/failures"
    return 1
}
expect() {
    if [[ $2 != "$3" ]]; then
        fail "$1"
        diff -u --label expected --label seen <(printf '%s\n' "$2") <(printf '%s\n' "$3") |
            sed 's/^/    /'
    fi
}

# A port that nothing on the loopback listens on, TCP or UDP.
free_port() {
    local port
    while :; do
        port=$((20000 + RANDOM % 40000))
        ss -Htuln | grep -q ":$port " || { echo "$port"; return; }
    done
}

# Waits (at most 15 s) until a server listens on the port: "-u" for UDP, "-t" for TCP.
await_server() {
    local kind=$1 port=$2 deadline=$((SECONDS + 15))
    until ss -Hln "$kind" | grep -q ":$port "; do
        ((SECONDS < deadline)) || return 1
        sleep 0.05
    done
}

# A node's tree: C: = c/, the launch in C:\DOOM (START.BAT's bytes given), DOOM.WAD there, a
# DOSBox configuration of the player's own in HOME (no sound, a fixed speed), kestrel-play
# beside a stand-in kestrel.
new_node() {
    local root=$WORK/$1 bat=$2
    mkdir -p "$root/bin" "$root/c/DOOM" "$root/home/.dosbox" "$root/config/kestrel" \
        "$root/cache"
    cp "$PLAY" "$root/bin/kestrel-play"
    printf '#!/bin/sh\nexit 0\n' >"$root/bin/kestrel"
    chmod +x "$root/bin/kestrel"
    printf 'C: %s\n' "$root/c" >"$root/config/kestrel/drives"
    printf '%b' "$bat" >"$root/c/DOOM/START.BAT"
    printf 'IWAD of the test' >"$root/c/DOOM/DOOM.WAD"
    printf '[cpu]\ncycles=3000\n[mixer]\nnosound=true\n[sblaster]\nsbtype=none\n[midi]\nmpu401=none\n' \
        >"$root/home/.dosbox/dosbox-0.74.conf"
    printf '%s\n' "$root"
}

# Starts kestrel-play in the node's C:\DOOM with the words given, in the background; its
# standard output and error (DOSBox's too) go to ROOT/play.out.
start_node() {
    local root=$1
    shift
    (cd "$root/c/DOOM" && HOME="$root/home" XDG_CONFIG_HOME="$root/config" \
        XDG_CACHE_HOME="$root/cache" PATH="$root/engines:$PATH" SDL_VIDEODRIVER=dummy \
        SDL_AUDIODRIVER=dummy timeout -k 2 "$NODE_SECONDS" "$root/bin/kestrel-play" "$@" \
        >"$root/play.out" 2>&1 </dev/null)
}

# The node's log, LF line ends, its GOT lines sorted (they come in any order).
node_log() {
    local log=$1/c/NET.LOG
    [[ -f $log ]] || { echo "(no log)"; return; }
    { tr -d '\r' <"$log" | grep -v '^GOT \|^END$'; tr -d '\r' <"$log" | grep '^GOT ' | sort;
      tr -d '\r' <"$log" | grep '^END$'; }
}

fingerprint() { grep '^kestrel-play: game fingerprint ' "$1/play.out"; }

# ---- DOSBox, IPX: a host and N-1 joiners ----------------------------------------------------
ipx_game() {
    local nodes=$1 port roots=() root i expected name other started=$SECONDS
    port=$(free_port)
    for ((i = 1; i <= nodes; i++)); do
        root=$(new_node "ipx$nodes-$i" "@ECHO OFF\r\nECHO.| IPXSETUP -NODES $nodes -SKILL 4\r\n")
        nasm -f bin -DNAME="\"NODE$i\"" -DLOG='"C:\NET.LOG"' -I"$HARNESS_DIR/" \
            -o "$root/c/DOOM/IPXSETUP.COM" "$HARNESS_DIR/ipx_node.asm" || return 1
        roots+=("$root")
    done
    start_node "${roots[0]}" --dosbox --host "$port" &
    await_server -u "$port" || { fail "IPX for $nodes: the host's server never listened"; wait; return 1; }
    for ((i = 1; i < nodes; i++)); do
        start_node "${roots[i]}" --dosbox --join "127.0.0.1:$port" &
    done
    wait
    for ((i = 1; i <= nodes; i++)); do
        expected="RUN NODE$i"$'\n'"TAIL [ -NODES $nodes -SKILL 4]"
        for ((other = 1; other <= nodes; other++)); do
            ((other == i)) || expected+=$'\n'"GOT NODE$other"
        done
        expect "IPX for $nodes: node $i heard every other node" "$expected"$'\nEND' \
            "$(node_log "${roots[i - 1]}")"
        expect "IPX for $nodes: node $i's fingerprint is the host's" "$(fingerprint "${roots[0]}")" \
            "$(fingerprint "${roots[i - 1]}")"
    done
    grep -q "^kestrel-play:   kestrel-play --join .*:$port\$" "${roots[0]}/play.out" ||
        grep -q "^kestrel-play:   kestrel-play --join ADDRESS:$port " "${roots[0]}/play.out" ||
        fail "IPX for $nodes: the host did not say how to join"
    say "IPX game for $nodes took $((SECONDS - started))s"
}

# ---- DOSBox, null modem on the launch's COM port --------------------------------------------
serial_game() {
    local com=$1 switch=$2 port host join started=$SECONDS
    port=$(free_port)
    host=$(new_node "serial$com-host" "@ECHO OFF\r\nECHO.| SERSETUP$switch -SKILL 2\r\n")
    join=$(new_node "serial$com-join" "@ECHO OFF\r\nECHO.| SERSETUP$switch -SKILL 2\r\n")
    nasm -f bin -DNAME='"HOST"' -I"$HARNESS_DIR/" -o "$host/c/DOOM/SERSETUP.COM" \
        "$HARNESS_DIR/serial_node.asm" || return 1
    nasm -f bin -DNAME='"JOINER"' -I"$HARNESS_DIR/" -o "$join/c/DOOM/SERSETUP.COM" \
        "$HARNESS_DIR/serial_node.asm" || return 1
    start_node "$host" --dosbox --host "$port" &
    await_server -t "$port" || { fail "COM$com: the host never listened"; wait; return 1; }
    start_node "$join" --dosbox --join "127.0.0.1:$port" &
    wait
    expect "null modem on COM$com: the host's line" \
        "$(printf 'RUN HOST\nTAIL [%s -SKILL 2]\nCOM%s\nGOT HELLO JOINER\nEND' "$switch" "$com")" \
        "$(node_log "$host")"
    expect "null modem on COM$com: the joiner's line" \
        "$(printf 'RUN JOINER\nTAIL [%s -SKILL 2]\nCOM%s\nGOT HELLO HOST\nEND' "$switch" "$com")" \
        "$(node_log "$join")"
    expect "null modem on COM$com: one fingerprint" "$(fingerprint "$host")" "$(fingerprint "$join")"
    say "null-modem game on COM$com took $((SECONDS - started))s"
}

# ---- Chocolate Doom: the port's own network game --------------------------------------------
port_game() {
    local engine=/usr/games/chocolate-doom freedoom=/usr/share/games/doom/freedoom1.wad
    local port host join root started=$SECONDS
    if [[ ! -x $engine || ! -f $freedoom ]]; then
        say "Chocolate Doom or Freedoom missing: the port's network game is not tried"
        return 0
    fi
    port=$(free_port)
    # Skill 4, E1M3, deathmatch: the host's choice; the joiner's own launch differs in all three.
    host=$(new_node port-host "@ECHO OFF\r\nECHO.| IPXSETUP -NODES 2 -SKILL 4 -DEATHMATCH -WARP 1 3\r\n")
    join=$(new_node port-join "@ECHO OFF\r\nECHO.| IPXSETUP -NODES 2 -SKILL 1 -WARP 1 1\r\n")
    for root in "$host" "$join"; do
        rm "$root/c/DOOM/DOOM.WAD"
        ln -s "$freedoom" "$root/c/DOOM/freedoom1.wad"
        mkdir -p "$root/engines"
        # The real engine, recording a demo that ends the game once 1 KiB of it is full.
        printf '#!/bin/sh\nexec %q "$@" -record %q -maxdemo 1 >%q 2>&1\n' "$engine" \
            "$root/demo" "$root/engine.out" >"$root/engines/chocolate-doom"
        chmod +x "$root/engines/chocolate-doom"
    done
    start_node "$host" --port chocolate-doom --host "$port" &
    await_server -u "$port" || { fail "port game: the host's server never listened"; wait; return 1; }
    start_node "$join" --port chocolate-doom --join "127.0.0.1:$port" &
    wait
    # The header: version, skill, episode, map, deathmatch, respawn, fast, no monsters,
    # console player, then the four players in game.
    local header
    for root in "$host" "$join"; do
        if [[ ! -f $root/demo.lmp ]]; then
            fail "port game: ${root##*/} recorded no demo; it printed:"
            tail -15 "$root/play.out" "$root/engine.out" 2>/dev/null | sed 's/^/    /'
            continue
        fi
        header=$(od -An -v -tu1 -N 13 "$root/demo.lmp" | tr -s ' ' | sed 's/^ //; s/ $//')
        read -r -a header <<<"$header"
        expect "port game: ${root##*/}'s demo has the host's skill, episode, map, deathmatch" \
            "109 3 1 3 1" "${header[*]:0:5}"
        expect "port game: ${root##*/}'s demo has two players in the game" "1 1 0 0" \
            "${header[*]:9:4}"
    done
    expect "port game: one fingerprint" "$(fingerprint "$host")" "$(fingerprint "$join")"
    say "Chocolate Doom game took $((SECONDS - started))s"
}

ipx_game 2 &
serial_game 1 "" &
wait
ipx_game 3 &
serial_game 2 " -COM2" &
wait
port_game

FAILURES=$(cat "$WORK/failures" 2>/dev/null | wc -l)
if ((FAILURES)); then
    say "FAILED ($FAILURES)"
    exit 1
fi
say "PASSED"
