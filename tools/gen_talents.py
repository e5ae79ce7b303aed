#!/usr/bin/env python3
"""Writes calc/talents_data.h: one constant talent table per character.

Every value is authored from a level-1 anchor and one rule shared by all
entries: value(L) = anchor * (1 + 0.8 * (L - 1) / 9), so level 10 is 1.8 times
level 1 and levels 11 to 15 keep the same step. The kind of an entry only
decides how its values are rounded. A few reference rows are fixed and kept
exactly as they are listed in FIXED.

Run from the repository root:  python3 tools/gen_talents.py
"""
from decimal import Decimal, ROUND_HALF_UP
from pathlib import Path

LEVELS = range(1, 16)

# kind -> decimal places
DMG, PCT, RATE, FLAT, ENERGY = "dmg", "pct", "rate", "flat", "energy"
PLACES = {DMG: 2, PCT: 2, RATE: 4, FLAT: 0, ENERGY: 2}


def scaled(anchor, kind, level):
    v = Decimal(str(anchor)) * (1 + Decimal(8) * (level - 1) / Decimal(90))
    return v.quantize(Decimal(1).scaleb(-PLACES[kind]), rounding=ROUND_HALF_UP)


# Fixed reference rows, kept exactly.
FIXED = {
    ("callisra", "1hitDMG"): "35.64 38.07 40.5 43.74 46.17 49.01 52.65 56.29 59.94 63.59 67.23 70.88 74.52 78.17 81.81",
    ("callisra", "2hitDMG"): "68.38 73.04 77.7 83.92 88.58 94.02 101.01 108 115 121.99 128.98 135.98 142.97 149.96 156.95",
    ("tervane", "1hitDMG"): "31.73 34.32 36.9 40.59 43.17 46.13 50.18 54.24 58.3 62.73 67.8 73.77 79.74 85.7 92.21",
    ("tervane", "2hitDMG"): "35.6 38.5 41.4 45.54 48.44 51.75 56.3 60.86 65.41 70.38 76.07 82.77 89.46 96.16 103.46",
    ("vorhun", "1hitDMG"): "49.26 53.27 57.28 63 67.01 71.6 77.9 84.2 90.5 97.37 104.24 111.12 117.99 124.86 131.73",
}

# Normal-attack anchors at level 1 by weapon type.
NA = {
    "bow": dict(hits=[36.5, 35.8, 45.9, 46.4, 57.6, 52.0], aim=44.0, aimfull=124.0,
                plunge=(57.5, 115.0, 143.5)),
    "sword": dict(hits=[44.2, 42.6, 55.0, 59.4, 71.8], charged=61.0,
                  plunge=(63.0, 126.0, 157.0)),
    "polearm": dict(hits=[38.6, 39.8, 49.6, 53.2, 65.4, 70.2], charged=98.0,
                    plunge=(63.0, 126.0, 157.0)),
    "claymore": dict(hits=[75.0, 70.5, 83.0, 101.5, 118.0], cyclic=53.0, final=94.5,
                     plunge=(73.8, 147.6, 184.4)),
    "catalyst": dict(hits=[52.6, 47.4, 58.8, 61.5, 74.0], charged=142.0,
                     plunge=(56.0, 112.0, 140.0)),
}


def na(wtype, factor, hits, charged=None, aim=False, cyclic=None):
    """Shared normal-attack rows: hits 1..hits, the charged form, plunges.

    charged: None, "charged" or a (cyclic key, final key) pair."""
    base = NA[wtype]
    f = Decimal(str(factor))
    rows = []
    for i in range(hits):
        rows.append((f"{i + 1}hitDMG", DMG, float(Decimal(str(base["hits"][i])) * f)))
    if aim:
        rows.append(("AimShootDMG", DMG, float(Decimal(str(base["aim"])) * f)))
        rows.append(("ChargedAimShootDMG", DMG, float(Decimal(str(base["aimfull"])) * f)))
    if charged == "charged":
        rows.append(("ChargedAttackDMG", DMG, float(Decimal(str(base["charged"])) * f)))
    elif charged is not None:
        rows.append((charged[0], DMG, float(Decimal(str(base["cyclic"])) * f)))
        rows.append((charged[1], DMG, float(Decimal(str(base["final"])) * f)))
    for key, v in zip(("PlungeDMG", "LPlungeDMG", "HPlungeDMG"), base["plunge"]):
        rows.append((key, DMG, float(Decimal(str(v)) * f)))
    return rows


