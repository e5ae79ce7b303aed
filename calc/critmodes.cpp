// Values the selected character works out from its final stats
// (shields, heals, energy). Only the selected character's values are written;
// the others keep their last result.
#include "calc/critmodes.h"

#include "calc/engine_steps.h"
#include "calc/roster.h"

namespace qm::steps {

void critModesAndHp(CalcState& s) {
  const CharacterParts* parts = characterParts(s.character);
  if (parts && parts->finalStatValues) parts->finalStatValues(s);
}

}  // namespace qm::steps
