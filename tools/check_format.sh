#!/usr/bin/env bash
# Every tracked C++ source (.cpp, .h) is as clang-format writes it with the
# repository's .clang-format. Generated files mark themselves
# `// clang-format off`.
# usage: check_format.sh <source root>
set -euo pipefail
root=${1:-.}
cd "$root"
if ! command -v clang-format >/dev/null; then
  echo "clang-format not found: install the Debian package clang-format (tools/dev.sh does)"
  exit 1
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
else
  mapfile -d '' files < <(find . -path './build*' -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print0)
fi
if [ ${#files[@]} -eq 0 ]; then
  echo "no C++ sources found: wrong source root?"
  exit 1
fi
if ! clang-format --dry-run --Werror --style=file "${files[@]}"; then
  echo "$(clang-format --version): run clang-format -i on the files above"
  exit 1
fi
