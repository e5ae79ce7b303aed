#include "widgets/panelcard.h"

#include <algorithm>
#include <cmath>

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "widgets/bandedpaint.h"
#include "widgets/texts.h"
#include "widgets/translator.h"
#include "widgets/wraplabel.h"

namespace qm {

PanelCard::PanelCard(const Translator& tr, std::string_view titleKey, QWidget* parent)
    : QWidget(parent), tr_(tr), titleKey_(titleKey) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(20, 20, 20, 20);  // 10 outside the box, 10 inside it
  outer->setSpacing(0);
  title_ = new WrapLabel(20, true, this);                 // a long title wraps rather than widen the column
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
  if (!titleKey_.empty()) setTextIfChanged(title_, tr_.T(std::string_view(titleKey_)));
}

void paintRoundedBox(QPainter& p, const QRect& area, const QColor& fill, int inset, qreal radius,
                     const QRegion& exposed) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  const QRect box = area.adjusted(inset, inset, -inset, -inset);
  // The rows the corners reach; between them the box is a rectangle with
  // whole-pixel edges, which a plain fill covers pixel for pixel as the
  // antialiased outline does.
  const int corner = static_cast<int>(std::ceil(radius));
  const int cornersHigh = 2 * corner + 2;
  if (radius <= 0 || box.width() <= 2 * corner || box.height() <= 2 * cornersHigh) {
    paintInBands(p, area, exposed, [&] { p.drawRoundedRect(QRectF(box), radius, radius); });
    p.restore();
    return;
  }
  // A tall box's outline is walked over its whole height in every band that
  // draws it. The corners' rows come from a box as wide and only as tall as
  // its two corners instead: the same outline there, a few rows to walk.
  const QRect topRows(area.left(), box.top(), area.width(), corner);
  const QRect bottomRows(area.left(), box.bottom() + 1 - corner, area.width(), corner);
  paintInBands(p, topRows, exposed,
               [&] { p.drawRoundedRect(QRectF(box.left(), box.top(), box.width(), cornersHigh), radius, radius); });
  paintInBands(p, bottomRows, exposed, [&] {
    p.drawRoundedRect(QRectF(box.left(), box.bottom() + 1 - cornersHigh, box.width(), cornersHigh), radius, radius);
  });
  // The rows between, band by band, each band a fill of its own (no clip).
  const QRect middle = box.adjusted(0, corner, 0, -corner) & exposed.boundingRect();
  p.setRenderHint(QPainter::Antialiasing, false);
  for (int top = middle.top(); top <= middle.bottom(); top += kBandRows) {
    const QRect band(middle.left(), top, middle.width(), std::min(kBandRows, middle.bottom() + 1 - top));
    if (exposed.intersects(band)) p.fillRect(band, fill);
  }
  p.restore();
}

void paintRoundedBox(QWidget* w, const QColor& fill, int inset, qreal radius, const QRegion& exposed) {
  QPainter p(w);
  paintRoundedBox(p, w->rect(), fill, inset, radius, exposed);
}

void PanelCard::paintEvent(QPaintEvent* e) { paintRoundedBox(this, QColor(255, 255, 255, 204), 10, 10, e->region()); }

}  // namespace qm