CYCLIC = ("ChargedAttackCyclicDMG", "ChargedAttackFinalDMG")

TABLES = [
    ("callisra", na("bow", 0.98, 5, aim=True) + [
        ("LoskavarDMG", DMG, 16.2),
        ("Dorrisel Bonus", PCT, 118.0),
        ("Zolvarren DMG", DMG, 72.0),
        ("Calivarre DMG", DMG, 108.0),
    ]),
    ("tervane", na("bow", 0.9, 6, aim=True) + [
        ("Glissara Arrow DMG", DMG, 128.0),
        ("Glissara Arrow Bloom DMG", DMG, 217.0),
        ("Trail of the Sarrowin DMG", DMG, 134.0),
        ("Trail of the Sarrowin HP", PCT, 12.0),
        ("Ilmarrow DMG", DMG, 59.0),
    ]),
    ("sivette", na("sword", 1.02, 5, "charged") + [
        ("Orbenel Art: Kestavi DMG", DMG, 235.0),
        ("Orbenel Art: Drevanni(Cutting) DMG", DMG, 113.0),
        ("Orbenel Art: Drevanni(Bloom) DMG", DMG, 170.0),
    ]),
    ("talvessa", na("polearm", 1.0, 5, "charged") + [
        ("solthrane", DMG, 115.0),
        ("solthranebuff", RATE, 0.22),
        ("solthraneco", DMG, 41.5),
        ("Hidden Art: Kaldevorn Sorreval DMG", DMG, 398.0),
        ("Hidden Art: Kaldevorn 1hitDMG", DMG, 44.0),
        ("Hidden Art: Kaldevorn 2hitDMG", DMG, 43.2),
        ("Hidden Art: Kaldevorn 3hitDMG", DMG, 53.0),
        ("Hidden Art: Kaldevorn 4hitDMG", DMG, 30.6),
        ("Hidden Art: Kaldevorn 5hitDMG", DMG, 76.0),
        ("Hidden Art: Kaldevorn ChargedAttackDMG", DMG, 62.0),
        ("Hidden Art: Kaldevorn PlungeDMG", DMG, 63.5),
        ("Hidden Art: Kaldevorn LPlungeDMG", DMG, 127.0),
        ("Hidden Art: Kaldevorn HPlungeDMG", DMG, 158.5),
        ("Resolve Bonus Init", PCT, 3.9),
        ("Resolve Bonus", RATE, 0.72),
        ("Varanthe Energy Restoration", ENERGY, 1.5),
    ]),
    ("velnira", na("polearm", 1.06, 6, "charged") + [
        ("ivoressa atk increase", PCT, 3.8),
        ("Ruthmere DMG", DMG, 70.0),
        ("Candraval DMG", DMG, 258.0),
        ("Candraval Low HP DMG", DMG, 322.0),
    ]),
    ("brenwyn", na("claymore", 1.0, 5, ("ChargedAttackSpinningDMG", "ChargedAttackFinalDMG")) + [
        ("Skellune Press DMG", DMG, 136.0),
        ("Skellune Hold DMG", DMG, 180.0),
        ("Tiskavere DMG", DMG, 97.0),
        ("Skellune RES Decrease", PCT, 10.5),
        ("Koldrevia DMG", DMG, 82.0),
        ("Brannvel Sword Base DMG", DMG, 180.0),
        ("Brannvel Sword Per Stack DMG", DMG, 1.52),
    ]),
    ("gummel", na("claymore", 0.96, 4) + [
        ("Dorrak Skarnelt Combo Slash DMG", DMG, 90.0),
        ("Dorrak Skarnelt Final Slash DMG", DMG, 189.0),
        ("Davrellin Slash DMG", DMG, 66.0),
        ("Bovarrek:Ruddhorn Burst DMG", DMG, 128.0),
        ("Varrowmont:Witness Gummel the Terrible DEF2ATK", PCT, 56.0),
    ]),
    ("pellarn", na("polearm", 0.94, 6, "charged") + [
        ("Vessanthe DMG", DMG, 232.0),
        ("Malvorrane DMG Bonus", PCT, 12.0),
    ]),
    ("morvath", na("polearm", 0.92, 6, "charged") + [
        ("Kervalith Press DMG", DMG, 78.0),
        ("Kervalith Hold DMG", DMG, 128.0),
        ("Resonance DMG", DMG, 78.0),
        ("Shield Base Absorption", FLAT, 1150),
        ("Additional Shield Absorption", PCT, 12.8),
        ("Vorgannis DMG", DMG, 395.0),
    ]),
    ("quessa", na("catalyst", 0.96, 3, "charged") + [
        ("Kirravel LV1 DMG", DMG, 66.0),
        ("Kirravel LV2 DMG", DMG, 78.0),
        ("Kirravel LV3 DMG", DMG, 94.0),
        ("Kirravel LV4 DMG", DMG, 126.0),
        ("Fuvren Oskadrel DMG", DMG, 330.0),
        ("Fuvren Thunderbolt DMG", DMG, 45.0),
    ]),
    ("marrek", na("sword", 1.08, 5, "charged") + [
        ("Moirevan 1hit DMG", DMG, 48.0),
        ("Moirevan 2hit DMG", DMG, 50.5),
        ("Moirevan 3hit DMG", DMG, 62.0),
        ("Saphrenna DMG", DMG, 57.0),
        ("Pellanquin DMG", DMG, 102.0),
        ("Talvique DMG Bonus", RATE, 0.52),
        ("Ombrisa NormalATK DMG Bonus", PCT, 18.0),
    ]),
    ("pipsa", na("polearm", 0.97, 5, "charged") + [
        ("Pondro Attack DMG", DMG, 57.0),
        ("Furnivane 1hit Swing DMG", DMG, 70.0),
        ("Furnivane 2hit Swing DMG", DMG, 86.5),
        ("Furnivane 3hit Swing DMG", DMG, 109.0),
        ("Furnivane DMG", DMG, 37.6),
    ]),
    ("loranth", na("sword", 1.0, 5, "charged") + [
        ("Lanvesse Sword:Shalvarro 1hit DMG", DMG, 145.0),
        ("Lanvesse Sword:Shalvarro 2hit DMG", DMG, 162.0),
        ("Lanvesse Sword:Pellavorn DMG", DMG, 88.0),
    ]),
    ("siraven", na("bow", 1.04, 4, aim=True) + [
        ("Skevarro DMG", DMG, 6.4),
        ("Threnvale DMG", DMG, 14.4),
        ("Cassiveldt DMG", DMG, 7.8),
        ("Marquelle DMG", DMG, 5.2),
    ]),
    ("brunov", na("bow", 0.95, 6, aim=True) + [
        ("Marrosk Flash DMG", DMG, 12.4),
        ("Marrosk Burst DMG", DMG, 62.0),
        ("Ulvemar Stance Change DMG", DMG, 168.0),
        ("Ulvemar 1hitDMG", DMG, 39.0),
        ("Ulvemar 2hitDMG", DMG, 41.5),
        ("Ulvemar 3hitDMG", DMG, 56.5),
        ("Ulvemar 4hitDMG", DMG, 60.0),
        ("Ulvemar 5hitDMG", DMG, 55.5),
        ("Ulvemar 6hitDMG", DMG, 70.8),
        ("Ulvemar ChargedAttackDMG", DMG, 60.5),
        ("Marrosk Slash DMG", DMG, 14.8),
        ("Karvelion Melee DMG", DMG, 462.0),
        ("Karvelion Ranged DMG", DMG, 390.0),
        ("Marrosk Blast DMG", DMG, 119.0),
    ]),
    ("dovrasi", na("catalyst", 0.94, 3, "charged") + [
        ("Gellinth DMG", DMG, 30.0),
        ("Gellinth Regeneration", PCT, 4.0),
        ("Gellinth Regeneration Plus", FLAT, 385),
        ("Lisvandre DMG", DMG, 5.6),
        ("Lisvandre Normal Attack DMG Bonus", PCT, 1.6),
        ("Lisvandre Charged Attack DMG Bonus", PCT, 4.4),
        ("Lisvandre Gellinth DMG Bonus", PCT, 4.6),
        ("Lisvandre Regeneration", RATE, 0.8),
        ("Lisvandre Regeneration Plus", FLAT, 78),
    ]),
    ("tamsel", na("bow", 1.0, 4, aim=True) + [
        ("Tannavel DMG", DMG, 85.0),
        ("Ambrisol Arrow DMG", DMG, 28.0),
        ("Morrelquin Mine DMG", DMG, 176.0),
        ("Kestrovar Shaft DMG", DMG, 138.0),
        ("Secondary Kestrovar Shaft DMG", DMG, 47.0),
    ]),
    ("sennali", na("sword", 0.98, 3, "charged") + [
        ("Dance of Sulvadrin DMG", DMG, 1.9),
        ("Trevolante 1Hit DMG", DMG, 2.8),
        ("Trevolante 2Hit DMG", DMG, 3.1),
        ("Lumastra 1Hit DMG", DMG, 3.6),
        ("Lumastra 2Hit DMG", DMG, 4.0),
        ("Phalvine DMG", DMG, 7.2),
        ("Ondrevale DMG", DMG, 4.5),
        ("Dance of Kormessa DMG", DMG, 6.8),
        ("Eskalune DMG", DMG, 2.5),
    ]),
    ("vorhun", na("polearm", 1.25, 4, "charged") + [
        ("Garmossa 1hitDMG", DMG, 40.0),
        ("Garmossa 2hitDMG", DMG, 41.0),
        ("Garmossa 3hitDMG", DMG, 49.0),
        ("Garmossa 4hitDMG", DMG, 28.0),
        ("Garmossa 5hitDMG", DMG, 66.0),
        ("Garmossa ChargedAttackDMG", DMG, 102.0),
        ("Vandrossel DMG", DMG, 118.0),
        ("Dreskalon DMG", DMG, 400.0),
    ]),
    ("faylinne", na("catalyst", 1.0, 4, "charged") + [
        ("Istravenne Press DMG", DMG, 98.4),
        ("Istravenne Hold DMG", DMG, 130.0),
        ("Dunsvari Purification ATK DMG", DMG, 103.0),
        ("Dunsvari Purification EM DMG", DMG, 206.0),
        ("Mendrasil 1 Pyro DMG Bonus", PCT, 14.9),
        ("Mendrasil 2 Pyro DMG Bonus", PCT, 22.3),
    ]),
    ("strevia", na("sword", 1.04, 5, "charged") + [
        ("Tauvrin DMG", DMG, 107.0),
        ("Orriskal Slashing DMG", DMG, 33.5),
        ("Voskarde DMG", DMG, 94.0),
        ("Vendrassil First Attack DMG", DMG, 104.0),
        ("Vendrassil Consecutive Slash DMG", DMG, 29.5),
        ("Vendrassil Last Attack DMG", DMG, 226.0),
    ]),
    ("orzella", na("bow", 1.02, 5, aim=True) + [
        ("Nyxet\u2019s ATK DMG", DMG, 89.0),
        ("Nyxet\u2019s Summoning DMG", DMG, 130.0),
        ("Brakmorrow DMG", DMG, 216.0),
    ]),
    ("kestrin", na("catalyst", 0.9, 3, "charged") + [
        ("Tirrasol: Gale Refrain DMG", DMG, 95.0),
        ("Skivvar: Malverre DMG", PCT, 62.0),
        ("Skivvar: Orrantel DMG", DMG, 154.0),
        ("Bellamorn: Fivefold Rite DMG", DMG, 104.0),
    ]),
    ("zerevan", na("sword", 0.96, 5, "charged") + [
        ("Ombrevast Rush ATK DMG", DMG, 72.0),
        ("Ombrevast Rush EM DMG", DMG, 144.0),
        ("Pellisand ATK DMG", DMG, 31.0),
        ("Pellisand EM DMG", DMG, 62.0),
        ("Quorindel Instance ATK DMG", DMG, 46.0),
        ("Quorindel Instance EM DMG", DMG, 92.0),
    ]),
    ("karveth", na("claymore", 1.04, 4, CYCLIC) + [
        ("Skarvessa:Korrandel DMG", DMG, 57.0),
        ("Skarvessa:Vellastri DMG", DMG, 80.0),
        ("Skarvessa:Field ATK DMG", DMG, 25.0),
        ("Skarvessa:Field HP Bonus", RATE, 0.85),
        ("Dravossa: Ursavel ATK DMG", DMG, 137.0),
        ("Dravossa: Ursavel HP Bonus", PCT, 4.4),
        ("Dravossa: Moskaruun ATK DMG", DMG, 45.0),
        ("Dravossa: Moskaruun HP Bonus", PCT, 1.45),
    ]),
    ("tarvanne", na("claymore", 0.98, 4, CYCLIC) + [
        ("Ghelvarin DMG", DMG, 112.0),
        ("Ghelvarin Absorption", PCT, 10.6),
        ("Ghelvarin Absorption Fix", FLAT, 1010),
        ("Ghelvarin Healing", PCT, 8.2),
        ("Ghelvarin Healing Fix", FLAT, 620),
        ("Breskalon Burst DMG", DMG, 232.0),
        ("Breskalon Skill DMG", DMG, 168.0),
        ("Breskalon ATK Bonus", PCT, 13.6),
    ]),
    ("adrissa", na("sword", 0.94, 5, "charged") + [
        ("Ostrellin DMG", DMG, 120.0),
        ("Tirrowen Burst DMG", DMG, 142.0),
        ("Tirrowen Field DMG", DMG, 90.0),
        ("Field Activation Healing", PCT, 78.0),
        ("Field Activation Healing Fix", FLAT, 540),
        ("Continuous Regeneration", PCT, 8.6),
        ("Continuous Regeneration Fix", FLAT, 52),
    ]),
    ("lommen", na("catalyst", 1.02, 4, "charged") + [
        ("Sovrandine DMG", DMG, 68.0),
        ("Sovrandine Healing", PCT, 5.2),
        ("Sovrandine Healing Fix", FLAT, 500),
        ("Nerrowin DMG", DMG, 116.0),
        ("Perridane Absorption", PCT, 7.0),
        ("Perridane Absorption Fix", FLAT, 680),
        ("Perridane Healing", PCT, 2.4),
        ("Perridane Healing Fix", FLAT, 230),
    ]),
]


