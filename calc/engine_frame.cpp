// Steps 1 to 5 of buildcalc: character change, keep-weapon flag, any-buff
// flag, early talent values and the total enemy DEF reduction.
#include <optional>

#include "calc/engine.h"
#include "calc/engine_stats.h"
#include "calc/talents.h"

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

// Keeps `out` when the character's table has no such entry.
void lookUp(double& out, std::string_view character, std::string_view entry, int level) {
  if (std::optional<double> v = talentValue(character, entry, level)) out = *v;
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
  lookUp(s.gummelVarrowmontWitnessGummelTheTerribleDEF2ATK, "gummel",
         "Varrowmont:Witness Gummel the Terrible DEF2ATK", s.eburstlv);
  lookUp(s.pellarnMalvorraneDMGBonus, "pellarn", "Malvorrane DMG Bonus", s.eburstlv);
  lookUp(s.marrekTalviqueDMGBonus, "marrek", "Talvique DMG Bonus", s.eskilllv);
  lookUp(s.marrekOmbrisaNormalATKDMGBonus, "marrek", "Ombrisa NormalATK DMG Bonus", s.eburstlv);
  lookUp(s.talvessaSolthranebuff, "talvessa", "solthranebuff", s.eskilllv);
  lookUp(s.brenwynSkelluneRESDecrease, "brenwyn", "Skellune RES Decrease", s.eskilllv);
  lookUp(s.tarvanneBreskalonATKBonus, "tarvanne", "Breskalon ATK Bonus", s.eburstlv);
}

void enemyDefReduction(CalcState& s) {
  // Not clamped: 0 to 160 with the input's range; the DEF multiplier copes.
  i64 d = s.enemydefinput;
  if (is(s.character, CharacterId::sivette) && s.sivettec4On) d += 30;
  if (s.faylinneconstellation2On1) d += 30;
  s.enemydefreduction = clampInt(d);
}

}  // namespace qm::steps
