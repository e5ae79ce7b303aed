/*
 * Draws a three-quarter arc and turns it by a timer that runs between showEvent and hideEvent.
 */
#include "widgets/progressring.h"

#include <QPainter>
#include <QTimer>

namespace qm {

ProgressRing::ProgressRing(const QColor& color, QWidget* parent)
    : QWidget(parent), color_(color), timer_(new QTimer(this)) {
  setFixedSize(40, 40);
  timer_->setInterval(33);
  connect(timer_, &QTimer::timeout, this, [this] {
    // 30 ticks of 12 degrees make a turn, about one second.
    angle_ = (angle_ + 12) % 360;
    update();
  });
}

void ProgressRing::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(color_, 4, Qt::SolidLine, Qt::RoundCap));
  // Qt takes sixteenths of a degree, counterclockwise when positive; the minus turns the ring
  // clockwise.
  p.drawArc(QRectF(4, 4, 32, 32), -angle_ * 16, 270 * 16);
}

void ProgressRing::showEvent(QShowEvent*) { timer_->start(); }
void ProgressRing::hideEvent(QHideEvent*) { timer_->stop(); }

void ProgressRing::setColor(const QColor& color) {
  color_ = color;
  update();
}

}  // namespace qm
