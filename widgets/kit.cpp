/*
 * Supplies the shared building blocks of the pages: labels, cards, chips, sliders, number fields,
 * layouts, floating bars and drawn icons. Texts come from translation keys that the retranslate
 * methods read again, and setters tend to return early on an unchanged value to spare layout and
 * painting. The custom layouts run one routine both to measure and to place, so the height they
 * report matches what they draw. The snack bar and the speed dial float over a parent, watch its
 * resizes through an event filter and place themselves again.
 */
#include "widgets/kit.h"

#include <algorithm>
#include <cmath>

#include <QAbstractSlider>
#include <QTextBoundaryFinder>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetItem>

#include "app/core/contrast.h"
#include "app/core/materialcolors.h"
#include "app/core/themes.h"
#include "widgets/textcontroller.h"
#include "widgets/translator.h"

namespace qm {

// ---- Texts and colours ---------------------------------------------------------------

void setTextIfChanged(QLabel* label, const QString& text) {
  if (label->text() == text) return;
  label->setText(text);
  // QLabel::setText is not virtual, so a FitLabel does not learn of a new text by itself; without
  // this call it would keep the font size chosen for the old text until its next resize.
  if (auto* fit = qobject_cast<FitLabel*>(label)) fit->refit();
}

void setTextIfChanged(QAbstractButton* button, const QString& text) {
  if (button->text() != text) button->setText(text);
}

QString labelString(const Label& label) {
  QString out;
  for (const LabelPiece& p : label) {
    if (p.translate) out += T(std::string_view(p.text));
    else out += QString::fromUtf8(p.text.data(), static_cast<qsizetype>(p.text.size()));
  }
  return out;
}

// Fallbacks run in this order: no hue name means the plain rgb value, black and white are answered
// before the lookup, an unknown hue gives black, and a known hue without the asked shade gives
// that hue's primary colour. So a colour comes back whatever the swatch holds.
QColor swatchColor(const Swatch& s) {
  if (s.hue.empty()) return QColor::fromRgb(static_cast<QRgb>(s.rgb & 0xFFFFFFu));
  if (s.hue == "black") return Qt::black;
  if (s.hue == "white") return Qt::white;
  const auto hue = hueByName(s.hue);
  if (!hue) return Qt::black;
  const auto rgb = s.accent ? materialAccent(*hue, s.shade) : materialShade(*hue, s.shade);
  return rgb ? QColor::fromRgb(static_cast<QRgb>(*rgb)) : QColor::fromRgb(materialPrimary(*hue));
}

namespace {

// A selectable label keeps a text document that every setText lays out
// again, which made most of a page refresh's layout time. The page's labels
// become selectable when the pointer first reaches them instead.
class SelectOnHover : public QObject {
 public:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Enter || e->type() == QEvent::MouseButtonPress) {
      if (auto* l = qobject_cast<QLabel*>(o)) l->setTextInteractionFlags(Qt::TextSelectableByMouse);
      // One shot per label: once it is selectable, the filter has nothing more to do there.
      // Returning false below lets the enter or press go on to the label, so the very press that
      // switches selection on can already start one.
      o->removeEventFilter(this);
    }
    return false;
  }
};

void selectableOnHover(QLabel* label) {
  // The filter keeps no state, so a single object serves every label. It has no parent and lives
  // as long as the process, which means no label can outlive it.
  static SelectOnHover* filter = new SelectOnHover;
  label->installEventFilter(filter);
}

}  // namespace

// Works on the 24 colour bits of both arguments; alpha is masked off, and the result is opaque.
QColor readableColor(const QColor& c, const QColor& ground) {
  return QColor::fromRgb(readableOn(c.rgb() & 0xFFFFFFu, ground.rgb() & 0xFFFFFFu));
}

QColor textSwatchColor(const Swatch& s) { return readableColor(swatchColor(s), QColor::fromRgb(kCardTextGround)); }

QLabel* makeText(int pixelSize, bool selectable, QWidget* parent) {
  auto* l = new QLabel(parent);
  QFont f = l->font();
  f.setPixelSize(pixelSize);
  l->setFont(f);
  if (selectable) selectableOnHover(l);
  return l;
}

// min_ never exceeds full_, which the search loops in refit rely on. The floor kMinTextPx wins
// over a smaller minPixelSize, but a label whose full size is already below that floor keeps its
// full size as the minimum.
FitLabel::FitLabel(int pixelSize, int minPixelSize, bool selectable, QWidget* parent)
    : QLabel(parent), full_(pixelSize), min_(std::min(pixelSize, std::max(minPixelSize, kMinTextPx))) {
  QFont f = font();
  f.setPixelSize(full_);
  setFont(f);
  if (selectable) setTextInteractionFlags(Qt::TextSelectableByMouse);
}

QSize FitLabel::textSize(int pixelSize) const {
  QFont f = font();
  f.setPixelSize(pixelSize);
  const QFontMetrics fm(f);
  const QMargins m = contentsMargins();
  // One spare pixel: the advance of a text can fall short of its ink.
  return {fm.horizontalAdvance(text()) + 1 + m.left() + m.right() + 2 * margin(),
          fm.height() + m.top() + m.bottom() + 2 * margin()};
}

// Both hints are taken at fixed sizes, so a refit never changes the layout.
QSize FitLabel::sizeHint() const { return textSize(full_); }
// The width comes from the smallest font, so a layout may squeeze the label that far, while the
// height comes from the full font, so the row keeps its height whichever size refit picks.
QSize FitLabel::minimumSizeHint() const { return {textSize(min_).width(), textSize(full_).height()}; }

// Picks the largest font that fits the current width on one line. Take full_ 20, min_ 12, a width
// of 100 and a text that needs 6 pixels per font pixel plus the spare one: the sizes 20 to 16 need
// 121, 115, 109, 103 and 97, so 16 is chosen. Changing the font does not change the size hints, so
// a resize that ends here doesn't start another.
void FitLabel::refit() {
  if (width() <= 0) return;  // not laid out yet: the resize will come
  auto fitsOneLine = [this](int px) { return textSize(px).width() <= width(); };
  // Two lines (where allowed) within the height allowed, no word wider than the label.
  auto fitsTwoLines = [this](int px) {
    QFont f = font();
    f.setPixelSize(px);
    const QRect r = QFontMetrics(f).boundingRect(QRect(0, 0, width(), 10000), Qt::TextWordWrap, text());
    return r.width() <= width() && r.height() <= twoLinesHeight_;
  };
  int px = full_;
  while (px > min_ && !fitsOneLine(px)) --px;
  bool wrap = false;
  // Wrapping is tried only after one line has failed even at min_. The search then starts again
  // from full_, so two lines may well use a larger font than the one-line attempt ended with. A
  // twoLinesHeight_ of 0 keeps the label on one line.
  if (!fitsOneLine(px) && twoLinesHeight_ > 0) {
    for (int p = full_; p >= min_ && !wrap; --p)
      if (fitsTwoLines(p)) {
        px = p;
        wrap = true;
      }
  }
  if (wordWrap() != wrap) setWordWrap(wrap);
  // Still too long at the smallest size: cut short with "…", whole in the tool tip.
  const bool elide = !wrap && !fitsOneLine(px);
  if (elide != elided_ || (elide && toolTip() != text())) {
    elided_ = elide;
    setToolTip(elide ? text() : QString());
    update();
  }
  if (font().pixelSize() == px) return;
  QFont f = font();
  f.setPixelSize(px);
  setFont(f);
}

