#include "widgets/damagelinewidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "widgets/barstrip.h"
#include "widgets/colors.h"
#include "widgets/flowlayout.h"
#include "widgets/hscroll.h"
#include "widgets/texts.h"
#include "widgets/translator.h"

namespace qm {

namespace {
constexpr int kTextPx = 15;
}  // namespace

DamageLineWidget::DamageLineWidget(LineKind kind, const Translator& tr, QWidget* parent)
    : QWidget(parent), kind_(kind), tr_(tr) {
  // The title and the values wrap inside the column, the values as units (a
  // label never parts from its number); only the bars, which may be longer
  // than any column, scroll sideways.
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(2);
  title_ = makeText(kTextPx, true, this);
  title_->setWordWrap(true);
  layout_->addWidget(title_);
  const bool triple = kind == LineKind::damage || kind == LineKind::loop || kind == LineKind::precomputed;
  const int units = triple ? 3 : kind == LineKind::reaction ? 1 : 0;
  if (units > 0) {
    auto* row = new QWidget(this);
    auto* flow = new FlowLayout(row, 14, 2);
    for (int i = 0; i < units; ++i) {
      auto* unit = new QWidget(row);
      auto* h = new QHBoxLayout(unit);
      h->setContentsMargins(0, 0, 0, 0);
      h->setSpacing(triple ? 4 : 0);  // "DMG:" runs into its value
      labels_[i] = makeText(kTextPx, true, unit);
      values_[i] = makeText(kTextPx, true, unit);
      h->addWidget(labels_[i]);
      h->addWidget(values_[i]);
      flow->addWidget(unit);
    }
    layout_->addWidget(row);
  }
  bars_ = new BarStrip(BarStrip::Mode::overlay);
  scroll_ = new HScroll(bars_, this);
  layout_->addWidget(scroll_);
}

void DamageLineWidget::update(const LineView& v, int dmgScale, bool noGap) {
  const int gap = noGap ? 0 : v.gapAfter;
  if (gap != gap_) {
    gap_ = gap;
    layout_->setContentsMargins(0, 0, 0, gap_);
  }
  const Qt::ScrollBarPolicy bar = v.scrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
  if (scroll_->horizontalScrollBarPolicy() != bar) scroll_->setHorizontalScrollBarPolicy(bar);
  setTextIfChanged(title_, withBreaks(labelString(v.title, tr_)));
  setTextColor(title_, textSwatchColor(v.titleColour));
  switch (kind_) {
    case LineKind::damage:
    case LineKind::loop:
    case LineKind::precomputed: {
      static const char* const kKeys[3] = {"Non-Crit", "Expectation", "Crit"};
      const Swatch sw[3] = {v.colours.nc, v.colours.exp, v.colours.c};
      for (int i = 0; i < 3; ++i) {
        setTextIfChanged(labels_[i], tr_.T(kKeys[i]) + QLatin1Char(':'));
        setTextIfChanged(values_[i], QString::fromStdString(v.valueTexts[static_cast<std::size_t>(i)]));
        setTextColor(values_[i], textSwatchColor(sw[i]));
      }
      bars_->setTriple(v.colours, {damageBarWidth(v.values.nc, dmgScale),
                                   damageBarWidth(v.values.exp, dmgScale),
                                   damageBarWidth(v.values.c, dmgScale)});
      break;
    }
    case LineKind::single:
      bars_->setBar(swatchColor(v.colours.nc), damageBarWidth(v.values.nc, dmgScale));
      break;
    case LineKind::valueRow:
      bars_->setBar(swatchColor(v.colours.nc), v.scaled ? damageBarWidth(v.values.nc, dmgScale) : v.width);
      break;
    case LineKind::reaction:
      setShown(title_, v.header);
      setTextIfChanged(labels_[0], labelString(v.label, tr_) + QLatin1Char(':'));
      setTextIfChanged(values_[0], QString::fromStdString(v.valueTexts[0]));
      setTextColor(values_[0], textSwatchColor(v.colours.nc));
      bars_->setBar(swatchColor(v.colours.nc), v.width);
      break;
  }
}

QString DamageLineWidget::titleText() const { return withoutBreaks(title_->text()); }

QStringList DamageLineWidget::valuesRowTexts() const {
  QStringList out;
  for (int i = 0; i < 3; ++i)
    if (labels_[i]) out << labels_[i]->text() << values_[i]->text();
  return out;
}

}  // namespace qm
