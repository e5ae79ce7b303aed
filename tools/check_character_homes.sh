#!/usr/bin/env bash
# Every built-in character and every weapon has one home. An identifier that
# starts with a character's or weapon's id (`faylinnetalent1On`, `skorvaneOn2`,
# `Skorvane`) or holds it as a capitalised part (`onLommenPassive1Toggled`)
# names it; so does a string literal that is such an identifier as a whole (a
# key looked up by name). Comments do not count, nor other strings (image
# paths, translation keys). The custom character "diy" is left out: its
# generic handling is spread by nature.
# usage: check_character_homes.sh <source root>
set -euo pipefail
root=${1:-.}
cd "$root"
exec python3 - <<'EOF'
import os
import re
import sys

# Hand-written source; tests aside.
FOLDERS = "calc app page dialogs pages widgets shell platform tools".split()
EXTS = (".cpp", ".h", ".def", ".py", ".sh")

# Files that may name any character, and why.
CHARACTER_FILES = {
    "calc/characters.def": "its row",
    "calc/variables.def": "its state variables",
    "calc/talents_data.h": "generated from tools/gen_talents.py",
    "tools/gen_talents.py": "its talent anchors",
    "calc/statpanels_basic.cpp": "stat rows: the order among all sources is the point",
    "calc/statpanels_bonus.cpp": "stat rows: the order among all sources is the point",
    "calc/statpanels_reaction.cpp": "stat rows: the order among all sources is the point",
    "calc/engine_enemy.cpp": "the enemy RES table: every source of RES shred in one sum",
    "calc/options_buffs.cpp": "team buffs belong to the party, not to the buffer",
    "calc/card.cpp": "the card's team-buff chips belong to the party",
    "calc/tables.h": "a level table of a team buff",
    "calc/tables_levels.cpp": "a level table of a team buff",
    "tools/check_character_homes.sh": "the allowed names below",
}
# Single names allowed in one more file: (file, id) -> why.
CHARACTER_EXTRA = {
    ("calc/elementpanels_parts.h", "faylinne"): "the reactions turn critical under a party buff",
    ("calc/roster/sennali.cpp", "faylinne"): "its reaction lines turn critical under a party buff",
}
# Files that may name any weapon, and why.
WEAPON_FILES = {
    "calc/weapons.def": "its row",
    "calc/variables.def": "its switches and stacks",
    "calc/weaponpassives.cpp": "its passive entry",
    "calc/weaponpassives.h": "the passive functions the stat rows and the engine call",
    "calc/characters.def": "a character's row names its default weapon",
    "calc/statpanels_basic.cpp": "stat rows: the order among all sources is the point",
    "calc/statpanels_bonus.cpp": "stat rows: the order among all sources is the point",
    "calc/statpanels_reaction.cpp": "stat rows: the order among all sources is the point",
    "calc/options_buffs.cpp": "team buffs of a teammate's weapon belong to the party",
    "calc/card.cpp": "the card's team-buff chips belong to the party",
    "tools/check_character_homes.sh": "the allowed names below",
}
WEAPON_EXTRA = {
    ("calc/roster/tervane.cpp", "quintarel"): "its bloom hit takes the bow's stack bonus",
    ("calc/engine_stats.cpp", "trawnix"): "the burst crit sum keeps its state name",
}

TOKEN = re.compile(r'//[^\n]*|/\*.*?\*/|R"(?P<d>[^(\s]*)\(.*?\)(?P=d)"|"(?:\\.|[^"\\\n])*"|'
                   r"'(?:\\.|[^'\\\n])*'|[A-Za-z_][A-Za-z0-9_]*", re.S)
IDENT = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")


def names_in(text, python):
    """The identifiers of `text`, and the strings that are one identifier."""
    if python:
        text = re.sub(r"#[^\n]*", "", text)
    for m in TOKEN.finditer(text):
        t = m.group(0)
        if t.startswith(("//", "/*")):
            continue
        if t.startswith(("'", '"', 'R"')):
            body = t[1:-1] if t[0] != "R" else t[len(m.group("d") or "") + 3:-len(m.group("d") or "") - 2]
            if IDENT.fullmatch(body):
                yield body
            continue
        yield t


def names_id(word, id_):
    """Whether `word` starts with `id_` or holds it capitalised after a lower-case part."""
    cap = id_[0].upper() + id_[1:]
    if word.startswith(id_) or word.startswith(cap):
        return True
    return re.search(r"(?<=[a-z0-9_])" + re.escape(cap), word) is not None or "_" + id_ in word


def ids(path, macro):
    return [i for i in re.findall(r"^%s\((\w+)," % macro, open(path).read(), re.M) if i != "diy"]


def main():
    characters = ids("calc/characters.def", "QM_CHARACTER")
    weapons = ids("calc/weapons.def", "QM_WEAPON")
    if not characters or not weapons:
        print("no characters or weapons read: wrong source root?")
        return 1
    files = []
    for folder in FOLDERS:
        for dirpath, _, names in os.walk(folder):
            files += [os.path.join(dirpath, n) for n in names if n.endswith(EXTS)]
    status = 0
    for path in sorted(files):
        words = set(names_in(open(path, encoding="utf-8", errors="replace").read(), path.endswith((".py", ".sh"))))
        for kind, group, common, extra in (("character", characters, CHARACTER_FILES, CHARACTER_EXTRA),
                                           ("weapon", weapons, WEAPON_FILES, WEAPON_EXTRA)):
            if path in common:
                continue
            for id_ in group:
                if kind == "character" and path == "calc/roster/%s.cpp" % id_:
                    continue
                if (path, id_) in extra:
                    continue
                hits = sorted(w for w in words if names_id(w, id_))
                if hits:
                    print("%s %s is named in %s: %s" % (kind, id_, path, " ".join(hits)))
                    status = 1
    return status


sys.exit(main())
EOF