void FitLabel::paintEvent(QPaintEvent* e) {
  if (!elided_) {
    QLabel::paintEvent(e);
    return;
  }
  // text() stays whole, so refit goes on measuring the real text and the tool tip can show it; the
  // shortened form exists only in this drawing. Margins and alignment are applied by hand here
  // because QLabel's own painting is skipped.
  QPainter p(this);
  p.setPen(palette().color(foregroundRole()));
  const QRect r = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
  p.drawText(r, static_cast<int>(alignment()), fontMetrics().elidedText(text(), Qt::ElideRight, r.width()));
}

void FitLabel::resizeEvent(QResizeEvent* e) {
  QLabel::resizeEvent(e);
  refit();
}

void setTextColor(QLabel* label, const QColor& c) {
  // The last colour set is kept as a property, since the palette alone can't tell a colour set
  // here from an inherited one. The first call finds no valid property and therefore writes the
  // palette; repeats with the same colour cost nothing.
  const QVariant old = label->property("qmTextColor");
  if (old.isValid() && old.value<QColor>() == c) return;
  label->setProperty("qmTextColor", c);
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, c);
  p.setColor(QPalette::Text, c);
  label->setPalette(p);
}

// ---- Panel card ---------------------------------------------------------------------------

PanelCard::PanelCard(std::string_view titleKey, QWidget* parent)
    : QWidget(parent), titleKey_(titleKey) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(20, 20, 20, 20);  // 10 outside the box, 10 inside it
  outer->setSpacing(0);
  title_ = makeText(20, true, this);
  title_->setWordWrap(true);  // a long title wraps rather than widen the column
  title_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);  // cards centre their column across
  outer->addWidget(title_);
  outer->addSpacing(10);
  body_ = new QVBoxLayout;
  body_->setContentsMargins(0, 0, 0, 0);
  body_->setSpacing(0);
  outer->addLayout(body_);
  title_->setVisible(!titleKey_.empty());
  retranslate();
}

void PanelCard::addWidget(QWidget* w, int stretch, Qt::Alignment a) { body_->addWidget(w, stretch, a); }

void PanelCard::setTitleKey(std::string_view key) {
  titleKey_ = key;
  title_->setVisible(!titleKey_.empty());
  retranslate();
}

void PanelCard::retranslate() {
  if (!titleKey_.empty()) setTextIfChanged(title_, T(std::string_view(titleKey_)));
}

void PanelCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  // An alpha of 204 out of 255 is 80 % white, so the page behind shows through the card.
  p.setBrush(QColor(255, 255, 255, 204));
  p.drawRoundedRect(QRectF(rect()).adjusted(10, 10, -10, -10), 10, 10);
}

// ---- Expansion tile ------------------------------------------------------------------------

ExpansionTile::ExpansionTile(bool expanded, QWidget* parent) : QWidget(parent), expanded_(expanded) {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  headerBox_ = new QWidget(this);
  headerBox_->setCursor(Qt::PointingHandCursor);
  auto* h = new QHBoxLayout(headerBox_);
  h->setContentsMargins(0, 4, 0, 4);
  h->setSpacing(4);
  header_ = new QVBoxLayout;
  header_->setContentsMargins(0, 0, 0, 0);
  header_->setSpacing(10);
  h->addLayout(header_, 1);
  arrow_ = new QLabel(headerBox_);
  arrow_->setFixedSize(24, 24);
  h->addWidget(arrow_, 0, Qt::AlignVCenter);
  v->addWidget(headerBox_);
  body_ = new QWidget(this);
  bodyLayout_ = new QVBoxLayout(body_);
  bodyLayout_->setContentsMargins(0, 0, 0, 0);
  bodyLayout_->setSpacing(0);
  v->addWidget(body_);
  body_->setVisible(expanded_);
  headerBox_->installEventFilter(this);
  arrow_->setText(expanded_ ? QStringLiteral("\u25B4") : QStringLiteral("\u25BE"));
  arrow_->setAlignment(Qt::AlignCenter);
}

// A mouse event goes first to the child under the pointer, and a child that accepts it, such as a
// selectable label, keeps it from the header box. So the filter sits on each descendant as well.
// Children given to `w` after this call are not watched.
void ExpansionTile::watch(QWidget* w) {
  w->installEventFilter(this);
  for (QWidget* c : w->findChildren<QWidget*>()) c->installEventFilter(this);
}

void ExpansionTile::addHeaderWidget(QWidget* w) {
  header_->addWidget(w);
  watch(w);
}

void ExpansionTile::addBodyWidget(QWidget* w) { bodyLayout_->addWidget(w); }

void ExpansionTile::setExpanded(bool open) {
  // An unchanged state ends here, so expandedChanged is emitted for real changes only, whether
  // they come from a click or from code.
  if (open == expanded_) return;
  expanded_ = open;
  body_->setVisible(open);
  arrow_->setText(open ? QStringLiteral("\u25B4") : QStringLiteral("\u25BE"));
  emit expandedChanged(open);
}

bool ExpansionTile::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseButtonPress) {
    auto* me = static_cast<QMouseEvent*>(e);
    if (me->button() == Qt::LeftButton) {
      pressed_ = true;
      pressPos_ = me->globalPosition().toPoint();
    }
  } else if (e->type() == QEvent::MouseButtonRelease && pressed_) {
    // Cleared before anything else: a release that a child ignores travels on to its parents,
    // which are watched too, and would otherwise toggle the tile a second time and close it again
    // at once.
    pressed_ = false;
    auto* me = static_cast<QMouseEvent*>(e);
    // Tells a click from a drag by the distance on both axes added up. With a drag distance of 10,
    // a press at (100, 50) released at (104, 53) moved 7 and counts as a click; released at (108,
    // 53) it moved 11 and does not.
    const bool still = (me->globalPosition().toPoint() - pressPos_).manhattanLength() <
                       QApplication::startDragDistance();
    auto* label = qobject_cast<QLabel*>(watched);
    const bool selecting = label && label->hasSelectedText();
    // Buttons and scroll bars in the header keep their own clicks.
    const bool control = qobject_cast<QAbstractButton*>(watched) || qobject_cast<QAbstractSlider*>(watched);
    // A header text that has a selection leaves the tile as it is, so picking out words to copy
    // does not fold the body away. The event itself still goes on to the widget in each case.
    if (still && !selecting && !control) toggle();
  }
  return QWidget::eventFilter(watched, e);
}

// ---- Chips ---------------------------------------------------------------------------------

