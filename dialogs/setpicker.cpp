/*
 * Fills a picker with the artifact sets for one of two slots and ties each entry to
 * artifactstatcontrol. The openers build it on the page's state and pass its result to the page's
 * label setter.
 */
#include "dialogs/setpicker.h"

#include <string>

#include "app/pagecontext.h"
#include "calc/artifactsets.h"
#include "calc/engine.h"
#include "widgets/translator.h"

namespace qm {

PickerDialog* makeSetPicker(CalcState& state, char slot, const Translator& tr, QWidget* parent) {
  // Any slot other than 'B' is treated as A.
  const bool a = slot != 'B';
  auto* dialog = new PickerDialog(tr, tr.T(a ? "Select Artifact 2-Set A:" : "Select Artifact 2-Set B:"), parent);
  dialog->setObjectName(a ? "setPickerA" : "setPickerB");
  const std::string slotKey = a ? "A" : "B";
  const PickerDialog::EntryLook look{QSize(400, 110), 100, 0, 10};
  for (const ArtifactSetPickerEntry& e : artifactSetPickerList()) {
    // The key is copied because the action runs long after this loop; the state is held by
    // reference and must outlive the dialog.
    const std::string key(e.key);
    QWidget* entry = dialog->addEntry(e.image, tr.T(e.name), look,
                                      [&state, slotKey, key] { artifactstatcontrol(state, slotKey, key); });
    entry->setProperty("setKey", QString::fromStdString(key));
    // If no key matches the slot's selection, nothing is marked.
    if (key == (a ? state.artifactAselect : state.artifactBselect)) dialog->markCurrent(entry);
  }
  return dialog;
}

namespace {

PickerDialog* openSetPicker(PageContext& page, char slot) {
  PickerDialog* dialog = makeSetPicker(page.state, slot, page.translator, page.dialogParent());
  openWithResult(dialog, pageLabelSetter(page));
  return dialog;
}

}  // namespace

PickerDialog* openSetPickerA(PageContext& page) { return openSetPicker(page, 'A'); }
PickerDialog* openSetPickerB(PageContext& page) { return openSetPicker(page, 'B'); }

}  // namespace qm
