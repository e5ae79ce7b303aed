/*
 * Edits the sub stats of one artifact piece in place: the widgets show what the state holds and
 * are not a second copy of it. A control's handler first writes through one of the subStat
 * functions, then refreshRows reads the rows back from the state, and then the label setter gets
 * the row's value text. refreshRows blocks signals while it moves ticks and sliders, so showing a
 * value does not write it back. openSubStatEditor recounts the ticks before the dialog is built
 * and passes std::nullopt to the same setter when it finishes.
 */
#include "dialogs/substateditor.h"

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyleOption>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/pagecontext.h"
#include "widgets/kiticon.h"
#include "widgets/taparea.h"
#include "widgets/translator.h"

namespace qm {

namespace {

constexpr int kArrowSize = 30;

QString qs(const std::string& s) { return QString::fromStdString(s); }

// An arrow glyph pointing left or right, drawn in the given colour.
QIcon arrowIcon(bool left, const QColor& colour) {
  return paintedIcon(kArrowSize, [&](QPainter& p) {
    p.setPen(QPen(colour, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const qreal m = kArrowSize / 2.0;
    // Mirrors the x offsets about the centre m = 15: the left arrow's shaft runs from x 24 to 6,
    // its head from (14, 7) over the tip (6, 15) to (14, 23).
    const qreal dir = left ? -1 : 1;
    p.drawLine(QPointF(m - dir * 9, m), QPointF(m + dir * 9, m));
    QPainterPath head;
    head.moveTo(m + dir * 1, m - 8);
    head.lineTo(m + dir * 9, m);
    head.lineTo(m + dir * 1, m + 8);
    p.drawPath(head);
  });
}

// The editor's tick boxes: 22 px instead of the 14 px pale square of the
// base style, a 2 px border in the theme's deep primary (the highlight, at
// least 4.5:1 on white), filled with a white tick when ticked.
class TickStyle : public QProxyStyle {
 public:
  TickStyle() : QProxyStyle(QStringLiteral("Fusion")) {}
  int pixelMetric(PixelMetric m, const QStyleOption* o, const QWidget* w) const override {
    // The check box takes its indicator rectangle from these two metrics; drawPrimitive then fills
    // whatever rectangle it is given.
    if (m == PM_IndicatorWidth || m == PM_IndicatorHeight) return 22;
    return QProxyStyle::pixelMetric(m, o, w);
  }
  void drawPrimitive(PrimitiveElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const override {
    if (e != PE_IndicatorCheckBox) {
      QProxyStyle::drawPrimitive(e, o, p, w);
      return;
    }
    const bool on = o->state & State_On;
    const QColor ink = o->state & State_Enabled ? o->palette.color(QPalette::Highlight)
                                                : o->palette.color(QPalette::Disabled, QPalette::Text);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // A 2 px pen is centred on its path, so 1 px of it falls outside; the inset keeps the border
    // within the given rectangle.
    const QRectF r = QRectF(o->rect).adjusted(1, 1, -1, -1);
    p->setPen(QPen(ink, 2));
    p->setBrush(on ? ink : QColor(Qt::white));
    p->drawRoundedRect(r, 3, 3);
    if (on) {
      QPainterPath tick;
      tick.moveTo(r.left() + r.width() * 0.22, r.center().y());
      tick.lineTo(r.left() + r.width() * 0.42, r.bottom() - r.height() * 0.25);
      tick.lineTo(r.right() - r.width() * 0.2, r.top() + r.height() * 0.25);
      p->setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p->setBrush(Qt::NoBrush);
      p->drawPath(tick);
    }
    p->restore();
  }
};

}  // namespace

// Keeps references to the state and the translator, so both must outlive the dialog. The piece
// number comes from the entry artifactPiece returns, not from the argument itself.
SubStatEditor::SubStatEditor(CalcState& state, int piece, const Translator& tr, LabelSetter setLabel, QWidget* parent)
    : InWindowDialog(parent),
      state_(state),
      piece_(artifactPiece(piece).number),
      tr_(tr),
      setLabel_(std::move(setLabel)) {
  setObjectName("subStatEditor");
  // The theme's colours reach a dialog when it is polished; the rows read them.
  ensurePolished();
  QVBoxLayout* list = addTitledScrollBody(this, tr_.T("Set artifact stats:"), QMargins(12, 0, 16, 12), 2);
  QWidget* body = list->parentWidget();
  // Made before the rows because buildRow hands it to the tick boxes. QWidget::setStyle takes no
  // ownership, so the dialog has to own it.
  tickStyle_ = new TickStyle;
  for (int i = 0; i < kSubStatCount; ++i) {
    buildRow(i, body);
    list->insertWidget(i, rows_[static_cast<std::size_t>(i)].widget);
  }
  // The dialog's last child: it goes after the tick boxes that use it.
  tickStyle_->setParent(this);
  // Measured once the rows are in, so the hint includes the 400 px strip of row 0.
  setMinimumWidth(body->sizeHint().width() + 24);
  refreshRows();
}

void SubStatEditor::buildRow(int i, QWidget* parent) {
  const SubStatRow& info = subStatRows()[static_cast<std::size_t>(i)];
  Row& r = rows_[static_cast<std::size_t>(i)];
  // A tap beside the controls changes nothing but still rebuilds the page.
  r.widget = new TapArea([this, i] { setLabel_(qs(subStatValueText(state_, piece_, i))); }, parent);
  r.widget->setObjectName(QString("subStatRow%1").arg(i));
  auto* line = new QHBoxLayout(r.widget);
  line->setContentsMargins(0, 4, 0, 4);
  line->setSpacing(8);

  // What assistive technology names the row's controls by: "ATK%".
  const QString stat = tr_.T(info.word) + qs(std::string(info.suffix)).remove(':');
  r.tick = new QCheckBox;
  r.tick->setObjectName("tick");
  r.tick->setAccessibleName(stat);
  r.tick->setStyle(tickStyle_);
  line->addWidget(r.tick, 0, Qt::AlignVCenter);
  // The box has already flipped when this runs. refreshRows sets it to what subStatOn reports,
  // which undoes the flip if the state did not follow, and the label hears of it only when
  // subStatSetTicked returned true.
  connect(r.tick, &QCheckBox::clicked, this, [this, i](bool ticked) {
    const bool taken = subStatSetTicked(state_, piece_, i, ticked);
    refreshRows();
    if (taken) setLabel_(qs(subStatValueText(state_, piece_, i)));
  });

  auto* stack = new QVBoxLayout;
  stack->setSpacing(0);
  if (i == 0) {
    // Keeps the dialog at least 400 wide.
    auto* strip = new QWidget;
    // One strip in row 0 is enough, since the rows share the width of the body's column.
    strip->setFixedSize(400, 1);
    stack->addWidget(strip);
  }

  // Read once: the icons and style sheets below keep these colours as long as the dialog lives.
  const QColor primary = palette().color(QPalette::Highlight);
  const QColor secondary = palette().color(QPalette::Button);
  // The radius is 30 / 2 + 2 = 17, half of the 30 px icon plus 2 px padding on both sides, so the
  // hover background is a circle.
  const QString hover = QString(
                            "QToolButton { border: none; border-radius: %1px; padding: 2px; }"
                            "QToolButton:hover, QToolButton:pressed { background: %2; }")
                            .arg(kArrowSize / 2 + 2)
                            .arg(secondary.name());
  auto arrow = [&](bool left) {
    auto* b = new QToolButton;
    b->setObjectName(left ? "left" : "right");
    b->setAccessibleName((left ? tr_.T("Lower %1") : tr_.T("Raise %1")).arg(stat));
    b->setIcon(arrowIcon(left, primary));
    b->setIconSize(QSize(kArrowSize, kArrowSize));
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(hover);
    // Captures the index and the direction by value, because the click comes long after buildRow
    // and its locals are gone.
    connect(b, &QToolButton::clicked, this, [this, i, left] {
      if (left)
        subStatStepDown(state_, piece_, i);
      else
        subStatStepUp(state_, piece_, i);
      changed(i);
    });
    return b;
  };
  auto* arrows = new QHBoxLayout;
  r.left = arrow(true);
  r.right = arrow(false);
  r.text = new QLabel;
  r.text->setObjectName("text");
  r.text->setTextFormat(Qt::PlainText);
  r.text->setAlignment(Qt::AlignCenter);
  QFont f = r.text->font();
  f.setPixelSize(16);
  r.text->setFont(f);
  arrows->addWidget(r.left);
  arrows->addWidget(r.text, 1);
  arrows->addWidget(r.right);
  stack->addLayout(arrows);

  r.slider = new QSlider(Qt::Horizontal);
  r.slider->setObjectName("slider");
  r.slider->setAccessibleName(stat);
  // Rounded rather than cut off, so a maximum of 46.6 gives the range 0 to 466 even if the product
  // lands just below it.
  r.slider->setRange(0, static_cast<int>(std::lround(info.max * kSliderScale)));
  // Like the page's sliders: the track up to the thumb and the thumb in the
  // primary colour, the rest of the track in the secondary one.
  r.slider->setStyleSheet(QStringLiteral("QSlider::groove:horizontal{height:4px;background:%2;border-radius:2px;}"
                                         "QSlider::sub-page:horizontal{background:%1;border-radius:2px;}"
                                         "QSlider::handle:horizontal{background:%1;width:16px;height:16px;"
                                         "margin:-6px 0;border-radius:8px;}")
                              .arg(primary.name(), secondary.name()));
  // Position 123 is written as 12.3. Keyboard steps arrive here too, not just drags; the moves
  // made by refreshRows do not, as it blocks the signal.
  connect(r.slider, &QSlider::valueChanged, this, [this, i](int pos) {
    subStatSlide(state_, piece_, i, static_cast<double>(pos) / kSliderScale);
    changed(i);
  });
  // While the thumb is held refreshRows leaves it alone, so this last pass moves it to the value
  // the state really holds.
  connect(r.slider, &QSlider::sliderReleased, this, &SubStatEditor::refreshRows);
  stack->addWidget(r.slider);
  line->addLayout(stack, 1);
}

// Redraws the whole set of rows, not just row i, so that anything the edit altered in another row
// shows as well. The state must be written before this is called.
void SubStatEditor::changed(int i) {
  refreshRows();
  setLabel_(qs(subStatValueText(state_, piece_, i)));
}

// Reads the state and writes nothing to it, so it can be called at any time after the rows are
// built.
void SubStatEditor::refreshRows() {
  for (int i = 0; i < kSubStatCount; ++i) {
    const Row& r = rows_[static_cast<std::size_t>(i)];
    const SubStatRow& info = subStatRows()[static_cast<std::size_t>(i)];
    const QString value = qs(subStatValueText(state_, piece_, i));
    const QString text =
        tr_.T(info.word) + QString::fromUtf8(info.suffix.data(), qsizetype(info.suffix.size())) + value;
    if (r.text->text() != text) r.text->setText(text);
    {
      const QSignalBlocker block(r.tick);
      r.tick->setChecked(subStatOn(state_, piece_, i));
    }
    r.slider->setToolTip(value);
    // A slider being dragged keeps its own position; it is set again on release.
    if (!r.slider->isSliderDown()) {
      const double v = subStatValue(state_, piece_, i);
      // Without the block a value of 12.34 would go to position 123, and valueChanged would then
      // store 12.3 in the state.
      const QSignalBlocker block(r.slider);
      // A value above the maximum parks the thumb at the end while the text still shows it in
      // full. NaN and infinity go to 0, as rounding them to an integer has no defined result.
      r.slider->setValue(std::isfinite(v) ? static_cast<int>(std::lround(std::clamp(v, 0.0, info.max) * kSliderScale))
                                          : 0);
    }
  }
}

SubStatEditor* openSubStatEditor(PageContext& page, int piece) {
  CalcState& state = page.state;
  QWidget* parent = page.dialogParent();
  const LabelSetter setLabel = pageLabelSetter(page);
  const ArtifactPiece& p = artifactPiece(piece);
  // Overwrites the stored count before the editor exists, so it starts from a count that agrees
  // with the flags.
  state.*p.onCount = countSubStatTicks(state, p.number);
  auto* editor = new SubStatEditor(state, p.number, page.translator, setLabel, parent);
  // The returned pointer is valid only until the dialog closes.
  editor->setAttribute(Qt::WA_DeleteOnClose);
  // Closing has no result: the page already shows every change.
  QObject::connect(editor, &QDialog::finished, editor, [setLabel] { setLabel(std::nullopt); });
  // Four fifths of the window's height, held between 360 and 760: 800 gives 640, 1000 gives 760
  // and 400 gives 360. Without a parent no size is set here.
  if (parent) editor->resize(editor->minimumWidth(), std::min(760, std::max(360, parent->window()->height() * 4 / 5)));
  editor->open();
  return editor;
}

}  // namespace qm