Chip::Chip(Kind kind, QWidget* parent) : QAbstractButton(parent), kind_(kind), accent_(0xB3E5FC) {
  setCursor(kind == Kind::display || kind == Kind::indicator ? Qt::ArrowCursor : Qt::PointingHandCursor);
  QFont f = font();
  f.setPixelSize(14);
  setFont(f);
  // A long text wraps rather than widening its column.
  QSizePolicy policy = sizePolicy();
  policy.setHorizontalPolicy(QSizePolicy::Preferred);
  policy.setVerticalPolicy(QSizePolicy::Preferred);
  // Without this flag a parent layout would not ask heightForWidth, and a wrapped chip would get
  // the height of one line.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  if (kind_ == Kind::display) selected_ = true;
  connect(this, &QAbstractButton::clicked, this, [this] {
    switch (kind_) {
      case Kind::filter:
        setSelected(!selected_);
        emit activated(selected_);
        break;
      // A choice chip does not select itself: it reports the click, and its selected state changes
      // only through setSelected. A filter chip flips its own state first, so listeners already
      // see the new one.
      case Kind::choice: emit activated(true); break;
      case Kind::display:
      case Kind::indicator: break;
    }
  });
}

void Chip::setLabel(const QString& text) {
  if (text == this->text()) return;
  setText(text);
  setToolTip(text);
  updateGeometry();
  update();
}

void Chip::setSelected(bool on) {
  // A display chip is drawn as selected for good; a request to turn it off is overruled here
  // rather than refused, so it ends as no change.
  if (kind_ == Kind::display) on = true;
  if (on == selected_) return;
  selected_ = on;
  // The tick of a selected chip takes 18 pixels, so its wanted width changes with the state, not
  // just its look.
  updateGeometry();
  update();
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

QSize Chip::sizeHint() const {
  const int check = selected_ && kind_ != Kind::choice ? kChipCheck : 0;
  // A selected filter chip whose text measures 57.2 pixels asks for 59 for the text (58 rounded
  // up, and one spare), 24 for the padding and 18 for the tick: 101 in all. A choice chip shows
  // its selection by colour alone and leaves out the 18.
  return {oneLineWidth(font(), text()) + 2 * kChipPad + check, kChipHeight};
}

QSize Chip::minimumSizeHint() const {
  // Narrow enough to wrap a long text, never narrower than its longest word.
  // The widest piece between two line-break opportunities (any character of
  // Chinese or Japanese text, spaces and hyphens of English).
  const QFontMetrics fm(font());
  const QString t = text();
  int word = 0;
  QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, t);
  qsizetype from = 0;
  while (breaks.toNextBoundary() != -1) {
    const qsizetype at = breaks.position();
    // The piece is trimmed because the space at the end of a line needs no room when the text
    // wraps there.
    word = std::max(word, fm.horizontalAdvance(t.mid(from, at - from).trimmed()));
    from = at;
  }
  const int check = selected_ && kind_ != Kind::choice ? kChipCheck : 0;
  // At least 40 pixels are kept for the text, so short words don't end in a very narrow column.
  // The outer minimum keeps this from passing the size hint: a text of 26 gives 40 + 24 = 64
  // against a hint of 50, and 50 is returned.
  return {std::min(sizeHint().width(), std::max(word, 40) + 2 * kChipPad + check), kChipHeight};
}

int Chip::heightForWidth(int w) const {
  const QFontMetrics fm(font());
  const int check = selected_ && kind_ != Kind::choice ? kChipCheck : 0;
  const int room = std::max(1, w - 2 * kChipPad - check);
  // The same measure as in sizeHint, so a chip given its hinted width stays at one line's height.
  // Otherwise two wrapped lines of 34 pixels together give 34 + 14 = 48. The room is at least 1,
  // also for widths smaller than the padding.
  if (oneLineWidth(font(), text()) <= room) return kChipHeight;
  const QRect r = fm.boundingRect(QRect(0, 0, room, 10000), Qt::TextWordWrap, text());
  return std::max(kChipHeight, r.height() + 2 * kChipLinePad);
}

void Chip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Moved in by half a pixel, the 1 pixel outline falls on whole pixels and is not blurred or cut
  // at the edge.
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const QColor fill = selected_ ? accent_ : base_;
  // Dark text, or white on a fill too deep for it.
  const QColor ink = contrastRatio(0x212121, fill.rgb() & 0xFFFFFFu) >= kTextContrast ? QColor(0x212121)
                                                                                      : QColor(Qt::white);
  p.setPen(QPen(QColor(0xBDBDBD), 1));
  p.setBrush(fill);
  // One line gives fully round ends; a taller, wrapped chip keeps a radius of at most 16, or its
  // corners would eat into the text.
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
  // The width left here equals `room` in heightForWidth: the widget's width less both pads and the
  // tick. The two must stay in step, or the text would wrap into more lines than the height was
  // measured for.
  p.drawText(QRect(x, 0, width() - x - kChipPad, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap,
             text());
}

// ---- Slider with stops ----------------------------------------------------------------------

namespace {

// A slider over stop indexes that can draw its thumb between two stops: a
// loaded value that no stop holds (level 83) sits where it belongs on the track.
class StopTrack : public QSlider {
 public:
  using QSlider::QSlider;
  // How far the drawn thumb lies from the stop of value(), in stops.
  double offset() const { return offset_; }
  // Offsets are fractions of a stop and change only the drawing; value() stays on the whole stop,
  // so keys and dragging start from there.
  void setOffset(double stops) {
    if (stops == offset_) return;
    offset_ = stops;
    update();
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    if (offset_ == 0) return QSlider::paintEvent(e);
    // The style takes whole numbers only, so range and position are blown up a thousandfold for
    // the drawing. With stops 0 to 10, value 8 and an offset of 0.3, the thumb is drawn at 8300 in
    // a range of 0 to 10000.
    constexpr int kFine = 1000;
    QPainter p(this);
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    opt.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    opt.minimum *= kFine;
    opt.maximum *= kFine;
    opt.sliderPosition = opt.sliderValue = static_cast<int>(std::lround((value() + offset_) * kFine));
    style()->drawComplexControl(QStyle::CC_Slider, &opt, &p, this);
  }

 private:
  double offset_ = 0;
};

}  // namespace

// Without a division count there is one stop per whole number between the ends. A maximum below
// the minimum is raised to it, and n_ is at least 1, so the divisions by n_ are defined even for
// an empty range.
StopSlider::StopSlider(int min, int max, int divisions, QWidget* parent)
    : QWidget(parent), min_(min), max_(std::max(min, max)), n_(divisions > 0 ? divisions : std::max(1, max - min)) {
  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(8);
  slider_ = new StopTrack(Qt::Horizontal, this);
  slider_->setRange(0, n_);
  slider_->setPageStep(1);
  slider_->setSingleStep(1);
  slider_->setTracking(true);
  h->addWidget(slider_, 1);
  value_ = makeText(14, false, this);
  value_->setMinimumWidth(32);
  h->addWidget(value_);
  setValue(min_);
  // Runs for moves of the slider itself, not for setValue, which blocks its signals. The thumb now
  // stands on a stop, so a leftover offset is dropped, and what goes out is the stop's value
  // rather than its index.
  connect(slider_, &QSlider::valueChanged, this, [this](int k) {
    static_cast<StopTrack*>(slider_)->setOffset(0);
    const int v = stopValue(k);
    setTextIfChanged(value_, QString::number(v));
    emit valueChanged(v);
  });
}

