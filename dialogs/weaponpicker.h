#pragma once
// The weapon picker: the weapons of the selected character's weapon type, each
// a picture with its name; a tap equips the weapon.
#include "calc/state.h"
#include "dialogs/pickerdialog.h"

namespace qm {

struct PageContext;

// The picker for the state's character ("diy" sees every type). Choosing an
// entry runs weaponstatcontrol with its key; level and refinement stay.
PickerDialog* makeWeaponPicker(CalcState& state, const Translator& tr, QWidget* parent = nullptr);

// Opens the picker over the page and returns at once; its result ("user1", or
// none when dismissed) goes to the page's label.
PickerDialog* openWeaponPicker(PageContext& page);

}  // namespace qm
