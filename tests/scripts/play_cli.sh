#!/usr/bin/env bash
# kestrel-play as a process: kestrel's exit code passed on, kestrel's arguments and working
# directory, the engine started in place of kestrel-play in DOOM's directory, DOSBox's files
# in the scratch directory, and the failures' one line. Stand-in programs (shell scripts)
# take the places of kestrel and the engines; a copy of kestrel-play sits beside the
# stand-in kestrel, which it runs as it runs the kestrel beside it.
#
#   play_cli.sh BUILD_DIR
set -u
BUILD=${1:?usage: play_cli.sh BUILD_DIR}
BUILD=$(cd "$BUILD" && pwd)
PLAY=$BUILD/kestrel-play
WORK=$(mktemp -d /tmp/kestrel-play-cli.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
FAILURES=0

say() { printf 'play_cli: %s\n' "$*"; }
source "$(dirname "${BASH_SOURCE[0]}")/../support/script_checks.sh"

[[ -x $PLAY ]] || { say "FAILED: $PLAY is missing"; exit 1; }
# kestrel-play runs with a PATH of the stand-ins alone, so that no real engine can start.
TIMEOUT=$(command -v timeout)

# A case root: bin/ with kestrel-play and a stand-in kestrel whose body is given, engines/ on
# PATH, C: = c/ with the launch in C:\TOOLS and DOOM in C:\DOOM (which KESTREL.CFG names, for
# the checks before the menu), HOME = home/, and system/ standing for the machine's /usr/games
# and IWAD directories.
new_case() {
    local root="$WORK/$1"
    mkdir -p "$root/bin" "$root/engines" "$root/c/TOOLS" "$root/c/DOOM/WADS" "$root/home" \
        "$root/config/kestrel" "$root/system"
    cp "$PLAY" "$root/bin/kestrel-play"
    printf '#!/bin/sh\n%s\n' "$2" >"$root/bin/kestrel"
    chmod +x "$root/bin/kestrel"
    printf 'C: %s\n' "$root/c" >"$root/config/kestrel/drives"
    printf '@ECHO OFF\r\nCD \\DOOM\r\nECHO.| DOOM @C:\\TOOLS\\START.OPT\r\nCD \\TOOLS\r\n' \
        >"$root/c/TOOLS/START.BAT"
    printf -- '-SKILL\r\n2\r\n-FILE\r\nWADS\\A.WAD\r\n' >"$root/c/TOOLS/START.OPT"
    : >"$root/c/DOOM/WADS/A.WAD"
    : >"$root/c/DOOM/DOOM.WAD"
    printf 'DOOMDIR C:\\DOOM\r\n' >"$root/c/TOOLS/KESTREL.CFG"
    printf '%s\n' "$root"
}

# An engine stand-in that records where it was started and with what, and ends with CODE.
engine() {
    local root=$1 name=$2 code=$3
    printf '#!/bin/sh\n{ echo "$0"; pwd; for a in "$@"; do echo "[$a]"; done; } >"%s/%s.ran"\nexit %s\n' \
        "$root" "$name" "$code" >"$root/engines/$name"
    chmod +x "$root/engines/$name"
}

# Runs kestrel-play in C:\TOOLS with the case's drive table, HOME and PATH; sets CODE, OUT, ERR.
play() {
    local root=$1
    shift
    (cd "$root/c/TOOLS" && HOME="$root/home" XDG_CONFIG_HOME="$root/config" \
        XDG_CACHE_HOME= XDG_RUNTIME_DIR= PATH="$root/engines" \
        KESTREL_PLAY_SYSTEM_ROOT="$root/system" DOOMWADDIR= DOOMWADPATH= \
        "$TIMEOUT" 10 "$root/bin/kestrel-play" "$@" >"$root/out" 2>"$root/err" </dev/null)
    CODE=$?
    OUT=$(cat "$root/out")
    ERR=$(cat "$root/err")
}

# An aborted menu: kestrel's code, its own message and nothing more; no engine starts.
root=$(new_case aborted 'echo "Program aborted - Thank you for using DOOM Kestrel" >&2; exit 3')
engine "$root" chocolate-doom 0
play "$root" --port chocolate-doom
expect "aborted menu: exit code" 3 "$CODE"
expect "aborted menu: standard error" "Program aborted - Thank you for using DOOM Kestrel" "$ERR"
expect "aborted menu: standard output" "" "$OUT"
[[ -e $root/chocolate-doom.ran ]] && fail "aborted menu: the engine was started"
for code in 1 2 255; do
    root=$(new_case "code-$code" "exit $code")
    engine "$root" dosbox 0
    play "$root" --dosbox
    expect "kestrel's exit code $code passed on" "$code" "$CODE"
    expect "kestrel's exit code $code: nothing added" "" "$ERR$OUT"
done
root=$(new_case killed 'kill -TERM $$')
engine "$root" dosbox 0
play "$root" --dosbox
expect "kestrel ended by SIGTERM: 128 + 15" 143 "$CODE"

# kestrel's arguments after "--", its working directory and KESTREL_PLAY=1 (so that kestrel
# does not tell the player to run kestrel-play); then the engine replaces kestrel-play in
# DOOM's directory with -iwad and host paths, and its exit code is the one that
# kestrel-play's process ends with.
root=$(new_case port \
    'pwd >"$HOME/kestrel.ran"; for a in "$@"; do echo "[$a]" >>"$HOME/kestrel.ran"; done
echo "KESTREL_PLAY=$KESTREL_PLAY" >"$HOME/kestrel.env"')
engine "$root" crispy-doom 7
cp "$root/c/TOOLS/KESTREL.CFG" "$root/c/TOOLS/other.cfg"
rm "$root/c/TOOLS/KESTREL.CFG"
play "$root" --port crispy-doom -- +other.cfg --print "two words"
expect "kestrel's directory and arguments" "$(printf '%s\n' "$root/c/TOOLS" '[+other.cfg]' \
    '[--print]' '[two words]')" "$(cat "$root/home/kestrel.ran")"
expect "kestrel is told that kestrel-play runs it" KESTREL_PLAY=1 "$(cat "$root/home/kestrel.env")"
expect "the engine's exit code is kestrel-play's" 7 "$CODE"
expect "the engine named on standard error" \
    "kestrel-play: starting crispy-doom ($root/engines/crispy-doom) with $root/c/DOOM/DOOM.WAD" \
    "$ERR"
expect "the engine in DOOM's directory with the launch" "$(printf '%s\n' \
    "$root/engines/crispy-doom" "$root/c/DOOM" '[-iwad]' "[$root/c/DOOM/DOOM.WAD]" '[-SKILL]' \
    '[2]' '[-FILE]' "[$root/c/DOOM/WADS/A.WAD]")" "$(cat "$root/crispy-doom.ran" 2>&1)"

# DOSBox: its files in the scratch directory of this process (whose id the engine keeps),
# the scratch directories of ended runs removed, those of running ones kept.
root=$(new_case dosbox 'exit 0')
engine "$root" dosbox 0
# Run directories are named PID-XXXXXX; earlier versions named them PID.
for run in 999999999 999999999-a1B2c3 "$$" "$$-a1B2c3"; do
    mkdir -p "$root/home/.cache/kestrel/play/$run"
done
: >"$root/c/DOOM/DOOM.EXE"
play "$root"
expect "DOSBox chosen for DOOM.EXE" 0 "$CODE"
conf=$(sed -n 5p "$root/dosbox.ran" | tr -d '[]')
scratch=${conf%/kestrel-play.conf}
[[ -f $conf && -f $scratch/START.BAT && -f $scratch/ENTER.TXT ]] ||
    fail "DOSBox: the scratch files are not where -conf says ($conf)"
expect "DOSBox: the arguments" "$(printf '%s\n' '[-userconf]' '[-conf]')" \
    "$(sed -n 3,4p "$root/dosbox.ran")"
expect "DOSBox: ENTER.TXT holds the Enter" "0d0a" \
    "$(od -An -tx1 -- "$scratch/ENTER.TXT" | tr -d ' \n')"
expect "DOSBox: the batch" "$(printf 'CD \\DOOM\r\nDOOM @C:\\TOOLS\\START.OPT < Y:\\ENTER.TXT\r\n' )" \
    "$(sed -n 2,3p -- "$scratch/START.BAT")"
cache=$root/home/.cache/kestrel/play
for run in 999999999 999999999-a1B2c3; do
    [[ -d $cache/$run ]] && fail "DOSBox: an ended run's scratch directory $run stays"
done
for run in "$$" "$$-a1B2c3"; do
    [[ -d $cache/$run ]] || fail "DOSBox: a running process's scratch directory $run was removed"
done

# The failures: one line, exit code 1, no engine.
root=$(new_case failures 'exit 0')
engine "$root" chocolate-doom 0
rm "$root/c/TOOLS/START.OPT"
play "$root" --port chocolate-doom
expect "START.OPT missing: exit code" 1 "$CODE"
expect "START.OPT missing: message" \
    "kestrel-play: C:\\TOOLS\\START.OPT, a file of the launch, is not there" "$ERR"
rm "$root/c/TOOLS/START.BAT"
play "$root" --port chocolate-doom
expect "START.BAT missing: message" \
    "kestrel-play: C:\\TOOLS\\START.BAT, a file of the launch, is not there" "$ERR"
[[ -e $root/chocolate-doom.ran ]] && fail "failures: the engine was started"
# Drive table directories that DOSBox's mount cannot be given inside quotes, on a drive that
# START.BAT changes to: refused with the path, DOSBox not started.
engine "$root" dosbox 0
: >"$root/c/DOOM/DOOM.EXE"
printf '@ECHO OFF\r\nCD \\DOOM\r\nECHO.| DOOM -FAST\r\nE:\r\n' >"$root/c/TOOLS/START.BAT"
for bad in 'say "hi"' 'a|b' 'x>AUTOEXEC.BAT'; do
    mkdir -p "$root/$bad"
    printf 'C: %s\nE: %s\n' "$root/c" "$root/$bad" >"$root/config/kestrel/drives"
    play "$root" --dosbox
    expect "drive $bad: exit code" 1 "$CODE"
    expect "drive $bad: one line" 1 "$(printf '%s\n' "$ERR" | wc -l)"
    [[ $ERR == "kestrel-play: DOSBox cannot be given the host directory $root/$bad: it holds "* ]] ||
        fail "drive $bad: the message is \"$ERR\""
done
[[ -e $root/dosbox.ran ]] && fail "a drive DOSBox cannot take: DOSBox was started"
printf 'C: %s\n' "$root/c" >"$root/config/kestrel/drives"
rm "$root/engines/chocolate-doom" "$root/engines/dosbox" "$root/c/DOOM/DOOM.EXE"
play "$root"
expect "no engine: exit code" 1 "$CODE"
expect "no engine: what was looked for" "kestrel-play: no engine found: looked for dosbox, \
chocolate-doom and crispy-doom on PATH (Debian packages dosbox, chocolate-doom, crispy-doom; \
the ports go to /usr/games)" "$ERR"
rm "$root/bin/kestrel"
play "$root"
expect "no kestrel: exit code" 1 "$CODE"
expect "no kestrel: message" "kestrel-play: kestrel not found next to $root/bin or on PATH" "$ERR"

# Before the menu: what kestrel-play can check it checks before it runs kestrel, whose
# stand-in records that it ran. Each refusal is one line on standard error, nothing on
# standard output, exit code 1, and no menu.
menu=': >"$HOME/menu.ran"'
before_menu() {
    local title=$1 message=$2
    shift 2
    play "$root" "$@"
    expect "$title: exit code" 1 "$CODE"
    expect "$title: the message alone" "$message" "$ERR"
    expect "$title: nothing on standard output" "" "$OUT"
    [[ -e $root/home/menu.ran ]] && fail "$title: the menu ran"
    rm -f "$root/home/menu.ran"
}
root=$(new_case before "$menu")
rm "$root/c/DOOM/DOOM.WAD"
system=$root/system
before_menu "no engine" "kestrel-play: no engine found: looked for dosbox, chocolate-doom and \
crispy-doom on PATH (Debian packages dosbox, chocolate-doom, crispy-doom; the ports go to \
/usr/games)"
before_menu "--port not found" "kestrel-play: crispy-doom not found on PATH (Debian package \
crispy-doom, which puts it in /usr/games)" --port crispy-doom
before_menu "--dosbox not found" "kestrel-play: dosbox not found on PATH (Debian package \
dosbox)" --dosbox
# A port in the system's /usr/games, which root's PATH lacks, is found; then its IWAD is
# missing from the DOOM directory and from every place the ports look.
mkdir -p "$system/usr/games"
printf '#!/bin/sh\n: >"%s/games.ran"\n' "$root" >"$system/usr/games/chocolate-doom"
chmod +x "$system/usr/games/chocolate-doom"
iwad_names="DOOMU.WAD, DOOM.WAD, DOOM1.WAD, FREEDOOM1.WAD, DOOM2.WAD, PLUTONIA.WAD, TNT.WAD, \
FREEDOOM2.WAD, DOOM2F.WAD, FREEDM.WAD"
before_menu "no IWAD for a port" "kestrel-play: no IWAD in $root/c/DOOM, \
$system/usr/share/games/doom, $system/usr/local/share/games/doom (looked for $iwad_names); name \
one with --iwad FILE"
before_menu "--iwad not there" "kestrel-play: the IWAD $root/none.wad is not there" \
    --iwad "$root/none.wad"
# Where the ports look: Freedoom's Phase 2 alone there is a warning and the menu goes on; the
# launch it writes starts on E1M3, which the port is then refused.
mkdir -p "$system/usr/share/games/doom"
: >"$system/usr/share/games/doom/freedoom2.wad"
printf -- '-WARP\r\n1\r\n3\r\n-FILE\r\nWADS\\A.WAD\r\n' >"$root/c/TOOLS/START.OPT"
play "$root"
expect "only a DOOM II IWAD: a warning before the menu, then the refusal of E1M3" \
    "kestrel-play: warning: the only IWAD found is DOOM II's \
($system/usr/share/games/doom/freedoom2.wad): a launch that starts on an episode's map will be \
refused; name an episode IWAD with --iwad FILE
kestrel-play: -WARP 1 3 needs an IWAD with DOOM's episodes: looked for DOOMU.WAD, DOOM.WAD, \
DOOM1.WAD, FREEDOOM1.WAD in $root/c/DOOM, $system/usr/share/games/doom, \
$system/usr/local/share/games/doom, and found only $system/usr/share/games/doom/freedoom2.wad; \
name one with --iwad FILE" "$ERR"
expect "only a DOOM II IWAD: exit code" 1 "$CODE"
[[ -e $root/home/menu.ran ]] || fail "only a DOOM II IWAD: the menu did not run"
[[ -e $root/games.ran ]] && fail "only a DOOM II IWAD: the port started on E1M3"
rm -f "$root/home/menu.ran"
# A launch without a warp takes it; the engine line names it.
printf -- '-FAST\r\n' >"$root/c/TOOLS/START.OPT"
play "$root"
expect "DOOM II IWAD without a warp: the engine line names it" "kestrel-play: warning: the only \
IWAD found is DOOM II's ($system/usr/share/games/doom/freedoom2.wad): a launch that starts on \
an episode's map will be refused; name an episode IWAD with --iwad FILE
kestrel-play: starting chocolate-doom ($system/usr/games/chocolate-doom) with \
$system/usr/share/games/doom/freedoom2.wad" "$ERR"
[[ -e $root/games.ran ]] || fail "DOOM II IWAD without a warp: the port in /usr/games did not start"
# A working directory on no drive of the table: refused before the menu, so the launch of
# another directory (C:\START.BAT here, before) is never read or started.
root=$(new_case nodrive "$menu")
engine "$root" chocolate-doom 0
mkdir -p "$root/elsewhere"
cp "$root/c/TOOLS/START.BAT" "$root/c/TOOLS/START.OPT" "$root/c/"
(cd "$root/elsewhere" && HOME="$root/home" XDG_CONFIG_HOME="$root/config" \
    PATH="$root/engines" KESTREL_PLAY_SYSTEM_ROOT="$root/system" \
    "$TIMEOUT" 10 "$root/bin/kestrel-play" >"$root/out" 2>"$root/err" </dev/null)
expect "start directory on no drive: exit code" 1 "$?"
expect "start directory on no drive: the message alone" "kestrel-play: the current directory is \
on no DOS drive: map one in ~/.config/kestrel/drives" "$(cat "$root/err")$(cat "$root/out")"
[[ -e $root/home/menu.ran ]] && fail "start directory on no drive: the menu ran"
[[ -e $root/chocolate-doom.ran ]] && fail "start directory on no drive: a launch was started"

# --help: the usage and the manual's first lines on standard output, exit code 0, no menu.
root=$(new_case help "$menu")
play "$root" --help
expect "--help: exit code" 0 "$CODE"
expect "--help: the usage first" \
    "Usage: kestrel-play [--dosbox | --port PROGRAM] [--iwad FILE] [--host [PORT] | --join HOST[:PORT]] [--print] [--help] [-- KESTREL ARGUMENTS]" \
    "$(head -n 1 <<<"$OUT")"
[[ $OUT == *"kestrel-play runs kestrel(1) in the current directory"* ]] ||
    fail "--help: the manual's first lines are missing: $OUT"
expect "--help: nothing on standard error" "" "$ERR"
[[ -e $root/home/menu.ran ]] && fail "--help: the menu ran"
# mkwad --help: its usage, and no WAD named --help.
(cd "$root" && "$BUILD/mkwad" --help >"$root/out" 2>"$root/err")
expect "mkwad --help: exit code" 0 "$?"
[[ $(head -n 1 "$root/out") == "usage: mkwad OUT.WAD "* ]] ||
    fail "mkwad --help: the usage is missing: $(cat "$root/out")"
[[ -e $root/--help ]] && fail "mkwad --help wrote a WAD named --help"

if ((FAILURES)); then
    say "FAILED ($FAILURES)"
    exit 1
fi
say "PASSED"
