/*
 * Paints a scroll bar piece by piece in place of QScrollBar's own painting. The event handlers
 * pass their events on to the base class and record which part is hovered or pressed; paintEvent
 * turns that record into the style option's state.
 */
#include "widgets/bandedscrollbar.h"

#include <algorithm>

#include <QHoverEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionSlider>

#include "widgets/bandedpaint.h"

namespace qm {

BandedScrollBar::BandedScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

QStyle::SubControl BandedScrollBar::controlAt(const QPoint& pos) const {
  QStyleOptionSlider opt;
  initStyleOption(&opt);
  return style()->hitTestComplexControl(QStyle::CC_ScrollBar, &opt, pos, this);
}

bool BandedScrollBar::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove: hovered_ = controlAt(static_cast<QHoverEvent*>(e)->position().toPoint()); break;
    case QEvent::HoverLeave: hovered_ = QStyle::SC_None; break;
    default: break;
  }
  return QScrollBar::event(e);
}

void BandedScrollBar::mousePressEvent(QMouseEvent* e) {
  QScrollBar::mousePressEvent(e);
  if (e->button() == Qt::LeftButton || e->button() == Qt::MiddleButton) {
    pressed_ = controlAt(e->position().toPoint());
    outsidePressed_ = false;
  }
}

void BandedScrollBar::mouseMoveEvent(QMouseEvent* e) {
  QScrollBar::mouseMoveEvent(e);
  // The slider is left out, so it stays sunken while a drag strays off it; another part comes up
  // until the pointer returns.
  if (pressed_ != QStyle::SC_None && pressed_ != QStyle::SC_ScrollBarSlider)
    outsidePressed_ = controlAt(e->position().toPoint()) != pressed_;
}

void BandedScrollBar::mouseReleaseEvent(QMouseEvent* e) {
  QScrollBar::mouseReleaseEvent(e);
  // buttons() holds what is still down, so the press lasts until left and middle are both up.
  if (!(e->buttons() & (Qt::LeftButton | Qt::MiddleButton))) pressed_ = QStyle::SC_None;
}

void BandedScrollBar::paintEvent(QPaintEvent*) {
  // As the base class paints, band by band on images of its own: the style
  // replaces the clip for part of the groove, so a clip cannot hold the band.
  QPainter p(this);
  QStyleOptionSlider opt;
  initStyleOption(&opt);
  opt.subControls = QStyle::SC_All;
  // A press outranks hover: the pressed part stays the active one wherever the pointer is.
  if (pressed_ != QStyle::SC_None) {
    opt.activeSubControls = pressed_;
    if (!outsidePressed_) opt.state |= QStyle::State_Sunken;
  } else {
    opt.activeSubControls = hovered_;
  }
  const qreal ratio = devicePixelRatioF();
  for (int top = 0; top < height(); top += kBandRows) {
    const int rows = std::min(kBandRows, height() - top);
    // Sized in device pixels: a full band of a bar 16 wide is 32 by 128 at ratio 2.
    QImage band(QSize(width(), rows) * ratio, QImage::Format_ARGB32_Premultiplied);
    band.setDevicePixelRatio(ratio);
    band.fill(Qt::transparent);
    QPainter bp(&band);
    // The style draws the whole bar each time; the shift puts row `top` at the image's first row.
    bp.translate(0, -top);
    style()->drawComplexControl(QStyle::CC_ScrollBar, &opt, &bp, this);
    bp.end();
    p.drawImage(QPoint(0, top), band);
  }
}

}  // namespace qm
