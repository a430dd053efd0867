#!/usr/bin/env bash
# The code's layout, checked against .clang-format with clang-format 14 or later.
#
#   check-format.sh          fails, naming each file whose layout differs
#   check-format.sh --fix    rewrites those files in place
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-check}
if ! command -v clang-format >/dev/null 2>&1; then
    echo "check-format: clang-format is not installed (make deps installs it)" >&2
    exit 1
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c')
if [ "$mode" = --fix ]; then
    clang-format -i "${files[@]}"
    exit 0
fi
differing=()
for file in "${files[@]}"; do
    clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || differing+=("$file")
done
if [ "${#differing[@]}" -gt 0 ]; then
    printf '%s: layout differs from .clang-format\n' "${differing[@]}" >&2
    echo "check-format: ${#differing[@]} file(s); make format rewrites them" >&2
    exit 1
fi
