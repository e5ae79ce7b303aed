#pragma once
// The two 2-piece set pickers, one per set slot: the 27 sets, each a picture
// with its name; a tap stores the set in the picker's slot.
#include "calc/state.h"
#include "dialogs/pickerdialog.h"

namespace qm {

struct PageContext;

// The picker of slot 'A' or 'B'. Choosing an entry runs artifactstatcontrol
// with the slot and the set key, which recomputes every set flag.
PickerDialog* makeSetPicker(CalcState& state, char slot, const Translator& tr, QWidget* parent = nullptr);

// Open the picker of slot A or B over the page and return at once; the result
// ("user1", or none when dismissed) goes to the page's label.
PickerDialog* openSetPickerA(PageContext& page);
PickerDialog* openSetPickerB(PageContext& page);

}  // namespace qm