def literal(d):
    s = format(d.normalize(), "f")
    return s


def row_values(character, key, kind, anchor):
    fixed = FIXED.get((character, key))
    if fixed:
        vals = fixed.split()
        assert len(vals) == 15
        return vals, True
    anchor = Decimal(str(anchor)).quantize(Decimal(1).scaleb(-PLACES[kind]), rounding=ROUND_HALF_UP)
    return [literal(scaled(anchor, kind, lv)) for lv in LEVELS], False


def main():
    root = Path(__file__).resolve().parent.parent
    out = []
    out.append("#pragma once")
    out.append("// Talent tables of the built-in characters: entry key -> values at talent")
    out.append("// levels 1 to 15. Generated by tools/gen_talents.py; edit the script, not")
    out.append("// this file. The formatter leaves it as written: one row a line.")
    out.append("// clang-format off")
    out.append("#include <iterator>")
    out.append("#include <string_view>")
    out.append("")
    out.append("namespace qm::talentdata {")
    out.append("")
    out.append("struct TalentRow {")
    out.append("  std::string_view key;")
    out.append("  double values[15];")
    out.append("};")
    out.append("")
    out.append("struct TalentTable {")
    out.append("  std::string_view character;")
    out.append("  const TalentRow* rows;")
    out.append("  int size;")
    out.append("};")
    total = 0
    for character, rows in TABLES:
        keys = [r[0] for r in rows]
        assert len(keys) == len(set(keys)), character
        out.append("")
        out.append("// authored: level 1 anchors scaled by 1 + 0.8 * (level - 1) / 9")
        out.append(f"inline constexpr TalentRow {character}talents[] = {{")
        for key, kind, anchor in rows:
            vals, fixed = row_values(character, key, kind, anchor)
            note = "  // reference row" if fixed else ""
            out.append(f'    {{"{key}", {{{", ".join(vals)}}}}},{note}')
        out.append("};")
        total += len(rows)
    out.append("")
    out.append("inline constexpr TalentTable talentTables[] = {")
    for character, _ in TABLES:
        out.append(f'    {{"{character}", {character}talents, static_cast<int>(std::size({character}talents))}},')
    out.append("};")
    out.append("")
    out.append(f"inline constexpr int talentEntryCount = {total};")
    out.append("")
    out.append("}  // namespace qm::talentdata")
    out.append("// clang-format on")
    out.append("")
    (root / "calc" / "talents_data.h").write_text("\n".join(out), encoding="utf-8")
    print(f"{len(TABLES)} tables, {total} entries")


if __name__ == "__main__":
    main()
