#include "widgets/wraplabel.h"

#include <QEvent>
#include <QStyle>

#include "widgets/texts.h"

namespace qm {

namespace {
// What changes a label's text size other than its text.
bool changesTextSize(const QEvent* e) {
  switch (e->type()) {
    case QEvent::FontChange:
    case QEvent::ApplicationFontChange:
    case QEvent::StyleChange:
    case QEvent::ContentsRectChange: return true;
    default: return false;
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

OneLineLabel::OneLineLabel(int pixelSize, bool selectable, QWidget* parent) : QLabel(parent) {
  setUpText(this, pixelSize, selectable);
  setTextFormat(Qt::PlainText);
}

bool OneLineLabel::measuresItself() const {
  return !wordWrap() && margin() == 0 && indent() < 0 && frameWidth() == 0 && minimumSize().isNull() &&
         !(textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard));
}

QSize OneLineLabel::sizeHint() const {
  if (!measuresItself()) return QLabel::sizeHint();
  if (valid_ && measured_ == text()) return size_;
  // QLabel's measure of a plain, unwrapped, frameless label without margin
  // or indent: its text in a 2000 px wide box, centring off.
  const QString& t = text();
  const int align =
      QStyle::visualAlignment(t.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight, alignment()) | Qt::TextExpandTabs;
  const QMargins m = contentsMargins();
  const QSize margins(m.left() + m.right(), m.top() + m.bottom());
  const QRect br =
      fontMetrics().boundingRect(0, 0, 2000 - margins.width(), 2000, align & ~(Qt::AlignVCenter | Qt::AlignHCenter), t);
  measured_ = t;
  size_ = br.size() + margins;
  valid_ = true;
  return size_;
}

// One line: as wide and as high as the hint.
QSize OneLineLabel::minimumSizeHint() const { return measuresItself() ? sizeHint() : QLabel::minimumSizeHint(); }

void OneLineLabel::changeEvent(QEvent* e) {
  if (changesTextSize(e)) valid_ = false;
  QLabel::changeEvent(e);
}

}  // namespace qm