int StopSlider::stopValue(int index) const {
  index = std::clamp(index, 0, n_);
  // min + k x (max - min) / n as a real number, truncated toward zero.
  const long long num = static_cast<long long>(min_) * n_ + static_cast<long long>(index) * (max_ - min_);
  return static_cast<int>(num / n_);
}

int StopSlider::nearestStop(double value) const {
  int best = 0;
  double bestDist = std::numeric_limits<double>::infinity();
  // Tries each stop, since truncation leaves them unevenly spaced. The strict comparison gives a
  // tie to the lower index: with stops ten apart, 85 goes to 80 and not to 90.
  for (int k = 0; k <= n_; ++k) {
    const double d = std::fabs(stopValue(k) - value);
    if (d < bestDist) {
      best = k;
      bestDist = d;
    }
  }
  return best;
}

void StopSlider::setValue(double value) {
  const int k = std::isfinite(value) ? nearestStop(value) : 0;
  {
    // Signals are blocked so that a value set by code is not reported as a move by the user. The
    // handler that clears the offset and writes the label does not run either, which is why both
    // are done below.
    const QSignalBlocker block(slider_);
    slider_->setValue(k);
  }
  // Off the stops: the thumb goes where the value lies, inside the track.
  const double at = std::isfinite(value) && stopValue(k) != value
                        ? std::clamp((value - min_) * n_ / (max_ - min_ > 0 ? max_ - min_ : 1), 0.0,
                                     static_cast<double>(n_))
                        : k;
  // For 83 on 0 to 100 in 10 divisions, the nearest index is 8, the true position 8.3 and the
  // offset 0.3. For 120 the position is held at 10, the last stop, so the offset is 0. Values that
  // are not finite go to the first stop.
  static_cast<StopTrack*>(slider_)->setOffset(at - k);
  // The label shows the value as given, not the stop it was moved to: 83 reads 83 and 120 reads
  // 120. Whole numbers below 1e15 are printed without a fraction, a bound that keeps the cast
  // within long long; the rest goes through formatNum.
  setTextIfChanged(value_, QString::fromStdString(
                               value == std::trunc(value) && std::fabs(value) < 1e15
                                   ? std::to_string(static_cast<long long>(value))
                                   : formatNum(value, NumForm::plain)));
}

void StopSlider::setRange(int min, int max, int divisions) {
  max = std::max(min, max);
  const int n = divisions > 0 ? divisions : std::max(1, max - min);
  if (min == min_ && max == max_ && n == n_) return;
  min_ = min;
  max_ = max;
  n_ = n;
  // QSlider pulls an index beyond the new end back into the range, and that must not go out as a
  // move by the user. Label and offset stay as they were until the next setValue or move.
  const QSignalBlocker block(slider_);
  slider_->setRange(0, n_);
}

void StopSlider::setValueText(const QString& text) { setTextIfChanged(value_, text); }
QString StopSlider::valueText() const { return value_->text(); }
double StopSlider::thumbPosition() const { return slider_->value() + static_cast<StopTrack*>(slider_)->offset(); }
void StopSlider::setValueLabelVisible(bool on) { value_->setVisible(on); }

void StopSlider::setAccent(const QColor& active, const QColor& inactive) {
  // %1 is the colour of the handle and of the track before it, %2 that of the rest. The margin of
  // -6 above and below lets the 16 pixel handle stand out over the 4 pixel groove: 4 + 6 + 6 = 16.
  slider_->setStyleSheet(QStringLiteral(
                             "QSlider::groove:horizontal{height:4px;background:%2;border-radius:2px;}"
                             "QSlider::sub-page:horizontal{background:%1;border-radius:2px;}"
                             "QSlider::handle:horizontal{background:%1;width:16px;height:16px;"
                             "margin:-6px 0;border-radius:8px;}")
                             .arg(active.name(), inactive.name()));
}

// ---- Number fields ----------------------------------------------------------------------------

DigitField::DigitField(int maxLength, TextController* controller, QWidget* parent) : QLineEdit(parent) {
  // The pattern accepts an empty text, so the field can be cleared while typing. A length below 1
  // is taken as 1, both in the pattern and in the limit.
  setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("\\d{0,%1}").arg(std::max(1, maxLength))), this));
  setMaxLength(std::max(1, maxLength));
  if (controller) bindLineEdit(this, controller);
}

// Text that is empty, not a number or too large for an int reads as 0, so 0 does not tell a typed
// zero from an empty field.
int DigitField::readWhole(const QString& text) {
  bool ok = false;
  const int v = text.toInt(&ok);
  return ok ? v : 0;
}

DecimalField::DecimalField(TextController* controller, QWidget* parent) : QLineEdit(parent) {
  // Accepts an empty field, 12, 12. and 12.34, but not .5, which lacks a digit before the point,
  // nor a third decimal.
  setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("(\\d+\\.?\\d{0,2})?")), this));
  if (controller) bindLineEdit(this, controller);
}

double DecimalField::readDecimal(const QString& text) {
  bool ok = false;
  const double v = text.toDouble(&ok);
  return ok && std::isfinite(v) ? v : 0.0;
}

// ---- Horizontal scroller --------------------------------------------------------------------

HScroll::HScroll(QWidget* content, QWidget* parent) : QScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setWidget(content);
  setWidgetResizable(true);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Ignored across, so wide content does not widen the parent; Fixed down, with the height set in
  // eventFilter as the content or the bar changes.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  // Transparent over the card; setWidget turned the content's fill on.
  setAutoFillBackground(false);
  viewport()->setAutoFillBackground(false);
  content->setAutoFillBackground(false);
  horizontalScrollBar()->setStyleSheet(QStringLiteral(
      "QScrollBar:horizontal{height:6px;background:transparent;margin:0;border:none;}"
      "QScrollBar::handle:horizontal{background:rgba(0,0,0,90);border-radius:3px;min-width:24px;}"
      "QScrollBar::add-line:horizontal,QScrollBar::sub-line:horizontal{width:0;border:none;}"
      "QScrollBar::add-page:horizontal,QScrollBar::sub-page:horizontal{background:transparent;}"));
  // The content sends LayoutRequest as its layout changes and the bar sends Show and Hide;
  // eventFilter needs both sources, as the height is the sum of the two.
  content->installEventFilter(this);
  horizontalScrollBar()->installEventFilter(this);
}

QSize HScroll::sizeHint() const {
  const QWidget* w = widget();
  const int h = w ? w->sizeHint().height() : 0;
  // The bar counts only while it shows: content 40 high with a bar of 6 asks for 46, and for 40
  // once everything fits.
  const int bar = horizontalScrollBar()->isVisible() ? horizontalScrollBar()->sizeHint().height() : 0;
  return {w ? w->sizeHint().width() : 0, h + bar};
}

