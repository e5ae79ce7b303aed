#pragma once
#include <QColor>
#include <QWidget>

class QLabel;
class QSlider;

namespace qm {

// A slider from min to max with n divisions (0: every whole number is a stop).
// Stop k has the value min + k x (max - min) / n, truncated toward zero, in
// integer arithmetic. setValue places the thumb at the stop of that value;
// a value off the stops (from a loaded build) keeps its text and a thumb drawn
// where the value lies until the user moves the slider. The value text beside the
// slider shows the value as is.
class StopSlider : public QWidget {
  Q_OBJECT
 public:
  StopSlider(int min, int max, int divisions, QWidget* parent = nullptr);
  int stopCount() const { return n_ + 1; }
  int stopValue(int index) const;
  // The stop index of a value: exact, or nearest (ties to the lower one).
  int nearestStop(double value) const;
  void setValue(double value);  // no signal
  void setValue(int value) { setValue(static_cast<double>(value)); }
  // The value set, or the stop's the user moved to.
  double value() const { return value_; }
  // As the user's thumb: to the stop nearest `value`, with valueChanged.
  void moveTo(double value);
  // A range that follows the state; the value is placed again by setValue.
  void setRange(int min, int max, int divisions);
  void setValueText(const QString& text);
  QString valueText() const;
  void setValueLabelVisible(bool on);
  // What the slider sets, as assistive technology names it: its caption's words.
  void setName(const QString& name);
  QSlider* slider() const { return slider_; }
  // Where the thumb is drawn, in stops: between two for a value off the stops.
  double thumbPosition() const;
  void setAccent(const QColor& active, const QColor& inactive);

 signals:
  // The user moved the thumb (drag or click): the stop's value.
  void valueChanged(int value);

 private:
  void onMoved(int stop);

  int min_, max_, n_;
  double value_ = 0;
  QSlider* slider_;
  QLabel* valueLabel_;
};

}  // namespace qm
