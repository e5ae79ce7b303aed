/*
 * Draws the focus ring, recognises the keys that count as a tap, and gives tappable pictures and
 * areas a button's accessible interface. The factory is registered once; Qt then asks it for a
 * widget's interface, and a press from assistive technology ends in the widget's clicked signal or
 * its tap().
 */
#include "widgets/keyboardtap.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

#include "widgets/picturecard.h"
#include "widgets/taparea.h"
#include "widgets/texts.h"

namespace qm {

void paintFocusRing(QPainter& p, const QWidget* w, double radius) {
  p.save();
  p.setClipping(false);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(w->palette().color(QPalette::Highlight), 2));
  // The 2 pixel pen is centred on its path: inset by 1, the whole stroke stays inside the widget.
  p.drawRoundedRect(QRectF(w->rect()).adjusted(1, 1, -1, -1), radius, radius);
  p.restore();
}

bool isTapKey(const QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    // Enter on the number pad carries KeypadModifier, so that one modifier is let through.
    case Qt::Key_Enter: return !e->isAutoRepeat() && !(e->modifiers() & ~Qt::KeypadModifier);
    default: return false;
  }
}

namespace {

class TapButtonAccessible : public QAccessibleWidget {
 public:
  explicit TapButtonAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Button) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Description) return toldDescription(widget(), text(QAccessible::Name));
    return QAccessibleWidget::text(t);
  }
  QStringList actionNames() const override { return QAccessibleWidget::actionNames() << pressAction(); }
  void doAction(const QString& action) override {
    if (action != pressAction()) return QAccessibleWidget::doAction(action);
    if (auto* card = qobject_cast<PictureCard*>(widget()))
      emit card->clicked();
    else if (auto* area = qobject_cast<TapArea*>(widget()))
      area->tap();
  }
};

QAccessibleInterface* tapButton(const QString& className, QObject* object) {
  auto* w = qobject_cast<QWidget*>(object);
  // Null leaves the widget to the other factories; StrongFocus passes too, as it contains the
  // TabFocus bit.
  if (!w || (w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus) return nullptr;
  if (className == QLatin1String(PictureCard::staticMetaObject.className()) ||
      className == QLatin1String(TapArea::staticMetaObject.className()))
    return new TapButtonAccessible(w);
  return nullptr;
}

}  // namespace

void announceTapButtons() {
  [[maybe_unused]] static const bool announced = (QAccessible::installFactory(tapButton), true);
}

}  // namespace qm