QSize HScroll::minimumSizeHint() const { return {0, sizeHint().height()}; }

bool HScroll::eventFilter(QObject* watched, QEvent* e) {
  // The content's height or the bar's presence changed: our height follows.
  if (e->type() == QEvent::LayoutRequest || e->type() == QEvent::Show || e->type() == QEvent::Hide) {
    // Acts only on a difference, because setFixedHeight and updateGeometry lead to further layout
    // events, which would otherwise keep the cycle going. The minimum height is compared as well:
    // a height that happens to match may not have been fixed yet.
    const int h = sizeHint().height();
    if (h != height() || minimumHeight() != h) {
      setFixedHeight(h);
      updateGeometry();
    }
  }
  return QScrollArea::eventFilter(watched, e);
}

// ---- Layouts ----------------------------------------------------------------------------------

ListLayout::ListLayout(QWidget* parent) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }

ListLayout::~ListLayout() {
  // The layout owns its items, not the widgets they stand for; those belong to their parent
  // widget.
  for (QLayoutItem* item : items_) delete item;
}

QLayoutItem* ListLayout::itemAt(int i) const {
  // Null past the end is part of the QLayout contract: Qt walks a layout by counting up until it
  // gets null.
  return i >= 0 && i < count() ? items_[static_cast<std::size_t>(i)] : nullptr;
}

QLayoutItem* ListLayout::takeAt(int i) {
  if (i < 0 || i >= count()) return nullptr;
  QLayoutItem* item = items_[static_cast<std::size_t>(i)];
  // From here on the item belongs to the caller, and the destructor will no longer delete it.
  // Later items move down by one, so taking index 0 repeatedly empties the layout.
  items_.erase(items_.begin() + i);
  return item;
}

FlowLayout::FlowLayout(QWidget* parent, int hSpacing, int vSpacing)
    : ListLayout(parent), hSpace_(hSpacing), vSpace_(vSpacing) {}

int FlowLayout::heightForWidth(int w) const { return doLayout(QRect(0, 0, w, 0), false); }

QSize FlowLayout::sizeHint() const { return minimumSize(); }

// The narrowest usable width is that of the widest single item, since the others can move to lines
// of their own. The height given here covers one line; the real one follows from heightForWidth.
QSize FlowLayout::minimumSize() const {
  QSize s;
  for (QLayoutItem* item : items_) s = s.expandedTo(item->minimumSize());
  const QMargins m = contentsMargins();
  return s + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& r) {
  QLayout::setGeometry(r);
  doLayout(r, true);
}

// Works in two passes: items are first split into lines by their minimum widths, then each line
// shares out its spare room. With `apply` false nothing moves and only the height is computed, so
// heightForWidth and setGeometry can't disagree.
int FlowLayout::doLayout(const QRect& rect, bool apply) const {
  const QRect r = rect.marginsRemoved(contentsMargins());
  const int room = std::max(0, r.width());
  struct Sized {
    QLayoutItem* item;
    int min, hint;  // widths, min <= hint <= room
  };
  struct Run {
    std::vector<Sized> items;
    int min = 0, hint = 0;  // sums with the spacing
  };
  // Starts with one empty line so that runs.back() is valid from the first item on; with nothing
  // to show it stays empty and is skipped below.
  std::vector<Run> runs(1);
  for (QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    const int hint = std::min(item->sizeHint().width(), room);
    // Without shrink_ the minimum equals the hint, so lines break at full widths and no item is
    // squeezed. Both are held to the room, so an item too wide for the box is cut down to it and
    // stands alone.
    const int min = shrink_ ? std::min(item->minimumSize().width(), hint) : hint;
    Run* run = &runs.back();
    const int gap = run->items.empty() ? 0 : hSpace_;
    if (!run->items.empty() && run->min + gap + min > room) {
      runs.emplace_back();
      run = &runs.back();
    }
    const int g = run->items.empty() ? 0 : hSpace_;
    run->items.push_back({item, min, hint});
    run->min += g + min;
    run->hint += g + hint;
  }
  int y = r.y();
  for (const Run& run : runs) {
    if (run.items.empty()) continue;
    // The room beyond the minimums goes to the items in proportion to what
    // they would still take.
    const int spare = std::min(room, run.hint) - run.min;
    const int want = run.hint - run.min;
    std::vector<QSize> sizes;
    int width = 0, height = 0;
    for (const Sized& s : run.items) {
      // Rounding down can leave a few pixels unused but can't push the line past the room. When
      // nothing more is wanted, the hint is used and the division by zero is avoided.
      const int w = want > 0 ? s.min + static_cast<int>(static_cast<long long>(s.hint - s.min) * spare / want)
                             : s.hint;
      const int h = s.item->hasHeightForWidth() ? s.item->heightForWidth(w) : s.item->sizeHint().height();
      sizes.emplace_back(w, h);
      width += (sizes.size() > 1 ? hSpace_ : 0) + w;
      height = std::max(height, h);
    }
    int x = r.x() + (centred_ ? std::max(0, room - width) / 2 : 0);
    for (std::size_t i = 0; i < run.items.size(); ++i) {
      const QSize& s = sizes[i];
      // Items lower than their line are centred in its height.
      if (apply) run.items[i].item->setGeometry(QRect(QPoint(x, y + (height - s.height()) / 2), s));
      x += s.width() + hSpace_;
    }
    y += height + vSpace_;
  }
  // The loop adds a gap after each line, so the last one is taken off again; with no lines there
  // is none to take off.
  const int used = y - r.y() - (y > r.y() ? vSpace_ : 0);
  const QMargins m = contentsMargins();
  return used + m.top() + m.bottom();
}

// ---- Even grid -------------------------------------------------------------------------------

EvenGridLayout::EvenGridLayout(QWidget* parent, int hSpacing, int vSpacing)
    : ListLayout(parent), hSpace_(hSpacing), vSpace_(vSpacing) {}

// Leaves out hidden items, so the grid closes up and counts its columns without them.
std::vector<QLayoutItem*> EvenGridLayout::shown() const {
  std::vector<QLayoutItem*> out;
  for (QLayoutItem* item : items_)
    if (!item->isEmpty()) out.push_back(item);
  return out;
}

QSize EvenGridLayout::cell() const {
  QSize s(0, 0);
  for (QLayoutItem* item : shown()) s = s.expandedTo(item->sizeHint());
  return s;
}

// Finds how many cells fit, then evens out the lines. Seven cells of 100 with gaps of 10 in a
// width of 560: 570 / 110 gives 5 to a line and so two lines, and 7 over two lines rounds up to 4.
// The grid becomes 4 and 3 instead of 5 and 2.
int EvenGridLayout::columnsAt(int width) const {
  const int n = static_cast<int>(shown().size());
  if (n == 0) return 1;
  const QMargins m = contentsMargins();
  const int room = width - m.left() - m.right();
  // Adding one gap to the room makes up for the last cell, which has none after it. The clamp
  // keeps at least one column, also when not even one cell fits.
  const int fit = std::clamp((room + hSpace_) / std::max(1, cell().width() + hSpace_), 1, n);
  const int lines = (n + fit - 1) / fit;
  return (n + lines - 1) / lines;
}

