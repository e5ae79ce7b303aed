// Steps 1 to 5 of buildcalc: character change, keep-weapon flag, any-buff
// flag, early talent values and the total enemy DEF reduction.
#include <optional>

#include "calc/engine.h"
#include "calc/engine_stats.h"
#include "calc/talents.h"
#include "calc/talents_data.h"

namespace qm::steps {

using namespace num;

namespace {

struct DefaultWeapon {
  std::string_view character;
  std::string_view weapon;
};

// Three weapons serve two characters each; "diy" has none.
constexpr DefaultWeapon kDefaultWeapons[] = {
    {"tervane", "quintarel"},   {"sivette", "caldrisse"}, {"callisra", "skorvane"},
    {"talvessa", "ossadel"},    {"velnira", "cindravel"},   {"brenwyn", "hollisant"},
    {"gummel", "dunvekar"},     {"pellarn", "calvoran"},    {"morvath", "cindravel"},
    {"quessa", "mirethal"},     {"marrek", "kirovane"},     {"loranth", "wendrick"},
    {"pipsa", "trawnix"},       {"siraven", "lumivesk"},    {"brunov", "tessarin"},
    {"dovrasi", "selvarine"},   {"tamsel", "dalvorin"},     {"sennali", "vedrossin"},
    {"vorhun", "sahvrenne"},    {"faylinne", "somnivel"},   {"strevia", "caldrisse"},
    {"orzella", "aerlith"},     {"kestrin", "qassareth"},   {"zerevan", "drellium"},
    {"karveth", "tovrenna"},    {"lommen", "esmervane"},    {"adrissa", "peregald"},
    {"tarvanne", "dunvekar"},
};

// A talent entry found when the program is compiled, so a run reads it
// without a search; a character or entry the tables lack does not compile.
consteval const talentdata::TalentRow* talentRow(std::string_view character, std::string_view entry) {
  for (const talentdata::TalentTable& t : talentdata::talentTables)
    if (t.character == character)
      for (int i = 0; i < t.size; ++i)
        if (t.rows[i].key == entry) return &t.rows[i];
  throw "no such talent entry";
}

// The entry at a talent level; a level outside 1..15 reads the nearest.
double valueAt(const talentdata::TalentRow* row, int level) {
  return row->values[level < 1 ? 0 : (level > 15 ? 14 : level - 1)];
}

}  // namespace

std::string_view defaultWeapon(std::string_view character) {
  for (const DefaultWeapon& d : kDefaultWeapons)
    if (d.character == character) return d.weapon;
  return {};
}

void characterChange(CalcState& s) {
  const std::string_view weapon = defaultWeapon(s.character);
  if (weapon.empty() || s.prevcharacter == s.character) return;
  if (!s.keepweaponOnce) weaponstatcontrol(s, weapon);
  s.prevcharacter = s.character;
}

void clearKeepWeapon(CalcState& s) { s.keepweaponOnce = false; }

void anyBuffFlag(CalcState& s) { s.anyteambuffOn = anyTeamBuff(s); }

void earlyTalentValues(CalcState& s) {
  // Read by the stat steps that follow, so they see the current talent levels.
  s.gummelVarrowmontWitnessGummelTheTerribleDEF2ATK =
      valueAt(talentRow("gummel", "Varrowmont:Witness Gummel the Terrible DEF2ATK"), s.eburstlv);
  s.pellarnMalvorraneDMGBonus = valueAt(talentRow("pellarn", "Malvorrane DMG Bonus"), s.eburstlv);
  s.marrekTalviqueDMGBonus = valueAt(talentRow("marrek", "Talvique DMG Bonus"), s.eskilllv);
  s.marrekOmbrisaNormalATKDMGBonus = valueAt(talentRow("marrek", "Ombrisa NormalATK DMG Bonus"), s.eburstlv);
  s.talvessaSolthranebuff = valueAt(talentRow("talvessa", "solthranebuff"), s.eskilllv);
  s.brenwynSkelluneRESDecrease = valueAt(talentRow("brenwyn", "Skellune RES Decrease"), s.eskilllv);
  s.tarvanneBreskalonATKBonus = valueAt(talentRow("tarvanne", "Breskalon ATK Bonus"), s.eburstlv);
}

void enemyDefReduction(CalcState& s) {
  // Not clamped: 0 to 160 with the input's range; the DEF multiplier copes.
  i64 d = s.enemydefinput;
  if (is(s.character, CharacterId::sivette) && s.sivettec4On) d += 30;
  if (s.faylinneconstellation2On1) d += 30;
  s.enemydefreduction = clampInt(d);
}

}  // namespace qm::steps
