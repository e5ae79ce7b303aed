#include "widgets/stopslider.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QStyleOption>

#include "calc/vocab.h"
#include "widgets/keyboardtap.h"
#include "widgets/texts.h"

namespace qm {

namespace {

// A slider over stop indexes that can draw its thumb between two stops: a
// loaded value that no stop holds (level 83) sits where it belongs on the track.
class StopTrack : public QSlider {
 public:
  using QSlider::QSlider;
  // How far the drawn thumb lies from the stop of value(), in stops.
  double offset() const { return offset_; }
  void setOffset(double stops) {
    if (stops == offset_) return;
    offset_ = stops;
    update();
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    if (offset_ == 0) {
      QSlider::paintEvent(e);
    } else {
      constexpr int kFine = 1000;
      QPainter p(this);
      QStyleOptionSlider opt;
      initStyleOption(&opt);
      opt.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
      opt.minimum *= kFine;
      opt.maximum *= kFine;
      opt.sliderPosition = opt.sliderValue = static_cast<int>(std::lround((value() + offset_) * kFine));
      style()->drawComplexControl(QStyle::CC_Slider, &opt, &p, this);
    }
    // The style sheet's groove and handle show no focus of their own.
    if (hasFocus()) {
      QPainter p(this);
      paintFocusRing(p, this, 4);
    }
  }

 private:
  double offset_ = 0;
};

// To assistive technology the track is a slider of the values its stops
// stand for, not of their indexes: the last stop of 1..20 in 5 reads 20.
class StopTrackAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit StopTrackAccessible(QSlider* track) : QAccessibleWidget(track, QAccessible::Slider) {}
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return owner()->valueText();
    if (t == QAccessible::Description) return toldDescription(widget(), text(QAccessible::Name), owner()->valueText());
    return QAccessibleWidget::text(t);
  }
  QVariant currentValue() const override { return owner()->value(); }
  // As a move of the thumb by the user: to the nearest stop.
  void setCurrentValue(const QVariant& value) override { owner()->moveTo(value.toDouble()); }
  QVariant maximumValue() const override { return owner()->stopValue(owner()->stopCount() - 1); }
  QVariant minimumValue() const override { return owner()->stopValue(0); }
  QVariant minimumStepSize() const override { return owner()->stopValue(1) - owner()->stopValue(0); }

 private:
  StopSlider* owner() const { return static_cast<StopSlider*>(widget()->parentWidget()); }
};

QAccessibleInterface* accessibleStopTrack(const QString& className, QObject* object) {
  if (className == QLatin1String("QSlider") && dynamic_cast<StopTrack*>(object))
    return new StopTrackAccessible(static_cast<StopTrack*>(object));
  return nullptr;
}

}  // namespace

StopSlider::StopSlider(int min, int max, int divisions, QWidget* parent)
    : QWidget(parent), min_(min), max_(std::max(min, max)), n_(divisions > 0 ? divisions : std::max(1, max - min)) {
  [[maybe_unused]] static const bool announced = (QAccessible::installFactory(accessibleStopTrack), true);
  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(8);
  slider_ = new StopTrack(Qt::Horizontal, this);
  slider_->setRange(0, n_);
  slider_->setPageStep(1);
  slider_->setSingleStep(1);
  slider_->setTracking(true);
  h->addWidget(slider_, 1);
  valueLabel_ = makeText(14, false, this);
  valueLabel_->setMinimumWidth(32);
  h->addWidget(valueLabel_);
  setValue(min_);
  connect(slider_, &QSlider::valueChanged, this, &StopSlider::onMoved);
}

void StopSlider::onMoved(int stop) {
  static_cast<StopTrack*>(slider_)->setOffset(0);
  const int v = stopValue(stop);
  value_ = v;
  setTextIfChanged(valueLabel_, QString::number(v));
  emit valueChanged(v);
}

void StopSlider::moveTo(double value) {
  const int k = nearestStop(value);
  if (slider_->value() != k)
    slider_->setValue(k);  // the track's signal moves the rest
  else if (value_ != stopValue(k))
    onMoved(k);  // from a loaded value off the stops onto the stop beside it
}

int StopSlider::stopValue(int index) const {
  index = std::clamp(index, 0, n_);
  // min + k x (max - min) / n as a real number, truncated toward zero.
  const long long num = static_cast<long long>(min_) * n_ + static_cast<long long>(index) * (max_ - min_);
  return static_cast<int>(num / n_);
}

int StopSlider::nearestStop(double value) const {
  int best = 0;
  double bestDist = std::numeric_limits<double>::infinity();
  for (int k = 0; k <= n_; ++k) {
    const double d = std::fabs(stopValue(k) - value);
    if (d < bestDist) {
      best = k;
      bestDist = d;
    }
  }
  return best;
}

void StopSlider::setValue(double value) {
  const int k = std::isfinite(value) ? nearestStop(value) : 0;
  value_ = std::isfinite(value) ? value : stopValue(k);
  {
    const QSignalBlocker block(slider_);
    slider_->setValue(k);
  }
  // Off the stops: the thumb goes where the value lies, inside the track.
  const double at =
      std::isfinite(value) && stopValue(k) != value
          ? std::clamp((value - min_) * n_ / (max_ - min_ > 0 ? max_ - min_ : 1), 0.0, static_cast<double>(n_))
          : k;
  static_cast<StopTrack*>(slider_)->setOffset(at - k);
  setTextIfChanged(valueLabel_, QString::fromStdString(value == std::trunc(value) && std::fabs(value) < 1e15
                                                           ? std::to_string(static_cast<long long>(value))
                                                           : formatNum(value, NumForm::plain)));
}

void StopSlider::setRange(int min, int max, int divisions) {
  max = std::max(min, max);
  const int n = divisions > 0 ? divisions : std::max(1, max - min);
  if (min == min_ && max == max_ && n == n_) return;
  min_ = min;
  max_ = max;
  n_ = n;
  const QSignalBlocker block(slider_);
  slider_->setRange(0, n_);
}

void StopSlider::setValueText(const QString& text) { setTextIfChanged(valueLabel_, text); }
QString StopSlider::valueText() const { return valueLabel_->text(); }
double StopSlider::thumbPosition() const { return slider_->value() + static_cast<StopTrack*>(slider_)->offset(); }
void StopSlider::setValueLabelVisible(bool on) { valueLabel_->setVisible(on); }

void StopSlider::setName(const QString& name) {
  // The track takes the focus: it is what a screen reader lands on.
  setAccessibleNameIfChanged(slider_, name);
}

void StopSlider::setAccent(const QColor& active, const QColor& inactive) {
  slider_->setStyleSheet(QStringLiteral("QSlider::groove:horizontal{height:4px;background:%2;border-radius:2px;}"
                                        "QSlider::sub-page:horizontal{background:%1;border-radius:2px;}"
                                        "QSlider::handle:horizontal{background:%1;width:16px;height:16px;"
                                        "margin:-6px 0;border-radius:8px;}")
                             .arg(active.name(), inactive.name()));
}

}  // namespace qm
