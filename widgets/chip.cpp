#include "widgets/chip.h"

#include <algorithm>
#include <cmath>

#include <QAccessibleWidget>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include "appcore/contrast.h"
#include "appcore/themes.h"
#include "widgets/keyboardtap.h"
#include "widgets/texts.h"

namespace qm {

namespace {

// What the button Qt would make of a chip tells, and whether it is on: a
// chip that shows a state can be checked (a choice chip as one of a set),
// and is while selected. An indicator, which no tap changes, is a text that
// says its state in its name (the page names it) and offers no action. Its
// tooltip tells only what its text does not.
class ChipAccessible : public QAccessibleWidget {
 public:
  explicit ChipAccessible(Chip* chip) : QAccessibleWidget(chip, roleOf(chip->kind())) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && chip()->accessibleName().isEmpty())
      return afterCaption(chip()->caption(), chip()->text());
    if (t == QAccessible::Description) return toldDescription(chip(), text(QAccessible::Name), chip()->text());
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.checkable = chip()->isCheckable();
    s.checked = chip()->isChecked();
    s.pressed = chip()->isDown();
    return s;
  }
  // As Qt's buttons: a toggle for one that can be checked, a press but for one of a set.
  QStringList actionNames() const override {
    QStringList names;
    if (chip()->kind() == Chip::Kind::indicator) return names;
    if (chip()->isEnabled()) {
      if (chip()->isCheckable()) names << toggleAction();
      if (role() != QAccessible::RadioButton) names << pressAction();
    }
    return names << QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (chip()->kind() == Chip::Kind::indicator) return;
    if (action == pressAction() && chip()->isEnabled()) return chip()->animateClick();
    if (action == toggleAction() && chip()->isEnabled()) return chip()->click();
    QAccessibleWidget::doAction(action);
  }

 private:
  static QAccessible::Role roleOf(Chip::Kind kind) {
    switch (kind) {
      case Chip::Kind::filter: return QAccessible::CheckBox;
      case Chip::Kind::choice: return QAccessible::RadioButton;
      case Chip::Kind::indicator: return QAccessible::StaticText;
      case Chip::Kind::display: break;
    }
    return QAccessible::Button;
  }
  Chip* chip() const { return static_cast<Chip*>(widget()); }
};

QAccessibleInterface* accessibleChip(const QString& className, QObject* object) {
  if (className == QLatin1String(Chip::staticMetaObject.className()))
    return new ChipAccessible(static_cast<Chip*>(object));
  return nullptr;
}

}  // namespace