int EvenGridLayout::heightForWidth(int w) const { return doLayout(QRect(0, 0, w, 0), false); }

QSize EvenGridLayout::sizeHint() const {
  const int n = static_cast<int>(shown().size());
  const QSize c = cell();
  const QMargins m = contentsMargins();
  // Asks for the width of a single line with everything on it; less room makes columnsAt fold the
  // grid.
  return {n * c.width() + std::max(0, n - 1) * hSpace_ + m.left() + m.right(), c.height() + m.top() + m.bottom()};
}

QSize EvenGridLayout::minimumSize() const {
  const QMargins m = contentsMargins();
  return cell() + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void EvenGridLayout::setGeometry(const QRect& r) {
  QLayout::setGeometry(r);
  doLayout(r, true);
}

int EvenGridLayout::doLayout(const QRect& rect, bool apply) const {
  const std::vector<QLayoutItem*> items = shown();
  if (items.empty()) return 0;
  const QRect r = rect.marginsRemoved(contentsMargins());
  // Gets the full width, because columnsAt takes the margins off itself; passing r.width() would
  // take them off twice.
  const int per = columnsAt(rect.width());
  const QSize c = cell();
  // A cell never wider than the room: a lone item in a narrow box shrinks.
  const int w = std::min(c.width(), std::max(1, r.width()));
  const int lines = (static_cast<int>(items.size()) + per - 1) / per;
  if (apply)
    for (std::size_t i = 0; i < items.size(); ++i) {
      const int col = static_cast<int>(i) % per, line = static_cast<int>(i) / per;
      items[i]->setGeometry(QRect(r.x() + col * (w + hSpace_), r.y() + line * (c.height() + vSpace_), w, c.height()));
    }
  const QMargins m = contentsMargins();
  return lines * c.height() + (lines - 1) * vSpace_ + m.top() + m.bottom();
}

// ---- Caption rows ---------------------------------------------------------------------------

namespace {
constexpr int kCaptionGap = 10;   // between a caption and its control, side by side
constexpr int kStackGap = 2;      // between a caption and the control under it
constexpr int kControlCap = 1000;  // a control without a maximum width
}  // namespace

CaptionRowsLayout::CaptionRowsLayout(int rowSpacing, int controlMin)
    : rowSpacing_(rowSpacing), controlMin_(controlMin) {}

// Items are stored in pairs, captions at even places and controls at odd ones, and the loops of
// this layout depend on that order. Widgets should therefore come in through here and leave in
// pairs.
void CaptionRowsLayout::addRow(QWidget* caption, QWidget* control) {
  addWidget(caption);
  addWidget(control);
}

int CaptionRowsLayout::captionColumn() const {
  int w = 0;
  // The bound i + 1 skips a caption whose control has not been added yet, as happens between the
  // two calls of addRow.
  for (std::size_t i = 0; i + 1 < items_.size(); i += 2)
    if (!items_[i]->isEmpty())
      w = std::max(w, std::min(items_[i]->sizeHint().width(), items_[i]->maximumSize().width()));
  return w;
}

// One answer for the whole layout, so rows don't mix the two forms. With a caption column of 120
// and a controlMin_ of 150, a width of 280 is side by side and 279 is stacked.
bool CaptionRowsLayout::sideBySide(int width) const { return captionColumn() + kCaptionGap + controlMin_ <= width; }

QSize CaptionRowsLayout::sizeHint() const {
  int control = 0;
  // A widget without a maximum width reports a huge one; the cap keeps the hint within reason.
  for (std::size_t i = 1; i < items_.size(); i += 2)
    control = std::max(control, std::min(items_[i]->maximumSize().width(), kControlCap));
  const int w = captionColumn() + kCaptionGap + std::max(control, controlMin_);
  return {w, heightForWidth(w)};
}

QSize CaptionRowsLayout::minimumSize() const {
  int w = 0;
  for (QLayoutItem* i : items_) w = std::max(w, i->minimumSize().width());
  // The height is taken at this smallest width, where rows may be stacked and therefore taller.
  return {w, heightForWidth(w)};
}

void CaptionRowsLayout::setGeometry(const QRect& r) {
  QLayout::setGeometry(r);
  place(r, true);
}

int CaptionRowsLayout::place(const QRect& r, bool apply) const {
  const int room = std::max(0, r.width());
  const bool side = sideBySide(room);
  const int captionW = captionColumn();
  int y = r.y();
  bool first = true;
  for (std::size_t i = 0; i + 1 < items_.size(); i += 2) {
    QLayoutItem* caption = items_[i];
    QLayoutItem* control = items_[i + 1];
    if (caption->isEmpty() && control->isEmpty()) continue;
    if (!first) y += rowSpacing_;
    first = false;
    const int controlMax = std::min(control->maximumSize().width(), kControlCap);
    const int captionH = caption->sizeHint().height();
    const int controlH = control->sizeHint().height();
    if (side) {
      // Side by side was chosen only if controlMin_ fits here, so the control gets at least that
      // much unless its own maximum is smaller. With a room of 400, a caption column of 120 and a
      // maximum of 200, the pair takes 330 and starts 35 from the left.
      const int controlW = std::min(controlMax, room - captionW - kCaptionGap);
      const int x = r.x() + (room - captionW - kCaptionGap - controlW) / 2;
      const int h = std::max(captionH, controlH);
      if (apply) {
        caption->setGeometry(QRect(x, y + (h - captionH) / 2, captionW, captionH));
        control->setGeometry(QRect(x + captionW + kCaptionGap, y + (h - controlH) / 2, controlW, controlH));
      }
      y += h;
    } else {
      // Stacked, a caption takes its own width instead of the shared column and is centred over
      // its control.
      const int captionOwnW = std::min(caption->sizeHint().width(), room);
      const int controlW = std::min(controlMax, room);
      if (apply) {
        caption->setGeometry(QRect(r.x() + (room - captionOwnW) / 2, y, captionOwnW, captionH));
        control->setGeometry(QRect(r.x() + (room - controlW) / 2, y + captionH + kStackGap, controlW, controlH));
      }
      y += captionH + kStackGap + controlH;
    }
  }
  return y - r.y();
}

// ---- Snack bars -------------------------------------------------------------------------------

SnackBarHost::SnackBarHost(QWidget* over) : QWidget(over) {
  setObjectName(QStringLiteral("qmSnackBarHost"));
  // A subclass of QWidget does not paint a style sheet background by itself; this attribute makes
  // it do so. The object name set above is what the style sheet in show() selects and what of()
  // searches for.
  setAttribute(Qt::WA_StyledBackground, true);
  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(16, 8, 8, 8);
  text_ = makeText(15, false, this);
  text_->setWordWrap(true);
  setTextColor(text_, Qt::white);
  h->addWidget(text_, 1);
  auto* close = new QToolButton(this);
  close->setText(QStringLiteral("\u00D7"));
  close->setAutoRaise(true);
  close->setStyleSheet(QStringLiteral("QToolButton{color:white;font-size:20px;border:none;}"));
  close->setCursor(Qt::PointingHandCursor);
  h->addWidget(close);
  close_ = close;
  connect(close, &QToolButton::clicked, this, &SnackBarHost::hideCurrent);
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &SnackBarHost::hideCurrent);
  over->installEventFilter(this);
  // Hidden explicitly, or it would appear together with its window before there is a message.
  QWidget::hide();
}

