/*
 * Shows a what-if row as one or two stat-and-gain pairs; the labels are built once in the
 * constructor and afterwards only refilled, with the second pair shown or hidden as a unit.
 */
#include "widgets/analysisrowwidget.h"

#include <QHBoxLayout>
#include <QLabel>

#include "widgets/texts.h"
#include "widgets/translator.h"

namespace qm {

namespace {
constexpr int kTextPx = 15;
}  // namespace

AnalysisRowWidget::AnalysisRowWidget(QWidget* parent) : QWidget(parent) {
  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(0);
  second_ = new QWidget(this);
  auto* h2 = new QHBoxLayout(second_);
  // This margin is the gap between the pairs; as it belongs to second_, it goes away when second_
  // is hidden.
  h2->setContentsMargins(10, 0, 0, 0);
  h2->setSpacing(0);
  for (int i = 0; i < 2; ++i) {
    QWidget* holder = i == 0 ? this : second_;
    QHBoxLayout* row = i == 0 ? h : h2;
    stat_[i] = makeText(kTextPx, false, holder);
    gain_[i] = makeText(kTextPx, false, holder);
    row->addWidget(stat_[i]);
    row->addSpacing(10);
    row->addWidget(gain_[i]);
  }
  h->addWidget(second_);
  h->addStretch(1);
  setTextColor(stat_[0], Qt::black);
  setTextColor(gain_[0], Qt::black);
}

void AnalysisRowWidget::update(const AnalysisRow& row, const QColor& secondColour) {
  auto put = [this](int i, const GainPair& p) {
    // The increment is passed with its size, so it need not end in a null character.
    setTextIfChanged(stat_[i], T(p.statKey) + QString::fromUtf8(p.increment.data(), static_cast<qsizetype>(p.increment.size())));
    setTextIfChanged(gain_[i], T("DMG") + QString::fromStdString(p.dmgSuffix));
  };
  put(0, row.first);
  setShown(second_, row.second.has_value());
  if (row.second) {
    put(1, *row.second);
    setTextColor(stat_[1], secondColour);
    setTextColor(gain_[1], secondColour);
  }
}

QStringList AnalysisRowWidget::texts() const {
  QStringList out{stat_[0]->text(), gain_[0]->text()};
  // isHidden reads second_'s own flag, so the answer does not depend on the window being on
  // screen.
  if (!second_->isHidden()) out << stat_[1]->text() << gain_[1]->text();
  return out;
}

QColor AnalysisRowWidget::secondColour() const { return stat_[1]->palette().color(QPalette::WindowText); }

}  // namespace qm
