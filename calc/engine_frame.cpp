// The first steps of buildcalc: character change, keep-weapon flag, any-buff
// flag, early talent values and the total enemy DEF reduction.
#include <optional>

#include "calc/engine.h"
#include "calc/engine_stats.h"
#include "calc/roster.h"
#include "calc/tables.h"

namespace qm::steps {

using namespace num;

std::string_view defaultWeapon(std::string_view character) {
  const CharacterInfo* c = findCharacter(character);
  return c ? c->defaultWeapon : std::string_view{};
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
  for (const CharacterParts& p : allCharacterParts())
    if (p.earlyTalents) p.earlyTalents(s);
}

void enemyDefReduction(CalcState& s) {
  // Not clamped: 0 to 160 with the input's range; the DEF multiplier copes.
  i64 d = s.enemydefinput;
  const CharacterParts* parts = characterParts(s.character);
  if (parts && parts->enemyDefReduction) d += parts->enemyDefReduction(s);
  static const std::vector<int (*)(const CalcState&)> party = hooksOf(&CharacterParts::partyEnemyDefReduction);
  for (int (*reduction)(const CalcState&) : party) d += reduction(s);
  s.enemydefreduction = clampInt(d);
}

}  // namespace qm::steps
