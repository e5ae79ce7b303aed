#!/usr/bin/env bash
# Every built-in character has one home: besides its characters.def row, its
# variables and its own file calc/roster/<id>.cpp, only the stat tables and
# the enemy RES step (rows of a sum, where the order among all sources is the
# point) may name it. The custom character
# "diy" is left out: its generic handling is spread by nature.
# usage: check_character_homes.sh <source root>
set -euo pipefail
root=${1:-.}
cd "$root"
# Hand-written source; the talent table is generated from tools/gen_talents.py.
dirs=(calc app page dialogs pages widgets shell platform tools)
allowed_common='^(calc/characters\.def|calc/variables\.def|calc/talents_data\.h|tools/gen_talents\.py|calc/statpanels_basic\.cpp|calc/statpanels_bonus\.cpp|calc/statpanels_reaction\.cpp|calc/engine_enemy\.cpp)$'
status=0
for c in $(sed -n 's/^QM_CHARACTER(\([a-z0-9_]*\),.*/\1/p' calc/characters.def); do
  [ "$c" = diy ] && continue
  while read -r f; do
    [ -z "$f" ] && continue
    [[ "$f" =~ $allowed_common ]] && continue
    [ "$f" = "calc/roster/$c.cpp" ] && continue
    echo "$c is named in $f"
    status=1
  done < <(grep -rlw --include='*.cpp' --include='*.h' --include='*.def' --include='*.py' --include='*.sh' "$c" "${dirs[@]}" | sort)
done
exit $status
