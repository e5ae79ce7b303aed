/*
 * Draws overlapping or side-by-side coloured bars and slides them from their old widths to new
 * ones. The other setters go through setSegments, which keeps the widths now on screen in from_,
 * stores the new ones in target_ and starts an animation of progress_ from 0 to 1. Painting and
 * sizing both use shownWidths, which blends the two sets by progress_.
 */
#include "widgets/barstrip.h"

#include <algorithm>
#include <cmath>

#include <QEasingCurve>
#include <QPainter>

#include "widgets/colors.h"

namespace qm {

namespace {

bool gAnimate = true;
constexpr int kBarHeight = 20;

QEasingCurve easeIn() {
  // The usual ease-in: cubic Bézier (0.42, 0) (1, 1).
  QEasingCurve c(QEasingCurve::BezierSpline);
  c.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(1.0, 1.0), QPointF(1.0, 1.0));
  return c;
}

}  // namespace

void setBarAnimationsEnabled(bool on) { gAnimate = on; }
bool barAnimationsEnabled() { return gAnimate; }

BarStrip::BarStrip(Mode mode, QWidget* parent) : QWidget(parent), mode_(mode) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  anim_.setStartValue(0.0);
  anim_.setEndValue(1.0);
  anim_.setDuration(500);
  anim_.setEasingCurve(easeIn());
  // The value arrives already eased, so shownWidths can blend with it linearly.
  connect(&anim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    progress_ = v.toDouble();
    update();
  });
  connect(&anim_, &QVariantAnimation::finished, this, [this] {
    progress_ = 1.0;
    from_.clear();
    updateGeometry();  // a strip that shrank gives its width back
    update();
  });
}

std::vector<double> BarStrip::shownWidths() const {
  std::vector<double> out(target_.size());
  for (std::size_t i = 0; i < target_.size(); ++i) {
    // At progress 0.5 a bar going from 100 to 40 shows 100 - 60 * 0.5 = 70; a segment with no
    // start width grows from 0.
    const double from = i < from_.size() ? from_[i] : 0.0;
    out[i] = progress_ >= 1.0 ? target_[i].width : from + (target_[i].width - from) * progress_;
  }
  return out;
}

double BarStrip::extentOf(const std::vector<double>& w) const {
  double e = 0.0;
  for (double x : w) e = mode_ == Mode::stacked ? e + x : std::max(e, x);
  return e;
}

double BarStrip::targetExtent() const {
  std::vector<double> w;
  for (const Segment& s : target_) w.push_back(s.width);
  return extentOf(w);
}

void BarStrip::setSegments(const std::vector<Segment>& segments) {
  // Compared after drawableWidth, as target_ holds converted widths. An unchanged refresh returns
  // early and leaves a running animation alone.
  bool same = segments.size() == target_.size();
  for (std::size_t i = 0; same && i < segments.size(); ++i)
    same = segments[i].color == target_[i].color && drawableWidth(segments[i].width) == target_[i].width;
  if (same) return;

  // A change of colour alone repaints without restarting the animation.
  bool widthsSame = segments.size() == target_.size();
  for (std::size_t i = 0; widthsSame && i < segments.size(); ++i)
    widthsSame = drawableWidth(segments[i].width) == target_[i].width;

  const QSize oldHint = sizeHint();
  // Must be read before target_ changes, since it blends towards the old targets; a change in
  // mid-animation then continues from the drawn width without a jump. Segments beyond the new
  // count vanish at once.
  std::vector<double> now = shownWidths();
  now.resize(segments.size(), 0.0);
  target_ = segments;
  for (Segment& s : target_) s.width = drawableWidth(s.width);
  if (!widthsSame && gAnimate && isVisible()) {
    from_ = std::move(now);
    progress_ = 0.0;
    anim_.stop();
    anim_.start();
  } else if (!widthsSame) {
    // stop() does not emit finished, so the end state is set by hand here.
    anim_.stop();
    from_.clear();
    progress_ = 1.0;
  }
  // The layout follows the hint: during an animation it holds the wider of
  // both ends, so a shrinking strip gives its width back when it finishes.
  if (sizeHint() != oldHint) updateGeometry();
  update();
}

void BarStrip::setBar(const QColor& c, double width) { setSegments({{c, width}}); }

void BarStrip::setTriple(const TripleSwatch& colours, const DamageTriple& widths) {
  setSegments({{swatchColor(colours.c), widths.c},
               {swatchColor(colours.exp), widths.exp},
               {swatchColor(colours.nc), widths.nc}});
}

QSize BarStrip::sizeHint() const {
  const double drawn = extentOf(shownWidths());
  const double extent = progress_ >= 1.0 ? targetExtent() : std::max(drawn, std::max(extentOf(from_), targetExtent()));
  return {static_cast<int>(std::ceil(extent)), kBarHeight};
}

void BarStrip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(Qt::NoPen);
  const std::vector<double> w = shownWidths();
  double x = 0.0;
  // In overlay mode later segments cover earlier ones, so the order of target_ decides what stays
  // visible.
  for (std::size_t i = 0; i < target_.size(); ++i) {
    if (w[i] <= 0) continue;
    p.setBrush(target_[i].color);
    p.drawRect(QRectF(mode_ == Mode::stacked ? x : 0.0, 0.0, w[i], kBarHeight));
    if (mode_ == Mode::stacked) x += w[i];
  }
}

}  // namespace qm