SnackBarHost* SnackBarHost::of(QWidget* w) {
  QWidget* top = w->window();
  // One host per window: asking again from another widget of the same window finds it, so a new
  // message replaces the old one instead of covering it.
  if (auto* host = top->findChild<SnackBarHost*>(QStringLiteral("qmSnackBarHost"))) return host;
  return new SnackBarHost(top);
}

void SnackBarHost::show(const QString& text, const QColor& background, int durationMs, bool closeAction) {
  text_->setText(text);
  setStyleSheet(QStringLiteral("#qmSnackBarHost{background:%1;border-radius:4px;}").arg(background.name()));
  close_->setVisible(closeAction);
  // Starting a running timer restarts it, so a message that replaces another gets its full time.
  // Text and close button are settled before place(), since the height depends on both.
  timer_.start(std::max(0, durationMs));
  place();
  QWidget::show();
  raise();
}

void SnackBarHost::hideCurrent() {
  timer_.stop();
  QWidget::hide();
}

QString SnackBarHost::text() const { return text_->text(); }

bool SnackBarHost::eventFilter(QObject* watched, QEvent* e) {
  if (watched == parentWidget() && e->type() == QEvent::Resize) place();
  return QWidget::eventFilter(watched, e);
}

// Stands centred, 8 pixels above the lower edge, at most 600 wide and at least 48 high. In a
// parent of 1000 x 700, a 48 high bar lies at (200, 644); in one 400 wide it is 384 wide with 8
// free on either side.
void SnackBarHost::place() {
  QWidget* p = parentWidget();
  if (!p) return;
  const int w = std::min(p->width() - 16, 600);
  const int h = std::max(48, heightForWidth(w) > 0 ? heightForWidth(w) : sizeHint().height());
  setGeometry((p->width() - w) / 2, p->height() - h - 8, w, h);
}

// ---- Speed dial --------------------------------------------------------------------------------

SpeedDial::SpeedDial(QWidget* over) : QWidget(over), over_(over) {
  setAttribute(Qt::WA_TranslucentBackground);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(12);
  menu_ = new QWidget(this);
  menuLayout_ = new QVBoxLayout(menu_);
  menuLayout_->setContentsMargins(0, 0, 0, 0);
  menuLayout_->setSpacing(10);
  v->addWidget(menu_, 0, Qt::AlignRight);
  auto* b = new QToolButton(this);
  b->setFixedSize(56, 56);
  b->setIconSize(QSize(28, 28));
  b->setCursor(Qt::PointingHandCursor);
  b->setObjectName(QStringLiteral("qmSpeedDialButton"));
  v->addWidget(b, 0, Qt::AlignRight);
  button_ = b;
  connect(b, &QToolButton::clicked, this, [this] { setOpen(!open_); });
  menu_->hide();
  setColors(QColor(0xE0E0E0), Qt::black);
  // The dial is a plain child outside its parent's layout, so it has to follow the parent's
  // resizes itself.
  over_->installEventFilter(this);
  place();
}

int SpeedDial::addEntry(std::string_view labelKey, std::string_view icon, std::function<void()> onTap) {
  const int index = static_cast<int>(entries_.size());
  auto* row = new QWidget(menu_);
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 4, 0);
  h->setSpacing(12);
  auto* label = makeText(14, false, row);
  label->setStyleSheet(QStringLiteral("QLabel{background:white;border-radius:6px;padding:4px 8px;}"));
  h->addStretch(1);
  h->addWidget(label);
  auto* b = new QToolButton(row);
  b->setFixedSize(40, 40);
  b->setIcon(kitIcon(icon, QColor(0x424242), 22));
  b->setIconSize(QSize(22, 22));
  b->setCursor(Qt::PointingHandCursor);
  b->setStyleSheet(QStringLiteral("QToolButton{background:white;border-radius:20px;border:1px solid #E0E0E0;}"));
  h->addWidget(b);
  menuLayout_->addWidget(row);
  entries_.push_back({std::string(labelKey), row, label, std::move(onTap), true});
  // The click keeps the entry's index, which stays right as further entries are appended. The
  // label is no button, so its clicks reach the same trigger() through the event filter.
  connect(b, &QToolButton::clicked, this, [this, index] { trigger(index); });
  label->installEventFilter(this);
  retranslate();
  return index;
}

void SpeedDial::setEntryVisible(int index, bool visible) {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return;
  Entry& e = entries_[static_cast<std::size_t>(index)];
  if (e.visible == visible) return;
  e.visible = visible;
  e.row->setVisible(visible);
  // The menu takes part in the dial's size only while it is open; closed, the next setOpen places
  // it with the new set of rows.
  if (open_) place();
}

bool SpeedDial::isEntryVisible(int index) const {
  return index >= 0 && index < static_cast<int>(entries_.size()) &&
         entries_[static_cast<std::size_t>(index)].visible;
}

int SpeedDial::entryIndex(std::string_view labelKey) const {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].key == labelKey) return static_cast<int>(i);
  return -1;
}

QStringList SpeedDial::visibleLabels() const {
  QStringList out;
  // Reads the stored flag, as the row's own visibility would be false for every entry while the
  // menu is closed.
  for (const Entry& e : entries_)
    if (e.visible) out << e.label->text();
  return out;
}

void SpeedDial::setEntryEnabled(int index, bool enabled) {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return;
  Entry& e = entries_[static_cast<std::size_t>(index)];
  e.enabled = enabled;
  e.row->setEnabled(enabled);
}

bool SpeedDial::isEntryEnabled(int index) const {
  return index >= 0 && index < static_cast<int>(entries_.size()) &&
         entries_[static_cast<std::size_t>(index)].enabled;
}

void SpeedDial::trigger(int index) {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return;
  if (!entries_[static_cast<std::size_t>(index)].enabled) return;
  // The menu closes before the action runs, so an action that opens a dialog does not leave it
  // standing open meanwhile.
  setOpen(false);
  if (const auto& fn = entries_[static_cast<std::size_t>(index)].onTap) fn();
}

void SpeedDial::setColors(const QColor& button, const QColor& onButton) {
  button_->setStyleSheet(QStringLiteral("QToolButton{background:%1;border-radius:28px;border:none;}")
                             .arg(button.name()));
  button_->setIcon(kitIcon(open_ ? "close" : "add", onButton, 28));
  // Kept for setOpen, which draws the icon anew in this colour as it switches between plus and
  // cross.
  setProperty("qmOnButton", onButton);
}

