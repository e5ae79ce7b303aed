#pragma once
// What a picture or card that opens something on a tap needs to be a button
// to the keyboard and to assistive technology, once it takes the focus by
// Tab: a ring while it has the focus, Space or Enter as its tap, and the
// role of a button that can be pressed.
class QKeyEvent;
class QPainter;
class QWidget;

namespace qm {

// The theme's focus ring inside `w`, with corners of `radius`.
void paintFocusRing(QPainter& p, const QWidget* w, double radius);
// Space, Enter or Return, not held down.
bool isTapKey(const QKeyEvent* e);
// Announces the page's PictureCards and TapAreas that take the focus by Tab
// as buttons; a press taps them. Once is enough.
void announceTapButtons();

}  // namespace qm
