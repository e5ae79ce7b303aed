#!/usr/bin/env bash
# Every character and every weapon has one home. Outside it, the check looks
# for what names one:
#  - an identifier that starts with its id, or holds it after a word boundary
#    (`faylinnetalent1On`, `onLommenPassive1Toggled`, `kTERVANE_C6_CD`,
#    `x_skorvane`), in any case;
#  - a string literal holding its id as a word (a key looked up by name, a
#    display text, an image path), or one of its talent rows' names (the keys
#    of its table in calc/talents_data.h that no other character's table has);
#  - a character's showcase avatar id written as a number, however the
#    literal is spelt (`10'000'037`, `0x9896A5`), or as a string's word;
#  - a roster row taken by position: a table of characters indexed by a
#    number (`kCharacterNames[0]`, `kCharacterNames.at(0)`), a number made a
#    CharacterId, a switch over a character value with numbered cases.
# Comments do not count: a script's (Python, shell, CMake) start with '#'
# where its language starts one, outside its strings. Every file under the
# source folders (tools/source_folders.txt) is read, committed or not,
# whatever its extension and encoding; translation tables (.json) and binary
# files (pictures, named so: tools/sourcetree.py) are data, not source, and are
# left out. Any other file holding a NUL byte is refused: a compiler reads it.
# usage: check_character_homes.sh <source root>
set -euo pipefail
tools=$(cd "$(dirname "$0")" && pwd)
root=${1:-.}
cd "$root"
exec python3 - "$tools" <<'EOF'
import os
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, sys.argv[1])
import sourcetree  # noqa: E402

# Data, not source: the text tables of the languages and of qm-eval.
DATA_EXTS = (".json",)

# Files that may name any character, and why.
CHARACTER_FILES = {
    "calc/characters.def": "its row",
    "calc/variables.def": "its state variables",
    "calc/talents_data.h": "generated from tools/gen_talents.py",
    "tools/gen_talents.py": "its talent anchors",
    "calc/statpanels_basic.cpp": "stat rows: the order among all sources is the point",
    "calc/statpanels_bonus.cpp": "stat rows: the order among all sources is the point",
    "calc/statpanels_reaction.cpp": "stat rows: the order among all sources is the point",
    "calc/engine_enemy.cpp": "the enemy RES table: every source of RES shred in one sum, in a fixed order",
    "calc/options_buffs.cpp": "team buffs belong to the party, not to the buffer",
    "calc/teambuffs.h": "the amounts of the team buffs, which belong to the party",
    "calc/card.cpp": "the card's team-buff chips belong to the party",
    "calc/tables.h": "the level tables of the team buffs, most of them from teammates outside the roster",
    "calc/tables_levels.cpp": "the level tables of the team buffs, most of them from teammates outside the roster",
    "calc/weapons.def": "a signature weapon's picture file is named after its wielder",
    "tools/check_character_homes.sh": "the allowed names below",
}
# A character's home: its file, and the header of the amounts its stat rows
# share with its option texts.
def home_files(id_):
    return ("calc/roster/%s.cpp" % id_, "calc/roster/%s.h" % id_)