void SpeedDial::setOpen(bool open) {
  if (open == open_) return;
  open_ = open;
  menu_->setVisible(open);
  button_->setIcon(kitIcon(open ? "close" : "add", property("qmOnButton").value<QColor>(), 28));
  // The dial grows or shrinks with its menu and must be placed again, or the round button would
  // leave its corner.
  place();
}

void SpeedDial::retranslate() {
  for (Entry& e : entries_) setTextIfChanged(e.label, T(std::string_view(e.key)));
}

bool SpeedDial::eventFilter(QObject* watched, QEvent* e) {
  if (watched == over_ && e->type() == QEvent::Resize) place();
  if (e->type() == QEvent::MouseButtonRelease) {
    for (std::size_t i = 0; i < entries_.size(); ++i)
      if (watched == entries_[i].label) trigger(static_cast<int>(i));
  }
  return QWidget::eventFilter(watched, e);
}

// Keeps the lower right corner 16 pixels from the parent's edges, so the menu grows upwards and
// the button stays put. Over 800 x 600 the closed dial of 56 x 56 lies at (728, 528); opened to a
// height of 206 it starts at y 378, and both end at 584.
void SpeedDial::place() {
  adjustSize();
  const QSize s = sizeHint();
  setGeometry(over_->width() - s.width() - 16, over_->height() - s.height() - 16, s.width(), s.height());
  raise();
}

// ---- Icons --------------------------------------------------------------------------------------

QIcon kitIcon(std::string_view name, const QColor& color, int size) {
  const qreal dpr = 2.0;
  // Drawn with twice the pixels so that it stays sharp on dense screens: a size of 28 gives a 56
  // pixel picture which, through its pixel ratio, still measures 28 to the painter.
  QPixmap pm(QSize(size, size) * dpr);
  pm.setDevicePixelRatio(dpr);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 24.0, size / 24.0);  // drawn on a 24 x 24 grid
  QPen pen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  auto arrow = [&p](qreal x, qreal y1, qreal y2) {  // vertical arrow from y1 to y2
    p.drawLine(QPointF(x, y1), QPointF(x, y2));
    // The two strokes of the head run back from the tip, against the arrow's direction. Upload
    // goes from 16 up to 4, so d is 5 and they end at 9; download goes down to 16, and they end at
    // 11.
    const qreal d = y2 > y1 ? -5 : 5;
    p.drawLine(QPointF(x, y2), QPointF(x - 5, y2 + d));
    p.drawLine(QPointF(x, y2), QPointF(x + 5, y2 + d));
  };
  if (name == "upload") {
    arrow(12, 16, 4);
    p.drawLine(QPointF(5, 20), QPointF(19, 20));
  } else if (name == "download") {
    arrow(12, 4, 16);
    p.drawLine(QPointF(5, 20), QPointF(19, 20));
  } else if (name == "share") {
    p.setBrush(color);
    p.drawEllipse(QPointF(18, 5), 2.5, 2.5);
    p.drawEllipse(QPointF(6, 12), 2.5, 2.5);
    p.drawEllipse(QPointF(18, 19), 2.5, 2.5);
    p.drawLine(QPointF(6, 12), QPointF(18, 5));
    p.drawLine(QPointF(6, 12), QPointF(18, 19));
  } else if (name == "list" || name == "menu") {
    for (qreal y : {6.0, 12.0, 18.0}) {
      if (name == "list") p.drawPoint(QPointF(4, y));
      p.drawLine(QPointF(name == "list" ? 8 : 3, y), QPointF(21, y));
    }
  } else if (name == "paste") {
    p.drawRoundedRect(QRectF(5, 4, 14, 17), 2, 2);
    p.drawRect(QRectF(9, 2, 6, 4));
  } else if (name == "save") {
    p.drawRoundedRect(QRectF(4, 4, 16, 16), 2, 2);
    p.drawRect(QRectF(8, 4, 8, 5));
    p.drawEllipse(QPointF(12, 15), 2.5, 2.5);
  } else if (name == "badge") {
    p.drawRoundedRect(QRectF(3, 6, 18, 14), 2, 2);
    p.drawEllipse(QPointF(9, 12), 2, 2);
    p.drawLine(QPointF(6, 17), QPointF(12, 17));
    p.drawLine(QPointF(14, 11), QPointF(18, 11));
    p.drawLine(QPointF(14, 15), QPointF(18, 15));
  } else if (name == "restart") {
    // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. This one starts
    // at the top, at (12, 5), where the arrow head is drawn, and runs 300 degrees, leaving a gap
    // of 60.
    p.drawArc(QRectF(5, 5, 14, 14), 90 * 16, 300 * 16);
    p.drawLine(QPointF(12, 5), QPointF(15, 2));
    p.drawLine(QPointF(12, 5), QPointF(15, 8));
  } else if (name == "insights") {
    QPainterPath path;
    path.moveTo(3, 18);
    path.lineTo(9, 11);
    path.lineTo(14, 15);
    path.lineTo(21, 6);
    p.drawPath(path);
  } else if (name == "wand") {
    p.drawLine(QPointF(4, 20), QPointF(15, 9));
    p.drawLine(QPointF(18, 3), QPointF(18, 7));
    p.drawLine(QPointF(16, 5), QPointF(20, 5));
    p.drawLine(QPointF(20, 11), QPointF(22, 11));
  } else if (name == "pie") {
    p.drawEllipse(QRectF(3, 3, 18, 18));
    p.drawLine(QPointF(12, 12), QPointF(12, 3));
    p.drawLine(QPointF(12, 12), QPointF(20, 16));
  } else if (name == "edit") {
    p.drawLine(QPointF(4, 20), QPointF(7, 20));
    p.drawLine(QPointF(4, 20), QPointF(4, 17));
    p.drawLine(QPointF(4, 17), QPointF(16, 5));
    p.drawLine(QPointF(7, 20), QPointF(19, 8));
    p.drawLine(QPointF(16, 5), QPointF(19, 8));
  } else if (name == "barchart") {
    p.drawRect(QRectF(4, 12, 4, 8));
    p.drawRect(QRectF(10, 6, 4, 14));
    p.drawRect(QRectF(16, 9, 4, 11));
  } else if (name == "account") {
    p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
    p.drawEllipse(QPointF(12, 10), 3, 3);
    p.drawArc(QRectF(6, 15, 12, 8), 0, 180 * 16);
  } else if (name == "add") {
    p.drawLine(QPointF(12, 5), QPointF(12, 19));
    p.drawLine(QPointF(5, 12), QPointF(19, 12));
  } else if (name == "close") {
    p.drawLine(QPointF(6, 6), QPointF(18, 18));
    p.drawLine(QPointF(18, 6), QPointF(6, 18));
  } else {
    // An unknown name gives a filled dot, so a button with a mistyped icon name is still visible.
    p.setBrush(color);
    p.drawEllipse(QPointF(12, 12), 3, 3);
  }
  // Painting has to end before the pixmap is handed to the icon, as a pixmap should not be copied
  // while a painter is active on it.
  p.end();
  return QIcon(pm);
}

}  // namespace qm
