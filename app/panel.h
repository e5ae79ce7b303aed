#pragma once
// A part of the main page that follows the calculation state. The page calls
// refresh() once per refresh, after the theme followed the state's character
// and buildcalc ran. Update widgets in place; do not rebuild them.
// Name the base qm::Panel in a Q_OBJECT class: QFrame has an enum value Panel.
#include "calc/state.h"

namespace qm {

class Panel {
 public:
  virtual ~Panel() = default;
  virtual void refresh(const CalcState& state) = 0;
};

}  // namespace qm
