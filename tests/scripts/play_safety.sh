#!/usr/bin/env bash
# kestrel-play against an unlucky user and a hostile one, on the built programs: the scratch
# directory is private (0700 and 0600 whatever the umask, a fresh name per run, a root of
# another user or open to others refused), a port needs no scratch directory, a drive DOSBox
# cannot take is refused only when the launch uses it, text of the launch files reaches the
# terminal only quoted, a START.BAT that is no regular file is named so, --print's words read
# back as printed, and signals to kestrel-play while the menu runs end the menu too.
#
#   play_safety.sh BUILD_DIR
set -u
BUILD=${1:?usage: play_safety.sh BUILD_DIR}
BUILD=$(cd "$BUILD" && pwd)
PLAY=$BUILD/kestrel-play
MKWAD=$BUILD/mkwad
WORK=$(mktemp -d /tmp/kestrel-play-safety.XXXXXX)
# The ordinary user's cases must reach their files below WORK.
chmod 0755 "$WORK"
trap 'tmux -L "kestrel-safety-$$" kill-server 2>/dev/null; rm -rf "$WORK"' EXIT
FAILURES=0
TIMEOUT=$(command -v timeout)
NOBODY=65534
SETPRIV=$(command -v setpriv)

say() { printf 'play_safety: %s\n' "$*"; }
source "$(dirname "${BASH_SOURCE[0]}")/../support/script_checks.sh"
for program in "$PLAY" "$BUILD/kestrel" "$MKWAD"; do
    [[ -x $program ]] || { say "FAILED: $program is missing"; exit 1; }
done

# A case root as play_cli.sh makes it: kestrel-play beside a stand-in kestrel that ends with 0,
# engines/ on PATH (a dosbox and a chocolate-doom that record their arguments), C: = c/, the
# launch in C:\TOOLS, DOOM.EXE and DOOM.WAD in C:\DOOM, HOME = home/.
new_case() {
    local root="$WORK/$1" name
    mkdir -p "$root/bin" "$root/engines" "$root/c/TOOLS" "$root/c/DOOM/WADS" "$root/home" \
        "$root/config/kestrel"
    cp "$PLAY" "$root/bin/kestrel-play"
    printf '#!/bin/sh\nexit 0\n' >"$root/bin/kestrel"
    for name in dosbox chocolate-doom; do
        printf '#!/bin/sh\nfor a in "$@"; do echo "[$a]"; done >"%s/%s.ran"\n' "$root" "$name" \
            >"$root/engines/$name"
    done
    chmod 0755 "$root/bin/kestrel" "$root/engines/"*
    printf 'C: %s\n' "$root/c" >"$root/config/kestrel/drives"
    printf '@ECHO OFF\r\nCD \\DOOM\r\nECHO.| DOOM @C:\\TOOLS\\START.OPT\r\nCD \\TOOLS\r\n' \
        >"$root/c/TOOLS/START.BAT"
    printf -- '-SKILL\r\n2\r\n-FILE\r\nWADS\\A.WAD\r\n' >"$root/c/TOOLS/START.OPT"
    : >"$root/c/DOOM/WADS/A.WAD"
    : >"$root/c/DOOM/DOOM.WAD"
    : >"$root/c/DOOM/DOOM.EXE"
    printf '%s\n' "$root"
}

