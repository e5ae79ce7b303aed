// Talent tables and the talent step: the selected character's talent values at
// its three talent levels.
#include "calc/talents.h"

#include "calc/engine_steps.h"
#include "calc/roster/parts.h"
#include "calc/talents_data.h"

namespace qm {

using talentdata::TalentTable;

namespace {

const TalentTable* findTable(std::string_view character) {
  for (const TalentTable& t : talentdata::talentTables)
    if (t.character == character) return &t;
  return nullptr;
}

}  // namespace

std::optional<double> talentValue(std::string_view character, std::string_view entry, int level) {
  const TalentTable* t = findTable(character);
  if (!t) return std::nullopt;
  for (int i = 0; i < t->size; ++i)
    if (t->rows[i].key == entry) return roster::talent::at(t->rows[i], level);
  return std::nullopt;
}

namespace steps {

// "diy" and unknown keys have no table: nothing changes.
void talentValues(CalcState& s) {
  const std::optional<CharacterId> id = characterIdOf(s.character);
  if (!id) return;
  if (auto run = characterParts(*id).talents) run(s, TalentLevels{s.normalatklv, s.eskilllv, s.eburstlv});
}

}  // namespace steps

}  // namespace qm
