#!/usr/bin/env bash
# make demo: builds the demo tree afresh (so nothing deleted or written in the last demo
# stays), then starts the menu in it. make play-demo (--play): kestrel-play instead, which
# runs the menu and then plays the launch in a port (or DOSBox), with the tree's drive table.
# Usage: run-demo.sh BUILD_DIR [--tree-only | --play [kestrel-play arguments] | kestrel arguments...]
set -euo pipefail
build=$(cd "$1" && pwd)
shift
here=$(cd "$(dirname "$0")" && pwd)
# The tree's place: KESTREL_DEMO_TREE, else BUILD_DIR/demo.
tree=${KESTREL_DEMO_TREE:-$build/demo}
rm -rf "$tree"
bash "$here/make-demo-tree.sh" "$build/mkwad" "$tree"
if [ "${1:-}" = --tree-only ]; then
    exit 0
fi
program=$build/kestrel
if [ "${1:-}" = --play ]; then
    shift
    program=$build/kestrel-play
fi

# The menu draws on standard output and reads standard input, both of which must be the
# terminal. Under `make demo | tee log` standard output is a pipe: the menu then goes to the
# controlling terminal, and this script's own lines still go to the log.
if [ ! -t 0 ] || [ ! -t 1 ]; then
    if ! { : </dev/tty >/dev/tty; } 2>/dev/null; then
        echo "make demo: the menu needs a terminal, and this process has none (no /dev/tty)." >&2
        echo "make demo: run it from a terminal window of at least 80x30 characters." >&2
        exit 1
    fi
fi

cd "$tree/c/DOOM"
echo "Kestrel demo in $tree/c/DOOM (drive C: = $tree/c, D: = $tree/d)"
status=0
(
    [ -t 0 ] || exec </dev/tty
    [ -t 1 ] || exec >/dev/tty
    XDG_CONFIG_HOME=$tree/config exec "$program" "$@"
) || status=$?
if [ "$program" = "$build/kestrel" ] && [ -f START.BAT ] && [ "$status" -eq 0 ]; then
    echo "START.BAT written in $tree/c/DOOM:"
    sed 's/\r$//; s/^/    /' START.BAT
    if [ -f START.OPT ]; then
        echo "START.OPT:"
        sed 's/\r$//; s/^/    /' START.OPT
    fi
fi
if [ "$status" -ne 0 ]; then
    echo "(${program##*/} ended with exit status $status)"
fi
