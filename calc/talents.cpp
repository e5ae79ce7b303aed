#include "calc/talents.h"

#include "calc/engine_steps.h"

namespace qm {

std::optional<double> talentValue(std::string_view, std::string_view, int) { return std::nullopt; }

namespace steps {
void talentValues(CalcState&) {}
}  // namespace steps

}  // namespace qm
