#!/usr/bin/env bash
# The built kestrel started in a directory that no drive of the drive table holds: the
# start-directory message, exit code 1, and nothing read or written in any drive's directories.
# Usage: start_directory.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: start_directory.sh BUILD_DIR}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/dos/GAMES" "$work/elsewhere/GAMES" "$work/config/kestrel"
echo "C: $work/dos" >"$work/config/kestrel/drives"
# A configuration that would write the info file and the launch in C:\ if it were read.
printf 'WADDIR C:\\GAMES\n' | tee "$work/dos/KESTREL.CFG" >"$work/elsewhere/GAMES/KESTREL.CFG"
before=$(cd "$work" && find . | sort)

status=0
(cd "$work/elsewhere/GAMES" && XDG_CONFIG_HOME=$work/config timeout 10 "$build/kestrel" /R \
    </dev/null >"$work/out" 2>"$work/err") || status=$?
expected="ERROR - The start directory is on no DOS drive: map one in ~/.config/kestrel/drives"
failures=0
if [ "$status" != 1 ]; then
    echo "FAIL: exit code $status, not 1"
    failures=1
fi
if [ "$(cat "$work/err")" != "$expected" ] || [ -s "$work/out" ]; then
    echo "FAIL: standard error '$(cat "$work/err")', standard output '$(cat "$work/out")'"
    failures=1
fi
rm -f "$work/out" "$work/err"
if [ "$(cd "$work" && find . | sort)" != "$before" ]; then
    echo "FAIL: files changed:"
    diff <(echo "$before") <(cd "$work" && find . | sort) || true
    failures=1
fi
[ "$failures" -eq 0 ] && echo "ok: a start directory on no drive ends the run and touches nothing"
exit "$failures"
