#include "widgets/wraplabel.h"

#include <QEvent>

#include "widgets/texts.h"

namespace qm {

namespace {
// What changes a label's text size other than its text.
bool changesTextSize(const QEvent* e) {
  switch (e->type()) {
    case QEvent::FontChange:
    case QEvent::ApplicationFontChange:
    case QEvent::StyleChange:
    case QEvent::ContentsRectChange:
      return true;
    default:
      return false;
  }
}
}  // namespace

WrapLabel::WrapLabel(int pixelSize, bool selectable, QWidget* parent) : QLabel(parent) {
  setUpText(this, pixelSize, selectable);
  setWordWrap(true);
}

int WrapLabel::heightForWidth(int w) const {
  // Becoming selectable measures the text through a document instead.
  if (text() != measured_ || textInteractionFlags() != measuredFlags_) {
    measured_ = text();
    measuredFlags_ = textInteractionFlags();
    known_.fill({});
  }
  for (const Known& k : known_)
    if (k.width == w) return k.height;
  const int h = QLabel::heightForWidth(w);
  known_[next_] = {w, h};
  next_ = (next_ + 1) % known_.size();
  return h;
}

void WrapLabel::changeEvent(QEvent* e) {
  if (changesTextSize(e)) known_.fill({});
  QLabel::changeEvent(e);
}

}  // namespace qm
