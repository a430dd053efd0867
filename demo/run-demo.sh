#!/usr/bin/env bash
# make demo: builds the demo tree once in the build directory, then starts the menu in it.
# Usage: run-demo.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
shift
here=$(cd "$(dirname "$0")" && pwd)
tree=$build/demo
if [ ! -f "$tree/.built" ]; then
    rm -rf "$tree"
    bash "$here/make-demo-tree.sh" "$build/mkwad" "$tree"
    touch "$tree/.built"
fi
if [ "${1:-}" = --tree-only ]; then
    exit 0
fi
cd "$tree/c/DOOM"
echo "Kestrel demo in $tree/c/DOOM (drive C: = $tree/c, D: = $tree/d)"
status=0
XDG_CONFIG_HOME=$tree/config "$build/kestrel" "$@" || status=$?
if [ -f START.BAT ] && [ "$status" -eq 0 ]; then
    echo "START.BAT written in $tree/c/DOOM:"
    sed 's/\r$//; s/^/    /' START.BAT
    if [ -f START.OPT ]; then
        echo "START.OPT:"
        sed 's/\r$//; s/^/    /' START.OPT
    fi
fi
if [ "$status" -ne 0 ]; then
    echo "(kestrel ended with exit status $status)"
fi