Chip::Chip(Kind kind, QWidget* parent) : QAbstractButton(parent), kind_(kind), accent_(0xB3E5FC) {
  [[maybe_unused]] static const bool announced = (QAccessible::installFactory(accessibleChip), true);
  setCursor(kind == Kind::display || kind == Kind::indicator ? Qt::ArrowCursor : Qt::PointingHandCursor);
  setProperty(kOwnColoursProperty, true);  // painted with its accent and base only
  QFont f = font();
  f.setPixelSize(14);
  setFont(f);
  // A long text wraps rather than widening its column.
  QSizePolicy policy = sizePolicy();
  policy.setHorizontalPolicy(QSizePolicy::Preferred);
  policy.setVerticalPolicy(QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  if (kind_ == Kind::display) selected_ = true;
  // A chip whose state a tap sets is checkable, checked while selected; its
  // own taps never check it (see nextCheckState), the page's setSelected does.
  setCheckable(kind_ == Kind::filter || kind_ == Kind::choice);
  connect(this, &QAbstractButton::clicked, this, [this] {
    switch (kind_) {
      case Kind::filter:
        setSelected(!selected_);
        emit activated(selected_);
        break;
      case Kind::choice: emit activated(true); break;
      case Kind::display:
      case Kind::indicator: break;
    }
  });
}

bool Chip::setLabel(const QString& text) {
  if (text == this->text()) return false;
  setText(text);
  setToolTip(text);
  updateGeometry();
  update();
  return true;
}

void Chip::setCaption(const QString& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  QAccessibleEvent renamed(this, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&renamed);
}

void Chip::setSelected(bool on) {
  if (kind_ == Kind::display) on = true;
  if (on == selected_) return;
  selected_ = on;
  updateGeometry();
  update();
  // Checked as a button of Qt's, which tells assistive technology of the change.
  if (isCheckable()) setChecked(on);
}

void Chip::setBase(const QColor& c) {
  if (c == base_) return;
  base_ = c;
  update();
}

void Chip::setAccent(const QColor& c) {
  if (c == accent_) return;
  accent_ = c;
  update();
}

namespace {
constexpr int kChipPad = 12;     // left and right of the text
constexpr int kChipHeight = 32;  // one line
constexpr int kChipCheck = 18;   // the tick of a selected chip
constexpr int kChipLinePad = 7;  // above and below wrapped lines
}  // namespace

namespace {
// The width the text takes on one line, rounded up so that drawing it in that
// width never wraps it.
int oneLineWidth(const QFont& f, const QString& text) {
  return static_cast<int>(std::ceil(QFontMetricsF(f).horizontalAdvance(text))) + 1;
}
}  // namespace

const Chip::Measures& Chip::measures() const {
  if (m_.oneLine < 0 || m_.text != text()) {
    m_ = Measures{};
    m_.text = text();
    m_.oneLine = oneLineWidth(font(), m_.text);
    // The widest piece between two line-break opportunities (any character
    // of Chinese or Japanese text, spaces and hyphens of English).
    m_.widestWord = widestUnbreakable(QFontMetrics(font()), withBreaks(m_.text));
  }
  return m_;
}

int Chip::wrappedHeight(int room) const {
  measures();
  for (const auto& [r, h] : m_.wrapped)
    if (r == room) return h;
  const QRect r = QFontMetrics(font()).boundingRect(QRect(0, 0, room, 10000), Qt::TextWordWrap, withBreaks(text()));
  m_.wrapped[m_.next] = {room, r.height()};
  m_.next = (m_.next + 1) % m_.wrapped.size();
  return r.height();
}

void Chip::changeEvent(QEvent* e) {
  if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) m_ = Measures{};
  QAbstractButton::changeEvent(e);
}

QSize Chip::sizeHint() const {
  const int check = selected_ && kind_ != Kind::choice ? kChipCheck : 0;
  return {measures().oneLine + 2 * kChipPad + check, kChipHeight};
}

QSize Chip::minimumSizeHint() const {
  // Narrow enough to wrap a long text, never narrower than its longest word.
  const int check = selected_ && kind_ != Kind::choice ? kChipCheck : 0;
  return {std::min(sizeHint().width(), std::max(measures().widestWord, 40) + 2 * kChipPad + check), kChipHeight};
}

int Chip::heightForWidth(int w) const {
  const int check = selected_ && kind_ != Kind::choice ? kChipCheck : 0;
  const int room = std::max(1, w - 2 * kChipPad - check);
  if (measures().oneLine <= room) return kChipHeight;
  return std::max(kChipHeight, wrappedHeight(room) + 2 * kChipLinePad);
}

void Chip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const QColor fill = selected_ ? accent_ : base_;
  // Dark text, or white on a fill too deep for it.
  const QColor ink =
      contrastRatio(0x212121, fill.rgb() & 0xFFFFFFu) >= kTextContrast ? QColor(0x212121) : QColor(Qt::white);
  p.setPen(QPen(QColor(0xBDBDBD), 1));
  p.setBrush(fill);
  const qreal radius = std::min<qreal>(r.height() / 2, kChipHeight / 2);
  p.drawRoundedRect(r, radius, radius);
  int x = kChipPad;
  if (selected_ && kind_ != Kind::choice) {
    QPen pen(ink, 2);
    p.setPen(pen);
    const qreal cy = r.center().y();
    QPainterPath tick;
    tick.moveTo(x, cy);
    tick.lineTo(x + 4, cy + 4);
    tick.lineTo(x + 12, cy - 5);
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
    x += 18;
  }
  p.setPen(isEnabled() ? ink : QColor(0x9E9E9E));
  p.drawText(QRect(x, 0, width() - x - kChipPad, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap,
             withBreaks(text()));
  if (hasFocus()) paintFocusRing(p, this, radius);
}

}  // namespace qm
