#pragma once
// A button that, once its tap handler starts a countdown, shrinks from a wide
// rectangle with soft corners into a circle showing the seconds left, and
// widens back when the count ends. Taps reach the handler in either state.
// To assistive technology it is a button named by its text.
#include <functional>

#include <QColor>
#include <QFont>
#include <QString>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

namespace qm {

enum class ButtonState { Idle, Busy };
// "ButtonState.Idle" or "ButtonState.Busy".
QString toString(ButtonState s);

class CountdownButton : public QWidget {
  Q_OBJECT
 public:
  // The handler decides what a tap does; it may call startTimer.
  using TapHandler = std::function<void(CountdownButton& button, ButtonState state)>;

  explicit CountdownButton(QWidget* parent = nullptr);
  ~CountdownButton() override;

  void setText(const QString& text);
  QString text() const { return text_; }
  void setTextFont(const QFont& f);
  void setLoaderFont(const QFont& f);
  void setColor(const QColor& c);
  void setOnTap(TapHandler handler) { onTap_ = std::move(handler); }

  // What a click, Space or Enter does: the handler runs.
  void tap();

  // Starts (or restarts) a countdown of `seconds`. A count of 0 or less is
  // refused with "Count Down Time can not be null" and changes nothing.
  bool startTimer(int seconds, QString* error = nullptr);

  ButtonState state() const { return state_; }
  int remaining() const { return remaining_; }
  double animationValue() const { return t_; }

  // Shorter ticks and animations for tests.
  void setTickIntervalMs(int ms) { tick_.setInterval(ms); }
  void setAnimationMs(int ms) { anim_.setDuration(ms); }

  static constexpr int kWidth = 200;
  static constexpr int kHeight = 30;
  static constexpr int kRadius = 5;

 signals:
  void stateChanged(ButtonState state);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void setState(ButtonState s);
  void onTick();
  void onValue(double t);

  QString text_;
  QFont textFont_;
  QFont loaderFont_;
  QColor color_{0x21, 0x96, 0xF3};
  TapHandler onTap_;

  QVariantAnimation anim_;
  double t_ = 0;
  ButtonState state_ = ButtonState::Idle;
  int remaining_ = 0;
  QTimer tick_;
  bool pressed_ = false;
};

}  // namespace qm
