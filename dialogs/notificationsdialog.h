#pragma once
// The notifications dialog: the current notice on a bar, the older notices
// in a scrolling box below it.
class QDialog;

namespace qm {

struct PageContext;

// Opens the dialog over the page and returns at once; on closing it hands no
// result to the page's label setter.
QDialog* openNotifications(PageContext& page);

}  // namespace qm
