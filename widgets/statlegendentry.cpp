/*
 * Shows a colour square beside a label stacked over its value; the texts are child labels, while
 * the widget paints the square itself.
 */
#include "widgets/statlegendentry.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "widgets/texts.h"

namespace qm {

namespace {
constexpr int kLegendPx = kMinTextPx;  // no text of the page is smaller
}  // namespace

StatLegendEntry::StatLegendEntry(QWidget* parent) : QWidget(parent) {
  auto* v = new QVBoxLayout(this);
  // Leaves 10 px for the painted square and 4 px before the text.
  v->setContentsMargins(14, 0, 0, 0);
  v->setSpacing(0);
  label_ = makeText(kLegendPx, true, this);
  value_ = makeText(kLegendPx, true, this);
  v->addWidget(label_);
  v->addWidget(value_);
}

void StatLegendEntry::update(const QColor& c, const QString& label, const QString& value) {
  if (c != color_) {
    color_ = c;
    // Qualified, since this class's own update hides the one that repaints.
    QWidget::update();
  }
  setTextIfChanged(label_, label);
  setTextIfChanged(value_, value);
}

QString StatLegendEntry::label() const { return label_->text(); }
QString StatLegendEntry::value() const { return value_->text(); }

void StatLegendEntry::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(QRect(0, (height() - 10) / 2, 10, 10), color_);
}

}  // namespace qm
