/*
 * Draws a picture scaled into a rounded white card and turns a left click or a tap key into
 * clicked(). setImage reads through the caller's loader and keeps the pixmap, so a repaint only
 * draws. The mouse handlers share pressed_ with paintEvent, which tints the card while it is set.
 */
#include "widgets/picturecard.h"

#include <utility>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "widgets/bandedpaint.h"
#include "widgets/boxshadow.h"
#include "widgets/keyboardtap.h"

namespace qm {

namespace {

constexpr qreal kCorner = 10;

}  // namespace

PictureCard::PictureCard(QSize pictureSize, int elevation, PictureLoader load, QWidget* parent)
    : QWidget(parent), load_(std::move(load)) {
  setFixedSize(pictureSize);
  setCursor(Qt::PointingHandCursor);
  announceTapButtons();
  if (elevation > 0) {
    setGraphicsEffect(
        new BoxShadow(3.0 * elevation, QPointF(0, elevation / 2.0 + 0.5), QColor(0, 0, 0, 90), kCorner, this));
  }
}

void PictureCard::setName(const QString& name) {
  if (toolTip() == name) return;
  setToolTip(name);
  setAccessibleName(name);
}

void PictureCard::setImage(std::string_view path) {
  const QString p = QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
  // A load that gave a null pixmap is tried again on the next call, even for the same path.
  if (p == path_ && !pixmap_.isNull()) return;
  path_ = p;
  pixmap_ = load_(path);
  update();
}

void PictureCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  QPainterPath clip;
  clip.addRoundedRect(QRectF(rect()), kCorner, kCorner);
  // A 200 x 100 picture on a 100 x 100 card becomes 100 x 50 and starts at y 25.
  const QSize fitted = pixmap_.size().scaled(size(), Qt::KeepAspectRatio);
  const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
  paintInBands(p, rect(), [&] {
    p.fillPath(clip, Qt::white);
    // Intersecting keeps a clip already set on the painter in force.
    p.setClipPath(clip, Qt::IntersectClip);
    if (!pixmap_.isNull()) p.drawPixmap(target, pixmap_);
    if (pressed_) p.fillPath(clip, QColor(33, 150, 243, 30));
  });
  if (hasFocus()) paintFocusRing(p, this, kCorner);
}

void PictureCard::keyPressEvent(QKeyEvent* e) {
  if ((focusPolicy() & Qt::TabFocus) && isTapKey(e)) {
    emit clicked();
    return;
  }
  QWidget::keyPressEvent(e);
}

void PictureCard::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
  pressed_ = true;
  update();
}

void PictureCard::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(e);
  // The widget pressed also gets a release outside it, so dragging off the card cancels the click.
  const bool inside = rect().contains(e->position().toPoint());
  pressed_ = false;
  update();
  if (inside) emit clicked();
}

}  // namespace qm
