#include "dialogs/setpicker.h"

#include <string>

#include "app/pagecontext.h"
#include "calc/artifactsets.h"
#include "calc/engine.h"
#include "widgets/translator.h"

namespace qm {

PickerDialog* makeSetPicker(CalcState& state, char slot, QWidget* parent) {
  const bool a = slot != 'B';
  auto* dialog = new PickerDialog(T(a ? "Select Artifact 2-Set A:" : "Select Artifact 2-Set B:"), parent);
  dialog->setObjectName(a ? "setPickerA" : "setPickerB");
  const std::string slotKey = a ? "A" : "B";
  const PickerDialog::EntryLook look{QSize(400, 110), 100, 0, 10};
  for (const ArtifactSetPickerEntry& e : artifactSetPickerList()) {
    const std::string key(e.key);
    QWidget* entry = dialog->addEntry(e.image, T(e.name), look, [&state, slotKey, key] {
      artifactstatcontrol(state, slotKey, key);
    });
    entry->setProperty("setKey", QString::fromStdString(key));
    if (key == (a ? state.artifactAselect : state.artifactBselect)) dialog->markCurrent(entry);
  }
  return dialog;
}

namespace {

PickerDialog* openSetPicker(CalcState& state, char slot, LabelSetter setLabel, QWidget* parent) {
  PickerDialog* dialog = makeSetPicker(state, slot, parent);
  openWithResult(dialog, std::move(setLabel));
  return dialog;
}

}  // namespace

PickerDialog* openSetPickerA(CalcState& state, LabelSetter setLabel, QWidget* parent) {
  return openSetPicker(state, 'A', std::move(setLabel), parent);
}
PickerDialog* openSetPickerB(CalcState& state, LabelSetter setLabel, QWidget* parent) {
  return openSetPicker(state, 'B', std::move(setLabel), parent);
}
PickerDialog* openSetPickerA(PageContext& page) {
  return openSetPickerA(page.state, pageLabelSetter(page), page.dialogParent());
}
PickerDialog* openSetPickerB(PageContext& page) {
  return openSetPickerB(page.state, pageLabelSetter(page), page.dialogParent());
}

}  // namespace qm
