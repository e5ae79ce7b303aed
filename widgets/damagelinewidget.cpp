#include "widgets/damagelinewidget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "widgets/barstrip.h"
#include "widgets/colors.h"
#include "widgets/flowlayout.h"
#include "widgets/hscroll.h"
#include "widgets/texts.h"
#include "widgets/translator.h"
#include "widgets/wraplabel.h"

namespace qm {

namespace {
constexpr int kTextPx = 15;
}  // namespace

// It holds its size hint as a fixed size: a new number as wide as the old one
// (as many digits) then lays out only its two labels, not the column around
// the line, which a label's every new text would otherwise do. A text of
// another width takes a new fixed size, and that asks for the layout.
ValueUnit::ValueUnit(int spacing, QWidget* parent) : QWidget(parent) {
  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(spacing);
  label = new OneLineLabel(kTextPx, true, this);
  value = new OneLineLabel(kTextPx, true, this);
  h->addWidget(label);
  h->addWidget(value);
}

void ValueUnit::set(const QString& labelText, const QString& valueText) {
  setTextIfChanged(label, labelText);
  setTextIfChanged(value, valueText);
  holdSize();
}

void ValueUnit::holdSize() {
  const QSize hint = layout()->totalSizeHint();
  if (minimumSize() != hint || maximumSize() != hint) setFixedSize(hint);
}

void ValueUnit::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  // The labels took the new font or style before this.
  if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) holdSize();
}

DamageLineWidget::DamageLineWidget(LineKind kind, const Translator& tr, QWidget* parent)
    : QWidget(parent), kind_(kind), tr_(tr) {}

void DamageLineWidget::build() {
  if (layout_) return;
  const LineKind kind = kind_;
  // The title and the values wrap inside the column, the values as units (a
  // label never parts from its number); only the bars, which may be longer
  // than any column, scroll sideways.
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(2);
  title_ = new WrapLabel(kTextPx, true, this);
  layout_->addWidget(title_);
  const bool triple = kind == LineKind::damage || kind == LineKind::loop || kind == LineKind::precomputed;
  const int units = triple ? 3 : kind == LineKind::reaction ? 1 : 0;
  if (units > 0) {
    auto* row = new QWidget(this);
    auto* flow = new FlowLayout(row, 14, 2);
    for (int i = 0; i < units; ++i) {
      units_[i] = new ValueUnit(triple ? 4 : 0, row);  // "DMG:" runs into its value
      labels_[i] = units_[i]->label;
      values_[i] = units_[i]->value;
      flow->addWidget(units_[i]);
    }
    layout_->addWidget(row);
  }
  bars_ = new BarStrip(BarStrip::Mode::overlay);
  scroll_ = new HScroll(bars_, this);
  // The bars are the line's: named by its title, or a reaction's row without
  // one by its value's label; an amplified line's after the line it amplifies
  // ("Melt:(150.0%)" alone would name the bars of several lines).
  scroll_->setNameSource([this] {
    const QString own = title_->isHidden() && labels_[0] ? withoutColon(labels_[0]->text()) : withoutColon(titleText());
    return base_ ? withoutColon(base_->titleText()) + u' ' + own : own;
  });
  layout_->addWidget(scroll_);
  if (isVisible())
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->show();
}

void DamageLineWidget::update(const LineView& v, int dmgScale, bool noGap) {
  build();
  const int gap = noGap ? 0 : v.gapAfter;
  if (gap != gap_) {
    gap_ = gap;
    layout_->setContentsMargins(0, 0, 0, gap_);
  }
  scroll_->setBarShown(v.scrollBar);
  setTextIfChanged(title_, withBreaks(labelString(v.title, tr_)));
  setTextColor(title_, textSwatchColor(v.titleColour));
  switch (kind_) {
    case LineKind::damage:
    case LineKind::loop:
    case LineKind::precomputed: {
      static const char* const kKeys[3] = {"Non-Crit", "Expectation", "Crit"};
      const Swatch sw[3] = {v.colours.nc, v.colours.exp, v.colours.c};
      for (int i = 0; i < 3; ++i) {
        units_[i]->set(tr_.T(kKeys[i]) + QLatin1Char(':'),
                       QString::fromStdString(v.valueTexts[static_cast<std::size_t>(i)]));
        setTextColor(values_[i], textSwatchColor(sw[i]));
      }
      bars_->setTriple(v.colours, {damageBarWidth(v.values.nc, dmgScale), damageBarWidth(v.values.exp, dmgScale),
                                   damageBarWidth(v.values.c, dmgScale)});
      break;
    }
    case LineKind::single: bars_->setBar(swatchColor(v.colours.nc), damageBarWidth(v.values.nc, dmgScale)); break;
    case LineKind::valueRow:
      bars_->setBar(swatchColor(v.colours.nc), v.scaled ? damageBarWidth(v.values.nc, dmgScale) : v.width);
      break;
    case LineKind::reaction:
      setShown(title_, v.header);
      units_[0]->set(labelString(v.label, tr_) + QLatin1Char(':'), QString::fromStdString(v.valueTexts[0]));
      setTextColor(values_[0], textSwatchColor(v.colours.nc));
      bars_->setBar(swatchColor(v.colours.nc), v.width);
      break;
  }
}

QString DamageLineWidget::titleText() const { return title_ ? withoutBreaks(title_->text()) : QString(); }

QStringList DamageLineWidget::valuesRowTexts() const {
  QStringList out;
  for (int i = 0; i < 3; ++i)
    if (labels_[i]) out << labels_[i]->text() << values_[i]->text();
  return out;
}

}  // namespace qm
