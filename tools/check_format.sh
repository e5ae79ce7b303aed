#!/usr/bin/env bash
# Every C++ source (.cpp, .h) of the tree, committed or not (build folders
# aside: tools/sourcetree.py), is as clang-format writes it with the
# repository's .clang-format. Generated files mark themselves
# `// clang-format off`.
# usage: check_format.sh <source root>
set -euo pipefail
tools=$(cd "$(dirname "$0")" && pwd)
root=${1:-.}
cd "$root"
if ! command -v clang-format >/dev/null; then
  echo "clang-format not found: install the Debian package clang-format (tools/dev.sh does)"
  exit 1
fi
mapfile -d '' files < <(PYTHONDONTWRITEBYTECODE=1 python3 "$tools/sourcetree.py" . .cpp .h)
if [ ${#files[@]} -eq 0 ]; then
  echo "no C++ sources found: wrong source root?"
  exit 1
fi
if ! clang-format --dry-run --Werror --style=file "${files[@]}"; then
  echo "$(clang-format --version): run clang-format -i on the files above"
  exit 1
fi
