/*
 * Draws a list of rows as a wheel and turns it by drag, tap or mouse wheel. All input ends in one
 * number, the offset in pixels from row 0, from which both the painting and the current row are
 * worked out. Movement changes the offset freely within the list; coming to rest snaps it to a row
 * and sends the signal.
 */
#include "companions/wheelpicker.h"

#include <cmath>

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace qm {

WheelPicker::WheelPicker(QStringList rows, QWidget* parent) : QWidget(parent), rows_(std::move(rows)) {
  setMinimumHeight(kRowHeight * 3);
  restTimer_.setSingleShot(true);
  restTimer_.setInterval(150);
  connect(&restTimer_, &QTimer::timeout, this, &WheelPicker::rest);
}

// The row nearest the centre: an offset of 70 is 1.59 rows and gives row 2. An empty list gives 0.
int WheelPicker::current() const {
  const int n = static_cast<int>(rows_.size());
  return std::clamp(static_cast<int>(std::lround(offset_ / kRowHeight)), 0, std::max(0, n - 1));
}

void WheelPicker::turnTo(int row) {
  setOffset(row * kRowHeight);
  rest();
}

// Five rows allow offsets from 0 to 176, so turnTo(9) ends on row 4.
void WheelPicker::setOffset(double offset) {
  const double max = std::max(0.0, (static_cast<double>(rows_.size()) - 1) * kRowHeight);
  offset_ = std::clamp(offset, 0.0, max);
  update();
}

// Emits even when the row is the same as before.
void WheelPicker::rest() {
  offset_ = current() * kRowHeight;
  update();
  lastRest_ = current();
  emit restedOn(lastRest_);
}

void WheelPicker::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double centre = height() / 2.0;
  // The band behind the centre row.
  p.fillRect(QRectF(8, centre - kRowHeight / 2.0, width() - 16, kRowHeight), QColor(0, 0, 0, 16));
  for (int i = 0; i < rows_.size(); ++i) {
    const double y = centre + i * kRowHeight - offset_;
    const double distance = std::abs(y - centre) / kRowHeight;
    if (distance > 3) continue;
    QFont f = font();
    // The size falls from 1.3 to 1 over one row's distance: 23 px at the centre, 21 px half a row
    // away, 18 px from one row on.
    const double scale = distance < 1 ? 1.3 - 0.3 * distance : 1.0;
    f.setPixelSize(static_cast<int>(std::lround(18 * scale)));
    p.setFont(f);
    p.setPen(QColor(0, 0, 0, static_cast<int>(255 * std::max(0.25, 1 - distance * 0.3))));
    p.drawText(QRectF(0, y - kRowHeight / 2.0, width(), kRowHeight), Qt::AlignCenter, rows_[i]);
  }
}

void WheelPicker::mousePressEvent(QMouseEvent* e) {
  pressY_ = e->position().toPoint().y();
  pressOffset_ = offset_;
}

// Measured from the press, not from the last move: dragging up by 44 px turns the wheel one row
// on.
void WheelPicker::mouseMoveEvent(QMouseEvent* e) { setOffset(pressOffset_ - (e->position().toPoint().y() - pressY_)); }

void WheelPicker::mouseReleaseEvent(QMouseEvent* e) {
  const int moved = std::abs(e->position().toPoint().y() - pressY_);
  if (moved < 4) {
    // A tap on a row turns the wheel to it.
    const int row = current() + static_cast<int>(std::lround((e->position().y() - height() / 2.0) / kRowHeight));
    turnTo(std::clamp(row, 0, static_cast<int>(rows_.size()) - 1));
    return;
  }
  rest();
}

void WheelPicker::wheelEvent(QWheelEvent* e) {
  // One notch, 120 units, is one row. Each event restarts the timer, so the wheel rests 150 ms
  // after the last one.
  setOffset(offset_ - e->angleDelta().y() / 120.0 * kRowHeight);
  restTimer_.start();
}

}  // namespace qm
