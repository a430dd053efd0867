#!/usr/bin/env bash
# The include layers of src/, checked on every build (and printable as a picture).
#
#   check-layers.sh SRC          fails, naming each offending line, when a file outside
#                                platform/host includes a system or curses header, or a folder
#                                includes one above it
#   check-layers.sh SRC --dot    prints the folder imports as a Graphviz digraph
#
# Folders from the top down; a folder may include its own headers and those of folders below it.
set -euo pipefail
src=${1:?usage: check-layers.sh SRC [--dot]}
mode=${2:-check}

rank() {
    case "$1" in
        main.cpp) echo 9 ;;
        frame | play) echo 8 ;;
        menu) echo 7 ;;
        launch) echo 6 ;;
        config) echo 5 ;;
        catalogue) echo 4 ;;
        core) echo 3 ;;
        platform/host) echo 2 ;;
        platform) echo 1 ;;
        *) echo 0 ;;
    esac
}

# The folder of a path below src/: platform/host is a layer of its own.
folder() {
    case "$1" in
        platform/host/*) echo platform/host ;;
        */*) echo "${1%%/*}" ;;
        *) echo "$1" ;;
    esac
}

system_headers='^#include <(n?curses|ncursesw/|term\.h|termios\.h|dirent\.h|unistd\.h|fcntl\.h|sys/|csignal|signal\.h|poll\.h|pwd\.h|locale\.h|clocale)'
failures=0
declare -A edges=()
cd "$src"
while IFS= read -r file; do
    from=$(folder "$file")
    if [ "$from" != platform/host ] && grep -qE "$system_headers" "$file"; then
        grep -nE "$system_headers" "$file" | sed "s|^|$src/$file:|; s|$|  (system headers belong in src/platform/host)|" >&2
        failures=$((failures + 1))
    fi
    while IFS= read -r included; do
        to=$(folder "$included")
        [ "$to" = "$from" ] && continue
        edges["$from -> $to"]=1
        if [ "$(rank "$to")" -ge "$(rank "$from")" ]; then
            echo "$src/$file: includes \"$included\", which runs up from $from to $to" >&2
            failures=$((failures + 1))
        fi
        # Only the host code itself and the entry points may name host headers.
        if [ "$to" = platform/host ] && [ "$from" != main.cpp ] && [ "$from" != play ]; then
            echo "$src/$file: includes \"$included\": only the entry points install host code" >&2
            failures=$((failures + 1))
        fi
    done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(find . -name '*.cpp' -o -name '*.h' | sed 's|^\./||' | sort)

if [ "$mode" = --dot ]; then
    echo 'digraph imports {'
    for edge in "${!edges[@]}"; do
        echo "    \"${edge%% -> *}\" -> \"${edge##* -> }\";"
    done | sort
    echo '}'
fi
if [ "$failures" -gt 0 ]; then
    echo "check-layers: $failures include(s) break the layers" >&2
    exit 1
fi
