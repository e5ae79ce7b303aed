/*
 * Fills a PickerDialog with the weapons of the character's type; a tap hands the entry's key to
 * weaponstatcontrol, and the opener routes the dialog's result to the page's label.
 */
#include "dialogs/weaponpicker.h"

#include <string>

#include "app/pagecontext.h"
#include "calc/engine.h"
#include "calc/tables.h"
#include "calc/weapontable.h"
#include "widgets/translator.h"

namespace qm {

PickerDialog* makeWeaponPicker(CalcState& state, const Translator& tr, QWidget* parent) {
  auto* dialog = new PickerDialog(tr, tr.T("Select Weapon:"), parent);
  dialog->setObjectName("weaponPicker");
  const CharacterInfo* info = findCharacter(state.character);
  // An unknown character gives an empty type, which is still looked up.
  const std::string_view wtype = info ? info->wtype : std::string_view();
  const PickerDialog::EntryLook look{QSize(400, 150), 140, 200, 20};
  for (const WeaponPickerEntry& e : weaponPickerEntries(wtype)) {
    const std::string key(e.key);
    // The key is copied into the handler, while the state is held by reference and must outlive
    // the dialog.
    QWidget* entry = dialog->addEntry(e.image, tr.T(e.name), look, [&state, key] { weaponstatcontrol(state, key); });
    entry->setProperty("weaponKey", QString::fromStdString(key));
    if (key == state.weapon) dialog->markCurrent(entry);
  }
  return dialog;
}

PickerDialog* openWeaponPicker(PageContext& page) {
  PickerDialog* dialog = makeWeaponPicker(page.state, page.translator, page.dialogParent());
  openWithResult(dialog, pageLabelSetter(page));
  return dialog;
}

}  // namespace qm
