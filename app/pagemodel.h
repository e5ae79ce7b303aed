#pragma once
// The main page's data between refreshes: the calculation state it shows, the
// text controllers of its fields, the keys of the widgets it scrolls to or
// captures, the last dialog result, the showcase slots and the bar scales.
// No widget and no timer: views read and write it, the refresh follows it.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <QString>

#include "app/pagefields.h"
#include "calc/state.h"

namespace qm {

class PageModel {
 public:
  explicit PageModel(CalcState& calcState) : state(calcState) {}
  PageModel(const PageModel&) = delete;
  PageModel& operator=(const PageModel&) = delete;

  // The process-wide calculation state.
  CalcState& state;

  CaptureController cardCaptureController;
  ScrollController pageScrollController;
  GlobalKey moreFunctionsKey;
  GlobalKey basicPanelKey;
  GlobalKey optionsPanelKey;
  GlobalKey dmgPanelKey;
  GlobalKey saveCardButtonKey;
  // One controller per variable with a text field (variables.def), made from
  // its start value.
  TextFieldSet textFields;
  // The last dialog result (see PageContext::setLabelAndRefresh).
  QString label;
  // Whether a showcase was fetched since the page opened.
  bool showcaseFetched = false;
  std::array<std::optional<std::string>, 8> showcaseCharacters;
  int dmgScale = 10;
  int statScale = 10;

  // The controller of a variable with a text field ("manualatk"), or nullptr.
  TextController* controller(std::string_view key) { return textFields.find(key); }
  // The controller of a variable known to have a text field.
  TextController& field(std::string_view key) { return textFields.at(key); }
};

}  // namespace qm
