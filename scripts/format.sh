#!/usr/bin/env bash
# Formats the C++ files of the tree in place with the committed .clang-format (clang-format 14).
# usage: format.sh [--check]   (--check changes nothing and fails when a file would change)
set -euo pipefail
cd "$(dirname "$0")/.."
formatter=${CLANG_FORMAT:-}
if [ -z "$formatter" ]; then
  for candidate in clang-format-14 clang-format; do
    if command -v "$candidate" >/dev/null; then formatter=$candidate; break; fi
  done
fi
[ -n "$formatter" ] || { echo "format.sh: clang-format not found" >&2; exit 1; }

folders=()
for dir in platform core world gui app tools tests bench fuzz; do
  [ -d "$dir" ] && folders+=("$dir")
done
mapfile -d '' files < <(find "${folders[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
[ "${#files[@]}" -gt 0 ] || exit 0

if [ "${1:-}" = "--check" ]; then
  "$formatter" --style=file --dry-run --Werror "${files[@]}"
else
  "$formatter" --style=file -i "${files[@]}"
fi
