#!/usr/bin/env bash
# Formats every C++ file of ours in place (.clang-format); with --check, changes nothing, names
# each file that differs and exits non-zero if any does. Generated sources keep their layout
# through "// clang-format off".
set -euo pipefail
cd "$(dirname "$0")/.."
mode=(-i)
[ "${1:-}" = "--check" ] && mode=(--dry-run -Werror)

files=()
while IFS= read -r f; do
  [ -f "$f" ] && files+=("$f") # a file deleted but not yet committed is still listed
done < <(git ls-files -co --exclude-standard -- '*.cpp' '*.h')
[ ${#files[@]} -eq 0 ] && exit 0

if ! printf '%s\0' "${files[@]}" | xargs -0 clang-format "${mode[@]}"; then
  echo "format: the files above differ from .clang-format; run tools/format.sh" >&2
  exit 1
fi
