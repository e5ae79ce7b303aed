#pragma once
// The main page's data between refreshes: the calculation state it shows, the
// text controllers of its fields, the keys of the widgets it scrolls to or
// captures, the last dialog result, the showcase reply and the bar scales.
// No widget and no timer: views read and write it, the refresh follows it.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <QString>
#include <nlohmann/json.hpp>

#include "app/pagefields.h"
#include "calc/state.h"

namespace qm {

class PageModel {
 public:
  explicit PageModel(CalcState& state) : state(state) {}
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
  // its start value; the names below are views into the set.
  TextFieldSet textFields;
  TextController& holgarbasicatkController = textFields.at("holgarbasicatk");
  TextController& cardNoteController = textFields.at("cardnote");
  TextController& corvessabasicatkController = textFields.at("corvessabasicatk");
  TextController& ryndalemController = textFields.at("ryndalem");
  TextController& lommenhpController = textFields.at("lommenhp");
  TextController& isveltatkController = textFields.at("isveltatk");
  TextController& lirabeldefController = textFields.at("lirabeldef");
  TextController& tavizenbasicatkController = textFields.at("tavizenbasicatk");
  TextController& manualatkController = textFields.at("manualatk");
  TextController& manualbasicatkController = textFields.at("manualbasicatk");
  TextController& manualatkpercentController = textFields.at("manualatkpercent");
  TextController& manualhppercentController = textFields.at("manualhppercent");
  TextController& manualdefpercentController = textFields.at("manualdefpercent");
  TextController& manualERpercentController = textFields.at("manualERpercent");
  TextController& manualCRpercentController = textFields.at("manualCRpercent");
  TextController& uidController = textFields.at("uid");
  TextController& manualCDpercentController = textFields.at("manualCDpercent");
  TextController& manualEMController = textFields.at("manualEM");
  TextController& manualDMGpercentController = textFields.at("manualDMGpercent");
  TextController& manualresdebuffController = textFields.at("manualresdebuff");
  TextController& manualnormalatkController = textFields.at("manualnormalatk");
  TextController& manualchargedatkController = textFields.at("manualchargedatk");
  TextController& manualplungeatkController = textFields.at("manualplungeatk");
  TextController& manualelementalskillController = textFields.at("manualelementalskill");
  TextController& manualelementalburstController = textFields.at("manualelementalburst");
  // The last dialog result (see PageContext::setLabelAndRefresh).
  QString label;
  std::optional<nlohmann::json> showcaseData;
  std::array<std::optional<std::string>, 8> showcaseCharacters;
  int dmgScale = 10;
  int statScale = 10;

  // The controller of a variable with a text field ("manualatk" ->
  // manualatkController), or nullptr.
  TextController* controller(std::string_view key) { return textFields.find(key); }
};

}  // namespace qm
