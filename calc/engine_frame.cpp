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

void anyBuffFlag(CalcState& s) {
  // A character's own effect is no team buff.
  const bool olmveridan = s.olmveridanOn && !is(s.character, CharacterId::lommen);
  const bool talvessae = s.talvessaeOn && !is(s.character, CharacterId::talvessa);
  s.anyteambuffOn =
      // resonances
      s.pyro2On || s.hydro2On || s.cryo2On || s.geo2On || s.dendro2On || s.dendro2p1On ||
      s.dendro2p2On ||
      // team effects
      s.torvalisOn || s.superconductOn || s.stalwen4pOn || s.regalind4pOn || s.sylvaren4On ||
      s.morvatheOn || s.tellavossOn || s.faylinneconstellation2On1 || s.faylinneconstellation2On2 ||
      s.holgarqOn || s.holgarc1On || s.corvessaeOn || s.corvessac6On || s.ryndaltOn || s.astrelqOn ||
      s.tobraske1On || s.tobraske3On || s.tobrasktalentOn || s.tobraskc6On || s.lirabelqOn ||
      s.lirabelc2On || s.isveltepressOn || s.isvelteholdOn || s.isveltqOn || s.tavizenqOn ||
      s.tavizentalentOn || s.tavizenc6On || s.teodricsOn || s.teodricc6On || s.halvericbuffOn ||
      s.corvaignebuffOn || olmveridan || talvessae ||
      // manual adjustments
      s.manualatkOn || s.manualbasicatkOn || s.manualatkpercentOn || s.manualhppercentOn ||
      s.manualdefpercentOn || s.manualERpercentOn || s.manualCRpercentOn || s.manualCDpercentOn ||
      s.manualEMOn || s.manualDMGpercentOn || s.manualresdebuffOn;
}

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