# play ROOT [VAR=VALUE...] -- ARGUMENTS: kestrel-play in C:\TOOLS with the case's drive table
# and PATH, HOME = home/ and no XDG_RUNTIME_DIR or XDG_CACHE_HOME unless given; sets CODE, OUT,
# ERR. AS_NOBODY=1 runs it as the ordinary user.
play() {
    local root=$1 settings=()
    shift
    while (($#)) && [[ $1 != -- ]]; do
        settings+=("$1")
        shift
    done
    shift
    local runner=()
    ((${AS_NOBODY:-0})) && runner=("$SETPRIV" --reuid="$NOBODY" --regid="$NOBODY" --clear-groups)
    (cd "$root/c/TOOLS" && env -u XDG_RUNTIME_DIR -u XDG_CACHE_HOME HOME="$root/home" \
        XDG_CONFIG_HOME="$root/config" PATH="$root/engines" "${settings[@]}" \
        "${runner[@]}" "$TIMEOUT" 10 "$root/bin/kestrel-play" "$@" >"$root/out" 2>"$root/err" \
        </dev/null)
    CODE=$?
    OUT=$(cat "$root/out")
    ERR=$(cat "$root/err")
}

# The scratch directory that DOSBox's -conf names in the last run.
scratch_of() {
    local conf
    conf=$(sed -n 3p "$1/dosbox.ran" 2>/dev/null | tr -d '[]')
    printf '%s\n' "${conf%/kestrel-play.conf}"
}

mode_of() { stat -c %a "$1" 2>/dev/null; }

# --- The scratch directory: private whatever the umask, made fresh, in XDG_RUNTIME_DIR first.
root=$(new_case private)
mkdir -m 0700 "$root/run"
(umask 000 && play "$root" XDG_RUNTIME_DIR="$root/run" -- --dosbox && printf '%s\n' "$CODE" \
    >"$root/code")
expect "umask 000: DOSBox started" 0 "$(cat "$root/code")"
scratch=$(scratch_of "$root")
expect "umask 000: the scratch directory lies in XDG_RUNTIME_DIR/kestrel-play" \
    "$root/run/kestrel-play" "$(dirname "$scratch")"
expect "umask 000: the directories made are 0700" "700 700" \
    "$(mode_of "$root/run/kestrel-play") $(mode_of "$scratch")"
for file in kestrel-play.conf START.BAT ENTER.TXT; do
    expect "umask 000: $file is 0600" 600 "$(mode_of "$scratch/$file")"
done
first=$scratch
play "$root" XDG_RUNTIME_DIR="$root/run" -- --dosbox
[[ $(scratch_of "$root") != "$first" ]] || fail "two runs: the same scratch directory name"
[[ -d $first ]] && fail "two runs: the ended run's scratch directory stays"

# In the cache directory without XDG_RUNTIME_DIR, made 0700 below a HOME that has no .cache;
# under the ordinary user when root can become one.
for who in root nobody; do
    root=$(new_case "cache-$who")
    [[ $who == nobody ]] && chown -R "$NOBODY:$NOBODY" "$root"
    (umask 022 && AS_NOBODY=$([[ $who == nobody ]] && echo 1 || echo 0) play "$root" -- \
        --dosbox && printf '%s\n' "$CODE" >"$root/code")
    expect "$who, cache: DOSBox started" 0 "$(cat "$root/code")"
    expect "$who, cache: each directory made is 0700" "700 700 700 700" "$(for d in .cache \
        .cache/kestrel .cache/kestrel/play; do mode_of "$root/home/$d"; done | tr '\n' ' ')$(
        mode_of "$(scratch_of "$root")")"
done

# Roots that are not private: refused with one line naming the directory, DOSBox not started.
# Run as the ordinary user against root's directory, and as each against a directory open to
# others.
refusal() {
    local title=$1 root=$2 directory=$3 pattern=$4
    expect "$title: exit code" 1 "$CODE"
    expect "$title: one line" 1 "$(printf '%s\n' "$ERR" | wc -l)"
    [[ $ERR == "kestrel-play: $directory "$pattern ]] || fail "$title: the message is \"$ERR\""
    [[ -e $root/dosbox.ran ]] && fail "$title: DOSBox was started"
}
root=$(new_case foreign)
chown -R "$NOBODY:$NOBODY" "$root"
mkdir -m 0755 "$root/run"
AS_NOBODY=1 play "$root" XDG_RUNTIME_DIR="$root/run" -- --dosbox
refusal "ordinary user, XDG_RUNTIME_DIR of root" "$root" "$root/run" "belongs to another user*"
mkdir -p "$root/home/.cache/kestrel/play"
chown -R "$NOBODY:$NOBODY" "$root/home"
chmod 0777 "$root/home/.cache/kestrel"
AS_NOBODY=1 play "$root" -- --dosbox
refusal "ordinary user, a cache directory open to others" "$root" "$root/home/.cache/kestrel" \
    "can be written by other users*"
chmod 0775 "$root/home/.cache/kestrel"
play "$root" -- --dosbox
refusal "root, below a directory that the ordinary user owns" "$root" "$root" \
    "belongs to another user*"

# --- No scratch directory for a port: no HOME, or one that is not an absolute path.
root=$(new_case port-home)
for words in "--port chocolate-doom" "--print --port chocolate-doom" "--print"; do
    # shellcheck disable=SC2086
    (cd "$root/c/TOOLS" && env -u HOME -u XDG_RUNTIME_DIR -u XDG_CACHE_HOME \
        XDG_CONFIG_HOME="$root/config" PATH="$root/engines" "$TIMEOUT" 10 \
        "$root/bin/kestrel-play" $words >"$root/out" 2>"$root/err" </dev/null)
    CODE=$?
    if [[ $words == --print ]]; then
        # DOSBox is chosen: printing it names its scratch directory, and there is none.
        expect "no HOME, $words: exit code" 1 "$CODE"
    else
        expect "no HOME, $words: exit code" 0 "$CODE"
        expect "no HOME, $words: no message but the engine's" "" \
            "$(grep -v '^kestrel-play: starting' "$root/err")"
    fi
done
rm -f "$root/dosbox.ran"
play "$root" HOME=home XDG_CACHE_HOME=cache XDG_RUNTIME_DIR=run -- --dosbox
expect "relative HOME and XDG_*: exit code" 1 "$CODE"
[[ -e $root/c/TOOLS/home || -e $root/c/TOOLS/cache || -e $root/c/TOOLS/run ]] &&
    fail "relative HOME and XDG_*: a directory was made in the DOOM directory"
play "$root" HOME="$root/home" XDG_CACHE_HOME=cache XDG_RUNTIME_DIR=run -- --dosbox
expect "relative XDG_*, absolute HOME: exit code" 0 "$CODE"
expect "relative XDG_*, absolute HOME: the scratch directory in HOME's cache" \
    "$root/home/.cache/kestrel/play" "$(dirname "$(scratch_of "$root")")"

# --- DOSBox's mounts: a drive whose host path passes 238 characters (DOSBox 0.74 aborts from
# 239 on) or holds a double quote is left out with a note when the launch does not use it,
# and refused when START.BAT changes to it or a file of the launch lies on it.
root=$(new_case drives)
long=$root/long
while ((${#long} < 230)); do long+=/directory; done
long+=/$(printf 'x%.0s' $(seq 1 $((239 - ${#long} - 1))))
mkdir -p "$long" "$root/say \"hi\""
expect "the long drive path is 239 characters" 239 "${#long}"
for bad in "$long" "$root/say \"hi\""; do
    printf 'C: %s\nE: %s\n' "$root/c" "$bad" >"$root/config/kestrel/drives"
    rm -f "$root/dosbox.ran"
    play "$root" -- --dosbox
    expect "unused drive ${bad:0:40}...: DOSBox started" 0 "$CODE"
    [[ $ERR == "kestrel-play: note: drive E: is left out of DOSBox, which cannot be given "* ]] ||
        fail "unused drive ${bad:0:40}...: no note: \"$ERR\""
    grep -qi '^mount e' "$(scratch_of "$root")/kestrel-play.conf" 2>/dev/null &&
        fail "unused drive ${bad:0:40}...: it is mounted"
    : >"$bad/B.WAD"
    printf -- '-FILE\r\nE:\\B.WAD\r\n' >"$root/c/TOOLS/START.OPT"
    rm -f "$root/dosbox.ran"
    play "$root" -- --dosbox
    refusal "a file of the launch on drive ${bad:0:40}..." "$root" \
        "DOSBox cannot be given the host directory" "*"
    printf -- '-SKILL\r\n2\r\n' >"$root/c/TOOLS/START.OPT"
    printf '@ECHO OFF\r\nCD \\DOOM\r\nECHO.| DOOM @C:\\TOOLS\\START.OPT\r\nE:\r\n' \
        >"$root/c/TOOLS/START.BAT"
    play "$root" -- --dosbox
    refusal "START.BAT changes to drive ${bad:0:40}..." "$root" \
        "DOSBox cannot be given the host directory" "*"
    printf '@ECHO OFF\r\nCD \\DOOM\r\nECHO.| DOOM @C:\\TOOLS\\START.OPT\r\nCD \\TOOLS\r\n' \
        >"$root/c/TOOLS/START.BAT"
done

# --- Text of the launch files on the terminal: control bytes as \xHH, long words cut.
root=$(new_case quoting)
printf '@ECHO OFF\r\nCD \\DOOM\r\nSET X=\033]0;owned\007\033[2J\r\nECHO.| DOOM -FAST\r\n' \
    >"$root/c/TOOLS/START.BAT"
play "$root" -- --port chocolate-doom
expect "an escape on an unknown line: exit code" 1 "$CODE"
expect "an escape on an unknown line: shown quoted" \
    'kestrel-play: line 3 of C:\TOOLS\START.BAT cannot be followed outside DOS: SET X=\x1B]0;owned\x07\x1B[2J' \
    "$ERR"
printf '@ECHO OFF\r\nCD \\DOOM\r\nECHO.| DOOM -FILE A\033[2JB.WAD\r\n' >"$root/c/TOOLS/START.BAT"
play "$root" -- --port chocolate-doom
expect "an escape in a -FILE word: shown quoted" \
    'kestrel-play: A\x1B[2JB.WAD, a file of the launch, is not there (looked from C:\DOOM)' "$ERR"
printf '@ECHO OFF\r\nCD \\DOOM\r\nECHO.| DOOM @C:\\TOOLS\\START.OPT\r\n' >"$root/c/TOOLS/START.BAT"
{ printf -- '-FILE\r\n'; head -c 16777216 /dev/zero | tr '\0' 'A'; printf '\r\n'; } \
    >"$root/c/TOOLS/START.OPT"
play "$root" -- --port chocolate-doom
expect "a 16 MB START.OPT word: exit code" 1 "$CODE"
expect "a 16 MB START.OPT word: one line" 1 "$(printf '%s\n' "$ERR" | wc -l)"
((${#ERR} <= 300)) || fail "a 16 MB START.OPT word: a line of ${#ERR} characters"
[[ $ERR == *"...,"* ]] || fail "a 16 MB START.OPT word: not cut with ...: ${ERR:0:100}"
LC_ALL=C grep -q $'[\x01-\x08\x0b-\x1f\x7f]' "$root/err" && fail "a control byte reached stderr"

# --- Misleading words: a START.BAT that is not a regular file, and --print's shell words.
root=$(new_case words)
rm "$root/c/TOOLS/START.BAT"
mkfifo "$root/fifo"
mkdir "$root/directory"
for target in /dev/null "$root/fifo" "$root/directory"; do
    ln -sfn "$target" "$root/c/TOOLS/START.BAT"
    play "$root" -- --port chocolate-doom
    expect "START.BAT a link to $target" \
        'kestrel-play: C:\TOOLS\START.BAT, a file of the launch, is not a regular file' "$ERR"
done
rm "$root/c/TOOLS/START.BAT"
play "$root" -- --port chocolate-doom
expect "START.BAT absent" 'kestrel-play: C:\TOOLS\START.BAT, a file of the launch, is not there' \
    "$ERR"
printf '@ECHO OFF\r\nCD \\DOOM\r\nECHO.| DOOM -FAST\r\n' >"$root/c/TOOLS/START.BAT"
mkdir -p "$root/words"
for program in A=B %1 'x=$(id)'; do
    play "$root" -- --print --port "$program"
    printed=$(sed -n 1p "$root/out")
    [[ ${printed#*&& } == "'"* ]] || fail "--print --port $program: not quoted: $printed"
    # A shell runs the printed line's program, a stand-in of that name on its PATH.
    printf '#!/bin/sh\necho ran\n' >"$root/words/$program"
    chmod 0755 "$root/words/$program"
    expect "--print --port $program: a shell runs that program" ran \
        "$(PATH="$root/words:/usr/bin:/bin" sh -c "$printed" 2>&1)"
done

# --- Signals to kestrel-play while the menu runs: TERM, HUP and INT reach kestrel, which
# restores the terminal and ends, and kestrel-play ends with its code; after KILL, kestrel
# learns that its parent is gone and ends too. The real kestrel in tmux, whose pane stays open
# after kestrel-play as a shell's would (a closed terminal would end kestrel anyway).
SOCKET="kestrel-safety-$$"
export TMUX_TMPDIR=$WORK
menu_case() {
    local root="$WORK/menu-$1"
    mkdir -p "$root/c/TOOLS" "$root/config/kestrel" "$root/home"
    printf 'C: %s\n' "$root/c" >"$root/config/kestrel/drives"
    printf 'DOOMVERSION 1.666\r\nWADDIR C:\\TOOLS\r\n' >"$root/c/TOOLS/KESTREL.CFG"
    "$MKWAD" "$root/c/TOOLS/a.wad" E1M1 THINGS:10 LINEDEFS:14 SIDEDEFS VERTEXES SEGS SSECTORS \
        NODES SECTORS >/dev/null
    printf 'set -g status off\nset -g remain-on-exit on\n' >"$root/tmux.conf"
    printf '%s\n' "$root"
}
# A process that is there (and no zombie).
alive() { [[ -e /proc/$1 ]] && ! grep -q '^State:.*Z' "/proc/$1/status" 2>/dev/null; }
for signal in TERM HUP INT KILL; do
    root=$(menu_case "$signal")
    tmux -L "$SOCKET" -f "$root/tmux.conf" new-session -d -s "$signal" -x 80 -y 30 \
        -c "$root/c/TOOLS" "sh -c 'echo \$\$ >\"$root/play.pid\"; exec env HOME=\"$root/home\" \
XDG_CONFIG_HOME=\"$root/config\" TERM=ansi \"$PLAY\" --port chocolate-doom'; \
echo \$? >\"$root/code\"; exec sleep 60"
    deadline=$((SECONDS + 20))
    until tmux -L "$SOCKET" capture-pane -p -t "$signal" 2>/dev/null | grep -q "START DOOM"; do
        ((SECONDS >= deadline)) && break
        sleep 0.1
    done
    player=$(cat "$root/play.pid" 2>/dev/null)
    menu=$(pgrep -P "$player" 2>/dev/null)
    if [[ -z $menu ]]; then
        fail "$signal: the menu did not start"
        continue
    fi
    kill -s "$signal" "$player"
    deadline=$((SECONDS + 10))
    until [[ -s $root/code ]] && ! alive "$menu"; do
        ((SECONDS >= deadline)) && break
        sleep 0.1
    done
    if alive "$menu"; then
        fail "$signal: kestrel still runs after kestrel-play got $signal"
        kill -KILL "$menu" 2>/dev/null
    fi
    case $signal in
    TERM) expected=143 ;;
    HUP) expected=129 ;;
    INT) expected=130 ;;
    KILL) expected=137 ;;
    esac
    expect "$signal: kestrel-play's exit code" "$expected" "$(cat "$root/code" 2>/dev/null)"
    expect "$signal: the alternate screen is left" 0 \
        "$(tmux -L "$SOCKET" display -p -t "$signal" '#{alternate_on}' 2>/dev/null)"
    tmux -L "$SOCKET" kill-session -t "$signal" 2>/dev/null
done

if ((FAILURES)); then
    say "FAILED ($FAILURES)"
    exit 1
fi
say "PASSED"
