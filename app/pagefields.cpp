#include "app/pagefields.h"

#include <QBuffer>
#include <QEasingCurve>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariantAnimation>

namespace qm {

void bindLineEdit(QLineEdit* edit, TextController* controller) {
  edit->setText(controller->text());
  QObject::connect(edit, &QLineEdit::textEdited, controller, &TextController::setText);
  QObject::connect(controller, &TextController::textChanged, edit, [edit](const QString& t) {
    if (!edit->hasFocus() && edit->text() != t) edit->setText(t);
  });
}

int ScrollController::offset() const {
  return area_ ? area_->verticalScrollBar()->value() : 0;
}

void ScrollController::animateTo(int target, int ms) {
  if (!area_) return;
  QScrollBar* bar = area_->verticalScrollBar();
  target = std::clamp(target, bar->minimum(), bar->maximum());
  auto* anim = new QVariantAnimation(bar);
  anim->setStartValue(bar->value());
  anim->setEndValue(target);
  anim->setDuration(ms);
  anim->setEasingCurve(QEasingCurve::InOutCubic);
  QObject::connect(anim, &QVariantAnimation::valueChanged, bar,
                   [bar](const QVariant& v) { bar->setValue(v.toInt()); });
  anim->start(QAbstractAnimation::DeleteWhenStopped);
}

void ScrollController::ensureVisible(QWidget* widget, int ms) {
  if (!area_ || !widget || !area_->widget()) return;
  // Scroll any inner scroll area around the widget first.
  for (QWidget* p = widget->parentWidget(); p && p != area_->widget(); p = p->parentWidget()) {
    if (auto* inner = qobject_cast<QScrollArea*>(p)) {
      if (inner->widget() && inner->widget()->isAncestorOf(widget)) {
        int y = widget->mapTo(inner->widget(), QPoint(0, 0)).y();
        inner->verticalScrollBar()->setValue(y);
      }
    }
  }
  animateTo(widget->mapTo(area_->widget(), QPoint(0, 0)).y(), ms);
}

QByteArray CaptureController::capturePng(qreal pixelRatio) const {
  if (!key.widget) return {};
  QWidget* w = key.widget;
  QPixmap pm(w->size() * pixelRatio);
  pm.setDevicePixelRatio(pixelRatio);
  pm.fill(Qt::transparent);
  w->render(&pm);
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  pm.save(&buf, "PNG");
  return bytes;
}

}  // namespace qm
