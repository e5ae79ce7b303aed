#pragma once
// The option tiles' view models as the page would show them, without
// widgets: keys stand for their translations.
#include <string>
#include <string_view>
#include <vector>

#include "calc/options.h"
#include "calc/state.h"

namespace qmtest {

// The shown controls of the sections for the state, in order.
inline std::vector<qm::opt::ControlView> shownControls(const std::vector<const qm::opt::Section*>& sections,
                                                       const qm::CalcState& s) {
  std::vector<qm::opt::ControlView> out, v;
  for (const qm::opt::Section* sec : sections) {
    qm::opt::evaluate(*sec, s, {}, v);
    for (qm::opt::ControlView& c : v)
      if (c.visible) out.push_back(std::move(c));
  }
  return out;
}

inline std::vector<qm::opt::ControlView> shown(const qm::opt::Section& sec, const qm::CalcState& s) {
  return shownControls({&sec}, s);
}

// A state that has only its character chosen; the engine has not run.
inline qm::CalcState stateOf(std::string_view character) {
  qm::CalcState s;
  s.character = std::string(character);
  return s;
}

}  // namespace qmtest