# Single names allowed in one more file: (file, id) -> why.
CHARACTER_EXTRA = {
    ("calc/elementpanels_parts.h", "faylinne"): "the reactions turn critical under a party buff",
    ("calc/roster/sennali.cpp", "faylinne"): "its reaction lines turn critical under a party buff",
}
# The custom character "diy" has no talents, constellations or weapon type of
# its own: generic code stands in for them. Its special cases, and why.
CUSTOM_FILES = {
    "calc/options_manual.cpp": "its ratio section: the damage ratios the user types",
    "calc/options_character.cpp": "its ratio tile among the option tiles",
    "mainpage/optionspanel.cpp": "its ratio tile among the option tiles",
    "calc/damagepanels.h": "its damage tiles, made from the ratios the user types",
    "calc/damagepanels.cpp": "its damage tiles, made from the ratios the user types",
    "calc/statpanels.cpp": "any element: it shows every reaction chip",
    "calc/equipment.cpp": "any element: its element icon",
    "calc/weapontable.cpp": "any weapon type: its picker lists every weapon",
    "calc/tables_roster.cpp": "its base stats stand in for no character",
    "appcore/showcase.cpp": "an avatar the roster lacks is read as the custom character",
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

# Each language's comments (group c) and strings (their bodies in groups
# s1, s2, ...), then identifiers and numbers.
WORDS = r"|[A-Za-z_][A-Za-z0-9_]*|[0-9][0-9A-Za-z_'.]*"
TOKENS = {
    "c": re.compile(r'(?P<c>//[^\n]*|/\*.*?\*/)|R"(?P<d>[^(\s]*)\((?P<s1>.*?)\)(?P=d)"|"(?P<s2>(?:\\.|[^"\\\n])*)"|'
                    r"'(?P<s3>(?:\\.|[^'\\\n])*)'" + WORDS, re.S),
    # '#' outside a string starts a comment.
    "python": re.compile(r'(?P<c>#[^\n]*)|[rRbBuUfF]{0,2}(?:"""(?P<s1>(?:\\.|[^\\])*?)"""|'
                         r"'''(?P<s2>(?:\\.|[^\\])*?)'''|"
                         r'"(?P<s3>(?:\\.|[^"\\\n])*)"|'
                         r"'(?P<s4>(?:\\.|[^'\\\n])*)')" + WORDS, re.S),
    # '#' starts a comment only where a word starts (not `${#list[@]}`).
    "shell": re.compile(r"(?P<c>(?<![^\s;&|()])#[^\n]*)|'(?P<s1>[^']*)'|" + r'"(?P<s2>(?:\\.|[^"\\])*)"' + WORDS, re.S),
    # Bracket comments and arguments as well: #[[...]], [=[...]=].
    "cmake": re.compile(r'(?P<c>#\[(?P<e1>=*)\[.*?\](?P=e1)\]|#[^\n]*)|\[(?P<e2>=*)\[(?P<s1>.*?)\](?P=e2)\]|'
                        r'"(?P<s2>(?:\\.|[^"\\])*)"' + WORDS, re.S),
}
IDENT = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
# Words that may stand before an expression.
KEYWORDS = {"return", "case", "else", "do", "co_return", "co_yield", "throw", "sizeof", "and", "or", "not"}


def language(path, text):
    """The language whose comments and strings a file holds."""
    name = os.path.basename(path)
    first = text.split("\n", 1)[0] if text.startswith("#!") else ""
    if name.endswith(".py") or "python" in first:
        return "python"
    if name.endswith(".cmake") or name == "CMakeLists.txt":
        return "cmake"
    if name.endswith((".sh", ".bash", ".txt", ".supp")) or first:
        return "shell"
    return "c"


def string_body(m):
    return next(v for k, v in m.groupdict().items() if k.startswith("s") and v is not None)


def integer(token):
    """The value of an integer literal, however spelt (digit separators, a
    base, a suffix); None for any other number."""
    t = re.sub(r"[uUlLzZ]+$", "", token.replace("'", "").replace("_", ""))
    for pattern, base in ((r"0[xX]([0-9a-fA-F]+)", 16), (r"0[bB]([01]+)", 2), (r"0[oO]?([0-7]+)", 8),
                          (r"([1-9][0-9]*|0)", 10)):
        m = re.fullmatch(pattern, t)
        if m:
            return int(m.group(1), base)
    return None


class Source:
    """A file's identifiers, string bodies and integers, and its code with
    comments and strings blanked."""

    def __init__(self, text, lang):
        self.text = text
        self.idents, self.strings = set(), set()
        self.numbers = {}  # value -> the literal as written
        token = TOKENS[lang]
        for m in token.finditer(text):
            t = m.group(0)
            if m.lastindex is None:  # no group: an identifier or a number
                if not t[0].isdigit():
                    self.idents.add(t)
                elif integer(t) is not None:
                    self.numbers[integer(t)] = t
            elif m.group("c") is None:
                body = string_body(m)
                self.strings.add(body)
                # A number written as a string's word ("10000037").
                for n in re.findall(r"(?<![\w.])[0-9]+(?![\w.])", body):
                    self.numbers[int(n)] = '"%s"' % n
        # The code with comments and strings blanked, for the shape rules.
        self.code = token.sub(blank, text)


def blank(m):
    if m.lastindex is None:
        return m.group(0)
    return " " if m.group("c") is not None else '""'


def boundaries(word):
    """Where a part of `word` may start: its start, after '_', at a capital
    after a lower-case letter or digit, at the last capital of a capital run."""
    yield 0
    for i in range(1, len(word)):
        a, b = word[i - 1], word[i]
        if a == "_" and b != "_":
            yield i
        elif (a.islower() or a.isdigit()) and b.isupper():
            yield i
        elif a.isupper() and b.isupper() and i + 1 < len(word) and word[i + 1].islower():
            yield i


def talent_text(body, key):
    """Whether a string is a talent row's name, its start, or holds it."""
    if body == key:
        return True
    if len(body) >= 6 and key.startswith(body) and key[len(body)] in " :(":
        return True
    return len(key) >= 6 and re.search(r"(?<![A-Za-z0-9])" + re.escape(key) + r"(?![A-Za-z0-9])", body) is not None


def read_rows():
    chars = open("calc/characters.def").read()
    rows = re.split(r"^(?=QM_CHARACTER\()", chars, flags=re.M)
    characters, avatars = [], {}
    for row in rows:
        m = re.match(r"QM_CHARACTER\((\w+),", row)
        if not m:
            continue
        characters.append(m.group(1))
        a = re.search(r"\.showcaseAvatar\s*=\s*(\d+)", row)
        if a and int(a.group(1)):
            avatars[int(a.group(1))] = m.group(1)
    weapons = {}
    defs = open("calc/weapons.def").read()
    for id_, alt in re.findall(r'^QM_WEAPON\((\w+),\s*"(\w*)"', defs, re.M):
        weapons[id_] = [id_] + ([alt.lower()] if alt else [])
    for id_, key in re.findall(r'^QM_WEAPON_FACE\((\w+),\s*"(\w+)"', defs, re.M):
        weapons.setdefault(id_, [id_]).append(key.lower())
    return characters, avatars, weapons


def talent_keys():
    """The talent rows' names that one character's table alone has."""
    if not os.path.exists("calc/talents_data.h"):
        return {}
    owners = {}
    text = open("calc/talents_data.h").read()
    for who, body in re.findall(r"TalentRow (\w+)talents\[\] = \{(.*?)\n\};", text, re.S):
        for key in re.findall(r'\{"([^"]+)"', body):
            owners.setdefault(key, set()).add(who)
    return {k: next(iter(o)) for k, o in owners.items() if len(o) == 1}


def roster_tables(sources):
    """Tables of one entry per character: filled from characters.def, or named so."""
    found = set()
    for src in sources.values():
        found.update(re.findall(r"(\w+)\s*\[[^\]\n]*\]\s*=\s*\{\s*(?:#define[^\n]*\n\s*)?#include \"calc/characters\.def\"",
                                src.text))
    return found


def by_position(src, tables):
    """Places that take a roster row by its position."""
    hits = []
    def roster_table(name):
        return name in tables or re.search(r"character|roster", name, re.I)

    for m in re.finditer(r"(\w+)?\s*\b(\w+)\s*(\(\s*\))?\s*\[\s*([0-9][0-9A-Za-z']*)\s*\]", src.code):
        before, name, call, n = m.groups()
        if before and before not in KEYWORDS and not call:
            continue  # a declaration: `int kCharacterLevels[10]`
        if roster_table(name):
            hits.append("%s%s[%s]" % (name, "()" if call else "", n))
    for m in re.finditer(r"\b(\w+)\s*(\(\s*\))?\s*(?:\.|->)\s*at\s*\(\s*([0-9][0-9A-Za-z']*)\s*\)", src.code):
        name, call, n = m.groups()
        if roster_table(name):
            hits.append("%s%s.at(%s)" % (name, "()" if call else "", n))
    for m in re.finditer(r"(static_cast\s*<\s*(?:qm::)?CharacterId\s*>|\bCharacterId)\s*[({]\s*(\d+)", src.code):
        hits.append("CharacterId(%s)" % m.group(2))
    for m in re.finditer(r"\bswitch\s*\(", src.code):
        cond, at = balanced(src.code, m.end() - 1, "(", ")")
        if not re.search(r"character|avatar|roster", cond, re.I):
            continue
        brace = src.code.find("{", at)
        body, _ = balanced(src.code, brace, "{", "}") if brace >= 0 else ("", 0)
        cases = re.findall(r"\bcase\s+(\d+)", body)
        if cases:
            hits.append("switch (%s) case %s" % (" ".join(cond.split()), cases[0]))
    return hits


def balanced(text, start, open_, close):
    depth = 0
    for i in range(start, len(text)):
        if text[i] == open_:
            depth += 1
        elif text[i] == close:
            depth -= 1
            if depth == 0:
                return text[start + 1:i], i + 1
    return text[start + 1:], len(text)


def read_sources():
    """Every text file under the source folders, data tables and binary files
    aside; and a line for each that holds a NUL byte."""
    texts = list(sourcetree.texts(".", sourcetree.source_folders(), DATA_EXTS))
    return {path: Source(text, language(path, text)) for path, text in texts}, sourcetree.nul_faults(texts)


def main():
    characters, avatars, weapons = read_rows()
    if not characters or not weapons:
        print("no characters or weapons read: wrong source root?")
        return 1
    keys = talent_keys()
    sources, faults = read_sources()
    tables = roster_tables(sources)
    status = 0
    for fault in faults:
        print(fault)
        status = 1
    groups = [("character", c, [c]) for c in characters] + [("weapon", w, names) for w, names in weapons.items()]
    all_names = {n for _, _, names in groups for n in names}
    lengths = {len(n) for n in all_names}

    def report(kind, id_, path, hits):
        nonlocal status
        print("%s %s is named in %s: %s" % (kind, id_, path, " ".join(sorted(hits))))
        status = 1

    for path, src in sorted(sources.items()):
        words = set(src.idents)
        for s in src.strings:
            words.update(IDENT.findall(s))
        named = {}
        for w in words:
            low = w.lower()
            for i in boundaries(w):
                for n in lengths:
                    if low[i:i + n] in all_names:
                        named.setdefault(low[i:i + n], set()).add(w)
        texts = {}
        for s in src.strings:
            for k in keys:
                if talent_text(s, k):
                    texts.setdefault(keys[k], set()).add('"%s"' % s)
        for kind, id_, names in groups:
            if kind == "character":
                if path in CHARACTER_FILES or path in home_files(id_) or (path, id_) in CHARACTER_EXTRA:
                    continue
                if id_ == "diy" and path in CUSTOM_FILES:
                    continue
            elif path in WEAPON_FILES or (path, id_) in WEAPON_EXTRA:
                continue
            hits = set().union(*(named.get(n, ()) for n in names))
            if kind == "character":
                hits |= texts.get(id_, set())
                hits |= {t for n, t in src.numbers.items() if avatars.get(n) == id_}
            if hits:
                report(kind, id_, path, hits)
        if path not in CHARACTER_FILES:
            for hit in by_position(src, tables):
                print("a roster row is taken by position in %s: %s" % (path, hit))
                status = 1
    return status


sys.exit(main())
EOF
