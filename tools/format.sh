#!/usr/bin/env bash
# Formats every C++ file of ours in place (or, with --check, lists those that differ).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=(-i)
[ "${1:-}" = "--check" ] && mode=(--dry-run -Werror)
git ls-files -co --exclude-standard -- '*.cpp' '*.h' | grep -v '^tools/fonts/generated' | xargs -r clang-format "${mode[@]}"
