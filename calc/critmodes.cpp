// Step 19: HP-based values and heals of four characters. Each block writes only
// while its character is selected; the values keep their last result otherwise.
#include "calc/critmodes.h"

#include "calc/engine_steps.h"

namespace qm::steps {

void critModesAndHp(CalcState& s) {
  if (is(s.character, CharacterId::tervane)) {
    s.tervaneSarrowinHP = s.finalHP * s.tervaneTrailOfTheSarrowinHP / 100;
  } else if (is(s.character, CharacterId::talvessa)) {
    s.talvessaqenergyrestore = (s.finalER - 100) * 0.6;
    s.talvessaqenergyrestorefinal = (1 + s.talvessaqenergyrestore / 100) * s.talvessaVarantheEnergyRestoration;
  } else if (is(s.character, CharacterId::morvath)) {
    s.morvathShieldAbsorption =
        (s.morvathShieldBaseAbsorption + s.morvathAdditionalShieldAbsorption / 100 * s.finalHP) *
        (1 + s.shieldstrengthpercent / 100) * 1.5;
  } else if (is(s.character, CharacterId::dovrasi)) {
    const double healing = 1 + s.HBpercent / 100 + s.healingreceivedpercent / 100;
    const double skillShare =
        s.dovrasic2On ? s.dovrasiGellinthRegeneration + 4.5 : s.dovrasiGellinthRegeneration;
    const double burstShare =
        s.dovrasic2On ? s.dovrasiLisvandreRegeneration + 0.6 : s.dovrasiLisvandreRegeneration;
    s.dovrasiGellinthHeal = (s.finalHP * skillShare / 100 + s.dovrasiGellinthRegenerationPlus) * healing;
    s.dovrasiqHeal = (s.finalHP * burstShare / 100 + s.dovrasiLisvandreRegenerationPlus) * healing;
  }
}

}  // namespace qm::steps
