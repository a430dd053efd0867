#!/usr/bin/env bash
# kestrel-play for a drive table of DOSBox-X's names (NAMES DOSBOX-X): it starts dosbox-x where
# it would start dosbox, found the same way, for one player and for a network game, and
# --print shows the dosbox-x line; without the line, or with NAMES DOSBOX, it starts dosbox.
# Stand-in programs (shell scripts) take the places of kestrel, dosbox and dosbox-x; each
# engine records how it was started and the configuration it was given.
#
#   play_dosbox_x.sh BUILD_DIR
set -u
BUILD=${1:?usage: play_dosbox_x.sh BUILD_DIR}
BUILD=$(cd "$BUILD" && pwd)
PLAY=$BUILD/kestrel-play
WORK=$(mktemp -d /tmp/kestrel-play-dosbox-x.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
FAILURES=0

say() { printf 'play_dosbox_x: %s\n' "$*"; }
source "$(dirname "${BASH_SOURCE[0]}")/../support/script_checks.sh"

[[ -x $PLAY ]] || { say "FAILED: $PLAY is missing"; exit 1; }
# kestrel-play runs with a PATH of the stand-ins alone, so that no real engine can start.
TIMEOUT=$(command -v timeout)
CP=$(command -v cp)

# A case root: bin/ with kestrel-play beside a stand-in kestrel that ends with 0 (the menu
# "ran": bin/menu.ran), engines/ on PATH, C: = c/ with a launch in C:\TOOLS and DOOM.EXE in
# C:\DOOM (which KESTREL.CFG names), system/ standing for the machine's /usr/games. The drive
# table is C: and the lines given after the case's name.
new_case() {
    local root="$WORK/$1"
    shift
    mkdir -p "$root/bin" "$root/engines" "$root/c/TOOLS" "$root/c/DOOM/WADS" "$root/home" \
        "$root/config/kestrel" "$root/system"
    cp "$PLAY" "$root/bin/kestrel-play"
    printf '#!/bin/sh\n: >"%s/bin/menu.ran"\nexit 0\n' "$root" >"$root/bin/kestrel"
    chmod +x "$root/bin/kestrel"
    printf 'C: %s\n' "$root/c" >"$root/config/kestrel/drives"
    (($#)) && printf '%s\n' "$@" >>"$root/config/kestrel/drives"
    printf '@ECHO OFF\r\nCD \\DOOM\r\nECHO.| DOOM @C:\\TOOLS\\START.OPT\r\nCD \\TOOLS\r\n' \
        >"$root/c/TOOLS/START.BAT"
    printf -- '-SKILL\r\n2\r\n-FILE\r\nWADS\\A.WAD\r\n' >"$root/c/TOOLS/START.OPT"
    : >"$root/c/DOOM/WADS/A.WAD"
    : >"$root/c/DOOM/DOOM.EXE"
    printf 'DOOMDIR C:\\DOOM\r\n' >"$root/c/TOOLS/KESTREL.CFG"
    printf '%s\n' "$root"
}

# An engine stand-in in DIRECTORY (below the root) that records how it was started in
# NAME.ran, and the configuration of its -conf in NAME.conf.
engine() {
    local root=$1 name=$2 directory=${3:-engines}
    mkdir -p "$root/$directory"
    cat >"$root/$directory/$name" <<SCRIPT
#!/bin/sh
{ echo "\$0"; for a in "\$@"; do echo "[\$a]"; done; } >"$root/$name.ran"
[ "\$2" = -conf ] && "$CP" "\$3" "$root/$name.conf"
exit 0
SCRIPT
    chmod +x "$root/$directory/$name"
}

# Runs kestrel-play in C:\TOOLS with the case's drive table, HOME and PATH; sets CODE, OUT, ERR.
play() {
    local root=$1
    shift
    rm -f "$root"/*.ran "$root"/*.conf "$root/bin/menu.ran"
    (cd "$root/c/TOOLS" && HOME="$root/home" XDG_CONFIG_HOME="$root/config" \
        XDG_CACHE_HOME= XDG_RUNTIME_DIR= PATH="$root/engines" \
        KESTREL_PLAY_SYSTEM_ROOT="$root/system" DOOMWADDIR= DOOMWADPATH= \
        "$TIMEOUT" 10 "$root/bin/kestrel-play" "$@" >"$root/out" 2>"$root/err" </dev/null)
    CODE=$?
    OUT=$(cat "$root/out")
    ERR=$(cat "$root/err")
}

# The arguments an engine stand-in recorded, the program's path first, then -userconf, -conf.
expect_started() {
    local title=$1 root=$2 program=$3 path=$4 other=$5
    expect "$title: exit code" 0 "$CODE"
    expect "$title: the starting line" "kestrel-play: starting $program ($path)" "$ERR"
    expect "$title: $program's arguments" "$(printf '%s\n' "$path" '[-userconf]' '[-conf]')" \
        "$(sed -n 1,3p "$root/$program.ran" 2>&1)"
    [[ -e $root/$other.ran ]] && fail "$title: $other was started too"
    [[ -e $root/bin/menu.ran ]] || fail "$title: the menu did not run"
}

# Which DOSBox the NAMES line asks for, the other being on PATH too; a line that cannot be read
# is skipped, and the last NAMES line counts.
for names in 'NAMES DOSBOX-X' '  names  DosBox-X  # the X' $'NAMES DOSBOX\nNAMES DOSBOX-X' \
    $'NAMES DOSBOX-X\nNAMES STAGING'; do
    root=$(new_case x "$names")
    engine "$root" dosbox
    engine "$root" dosbox-x
    play "$root"
    expect_started "drive table \"${names//$'\n'/ | }\"" "$root" dosbox-x \
        "$root/engines/dosbox-x" dosbox
    rm -rf "$root"
done
for names in '' 'NAMES DOSBOX' $'NAMES DOSBOX-X\nNAMES DOSBOX' 'NAMES DOSBOX-X 2024'; do
    root=$(new_case plain "$names")
    engine "$root" dosbox
    engine "$root" dosbox-x
    play "$root"
    expect_started "drive table \"${names//$'\n'/ | }\"" "$root" dosbox "$root/engines/dosbox" \
        dosbox-x
    rm -rf "$root"
done

# DOSBox-X is given the configuration DOSBox is: the drives, the scratch drive and its batch.
root=$(new_case config 'NAMES DOSBOX-X')
engine "$root" dosbox-x
play "$root" --dosbox
expect_started "--dosbox" "$root" dosbox-x "$root/engines/dosbox-x" dosbox
conf=$(sed -n 4p "$root/dosbox-x.ran" | tr -d '[]')
scratch=${conf%/kestrel-play.conf}
expect "DOSBox-X: its configuration's autoexec" "[autoexec]
@ECHO OFF
mount -u c >NUL
mount c \"$root/c\"
mount -u y >NUL
mount y \"$scratch\"
C:
CD \\TOOLS
CALL Y:\\START.BAT
EXIT" "$(sed -n '/^\[autoexec\]/,$p' "$root/dosbox-x.conf" 2>&1)"
expect "DOSBox-X: the batch" "$(printf 'CD \\DOOM\r\nDOOM @C:\\TOOLS\\START.OPT < Y:\\ENTER.TXT\r\n')" \
    "$(sed -n 2,3p -- "$scratch/START.BAT")"

# Found where the other engines are: in the system's /usr/games, which root's PATH lacks.
root=$(new_case games 'NAMES DOSBOX-X')
engine "$root" dosbox
engine "$root" dosbox-x system/usr/games
play "$root"
expect_started "dosbox-x in /usr/games" "$root" dosbox-x "$root/system/usr/games/dosbox-x" dosbox

# --print: the dosbox-x line, with --dosbox without looking for it.
root=$(new_case print 'NAMES DOSBOX-X')
for words in "" "--dosbox"; do
    [[ -z $words ]] && engine "$root" dosbox-x
    [[ -n $words ]] && rm -f "$root/engines/dosbox-x"
    # shellcheck disable=SC2086
    play "$root" --print $words
    expect "--print $words: exit code" 0 "$CODE"
    expect "--print $words: nothing on standard error" "" "$ERR"
    [[ $(head -n 1 <<<"$OUT") == "dosbox-x -userconf -conf $root/home/.cache/kestrel/play/"*/kestrel-play.conf ]] ||
        fail "--print $words: the first line is \"$(head -n 1 <<<"$OUT")\""
    [[ -e $root/dosbox-x.ran ]] && fail "--print $words: dosbox-x was started"
done

# No dosbox-x: the messages name it, dosbox on PATH is not taken for it, and no menu runs.
root=$(new_case missing 'NAMES DOSBOX-X')
engine "$root" dosbox
play "$root" --dosbox
expect "--dosbox, no dosbox-x: exit code" 1 "$CODE"
expect "--dosbox, no dosbox-x: the message" "kestrel-play: dosbox-x not found on PATH \
(DOSBox-X 2024.07.01 or later, for the drive table's NAMES DOSBOX-X)" "$ERR"
play "$root"
expect "no dosbox-x, no port: exit code" 1 "$CODE"
expect "no dosbox-x, no port: the message" "kestrel-play: no engine found: looked for dosbox-x, \
chocolate-doom and crispy-doom on PATH (Debian packages chocolate-doom, crispy-doom; the ports go \
to /usr/games)" "$ERR"
[[ -e $root/bin/menu.ran ]] && fail "no dosbox-x: the menu ran"
[[ -e $root/dosbox.ran ]] && fail "no dosbox-x: dosbox was started in its place"

# Network games start dosbox-x too: an IPX host, whose autoexec looks for IPXNET where DOSBox-X
# keeps it, and a null-modem joiner.
root=$(new_case network 'NAMES DOSBOX-X')
engine "$root" dosbox
engine "$root" dosbox-x
printf '@ECHO OFF\r\nCD \\DOOM\r\nECHO.| IPXSETUP @C:\\TOOLS\\START.OPT\r\nCD \\TOOLS\r\n' \
    >"$root/c/TOOLS/START.BAT"
printf -- '-NODES\r\n2\r\n-FILE\r\nWADS\\A.WAD\r\n' >"$root/c/TOOLS/START.OPT"
port=$((20000 + RANDOM % 40000))
play "$root" --dosbox --host "$port"
expect "IPX host: exit code" 0 "$CODE"
[[ -e $root/dosbox-x.ran && ! -e $root/dosbox.ran ]] || fail "IPX host: dosbox-x did not start"
expect "IPX host: the sections and the lines before the launch" "[ipx]
ipx=true
IF NOT EXIST Z:\\SYSTEM\\IPXNET.COM EXIT
IPXNET STARTSERVER $port" \
    "$(grep -E '^(\[ipx\]|ipx=|IF NOT EXIST .* EXIT|IPXNET)' "$root/dosbox-x.conf" 2>&1)"
printf 'CD \\DOOM\r\nECHO.| SERSETUP -COM2\r\n' >"$root/c/TOOLS/START.BAT"
play "$root" --dosbox --join "127.0.0.1:$port"
expect "null-modem join: exit code" 0 "$CODE"
[[ -e $root/dosbox-x.ran && ! -e $root/dosbox.ran ]] ||
    fail "null-modem join: dosbox-x did not start"
expect "null-modem join: the serial port" "[serial]
serial2=nullmodem server:127.0.0.1 port:$port" \
    "$(grep -E '^(\[serial\]|serial[0-9]=)' "$root/dosbox-x.conf" 2>&1)"

if ((FAILURES)); then
    say "FAILED ($FAILURES)"
    exit 1
fi
say "PASSED"
