/*
 * Paints a button that shrinks into a circle, counts seconds down inside it, then widens back to
 * its text. startTimer turns the state Busy, runs the animation forwards and starts the one-second
 * tick; onTick lowers the count and at zero runs the same animation backwards, whose finish turns
 * the state Idle. The animation's value t_, 0 at rest and 1 as a circle, sets both width and
 * corner radius, while the state picks what is painted. Mouse, keys and assistive technology all
 * end in tap, which hands the current state to the callback.
 */
#include "widgets/countdownbutton.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace qm {

QString toString(ButtonState s) {
  return s == ButtonState::Idle ? QStringLiteral("ButtonState.Idle") : QStringLiteral("ButtonState.Busy");
}

// A button to assistive technology, named by its text, that it can press as
// a tap does.
class CountdownButtonAccessible : public QAccessibleWidget {
 public:
  explicit CountdownButtonAccessible(CountdownButton* b) : QAccessibleWidget(b, QAccessible::Button) {}
  QStringList actionNames() const override { return QAccessibleWidget::actionNames() << pressAction(); }
  void doAction(const QString& action) override {
    if (action == pressAction())
      static_cast<CountdownButton*>(widget())->tap();
    else
      QAccessibleWidget::doAction(action);
  }
};

namespace {

// Qt asks with the object's class name and then those of its base classes, so a match makes the
// cast valid; nullptr leaves the object to other factories.
QAccessibleInterface* accessibleCountdownButton(const QString& className, QObject* object) {
  if (className == QLatin1String(CountdownButton::staticMetaObject.className()) && object)
    return new CountdownButtonAccessible(static_cast<CountdownButton*>(object));
  return nullptr;
}

}  // namespace

CountdownButton::CountdownButton(QWidget* parent) : QWidget(parent) {
  // A static local, so the factory is installed once, by the first button, however many are made.
  [[maybe_unused]] static const bool announced = (QAccessible::installFactory(accessibleCountdownButton), true);
  setObjectName("countdownButton");
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setFixedSize(kWidth, kHeight);
  textFont_ = font();
  loaderFont_ = font();

  anim_.setStartValue(0.0);
  anim_.setEndValue(1.0);
  anim_.setDuration(450);
  anim_.setEasingCurve(QEasingCurve::InOutCirc);
  connect(&anim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { onValue(v.toDouble()); });
  // The forward run finishes here too and changes nothing: the circle stays Busy until the ticks
  // run out.
  connect(&anim_, &QAbstractAnimation::finished, this, [this] {
    // Back at the start: the content returns.
    if (anim_.direction() == QAbstractAnimation::Backward) setState(ButtonState::Idle);
  });

  tick_.setInterval(1000);
  connect(&tick_, &QTimer::timeout, this, &CountdownButton::onTick);
}

CountdownButton::~CountdownButton() {
  tick_.stop();
  anim_.stop();
}

void CountdownButton::setText(const QString& text) {
  text_ = text;
  setAccessibleName(text);
  update();
}

void CountdownButton::setTextFont(const QFont& f) {
  textFont_ = f;
  update();
}

void CountdownButton::setLoaderFont(const QFont& f) {
  loaderFont_ = f;
  update();
}

void CountdownButton::setColor(const QColor& c) {
  color_ = c;
  update();
}

// Zero or less is refused before anything changes, so a countdown under way goes on. A valid call
// while Busy starts the count afresh.
bool CountdownButton::startTimer(int seconds, QString* error) {
  if (seconds <= 0) {
    if (error) *error = QStringLiteral("Count Down Time can not be null");
    return false;
  }
  setState(ButtonState::Busy);
  // A growth under way is left to run. A button caught widening back, say at t_ 0.4 and 132 wide,
  // shrinks again from there instead of jumping to 200.
  if (!(anim_.state() == QAbstractAnimation::Running && anim_.direction() == QAbstractAnimation::Forward) && t_ < 1.0) {
    anim_.stop();
    anim_.setDirection(QAbstractAnimation::Forward);
    anim_.setStartValue(t_);
    anim_.start();
  }
  remaining_ = seconds;
  // Restarts the interval too, so the first second is a whole one.
  tick_.start();
  update();
  return true;
}

// From 3 the circle shows 3, 2, 1; the third tick reaches 0, which stays painted while the button
// widens.
void CountdownButton::onTick() {
  if (remaining_ > 0) --remaining_;
  if (remaining_ <= 0) {
    tick_.stop();
    if (state_ == ButtonState::Busy) {
      // Backwards from the circle; the state turns Idle when it is back at 0.
      anim_.stop();
      // startTimer may have left a start such as 0.4, and the way back would then end at 132 wide
      // instead of 200.
      anim_.setStartValue(0.0);
      // Set while stopped, Backward puts the animation's time at its end, so it runs from 1 down
      // to the start value.
      anim_.setDirection(QAbstractAnimation::Backward);
      anim_.start();
    }
  }
  update();
}

void CountdownButton::onValue(double t) {
  t_ = t;
  // 200 x 30 with corners of 5 at rest, a 30 x 30 circle at the end.
  setFixedWidth(static_cast<int>(kWidth + (kHeight - kWidth) * t_ + 0.5));
  update();
}

// The signal comes last, so listeners already see the new state; a restart while Busy emits
// nothing.
void CountdownButton::setState(ButtonState s) {
  if (state_ == s) return;
  state_ = s;
  update();
  emit stateChanged(s);
}

// Taps arrive while Busy as well; the callback tells them apart by the state.
void CountdownButton::tap() {
  if (onTap_) onTap_(*this, state_);
}

void CountdownButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Goes from 5 to 15, half the height, in step with the width: halfway it is 10.
  const double radius = kRadius + (kHeight / 2.0 - kRadius) * t_;
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()), radius, radius);
  QColor fill = color_;
  if (underMouse()) fill = fill.lighter(108);
  p.fillPath(path, fill);

  if (state_ == ButtonState::Idle) {
    p.setPen(Qt::white);
    p.setFont(textFont_);
    p.drawText(rect(), Qt::AlignCenter, text_);
    return;
  }
  // The seconds left in a white circle 26 across.
  QRectF circle(0, 0, 26, 26);
  circle.moveCenter(QRectF(rect()).center());
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(circle);
  p.setPen(color_);
  p.setFont(loaderFont_);
  p.drawText(circle, Qt::AlignCenter, QString::number(remaining_));
}

void CountdownButton::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
  pressed_ = true;
  e->accept();
}

void CountdownButton::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !pressed_) return QWidget::mouseReleaseEvent(e);
  pressed_ = false;
  // A release outside the button, at its present width, cancels the tap.
  if (rect().contains(e->position().toPoint())) tap();
  e->accept();
}

void CountdownButton::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    tap();
    return;
  }
  QWidget::keyPressEvent(e);
}

}  // namespace qm
