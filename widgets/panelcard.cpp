#include "widgets/panelcard.h"

#include <QLabel>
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
  title_ = new WrapLabel(20, true, this);  // a long title wraps rather than widen the column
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

void paintRoundedBox(QWidget* w, const QColor& fill, int inset, qreal radius) {
  QPainter p(w);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  const QRectF box = QRectF(w->rect()).adjusted(inset, inset, -inset, -inset);
  paintInBands(p, w->rect(), [&] { p.drawRoundedRect(box, radius, radius); });
}

void PanelCard::paintEvent(QPaintEvent*) { paintRoundedBox(this, QColor(255, 255, 255, 204), 10, 10); }

}  // namespace qm
