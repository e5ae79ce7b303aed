#pragma once
#include <vector>

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

#include "calc/damagelines.h"

namespace qm {

// Whether bars animate (tests and benchmarks turn it off to read final widths).
void setBarAnimationsEnabled(bool on);
bool barAnimationsEnabled();

// Painted bars from one top-left corner (a damage triple: critical at the
// back) or side by side (a stacked stat bar); 20 high. One animation per
// strip eases every width change in over 500 ms.

class BarStrip : public QWidget {
  Q_OBJECT
 public:
  enum class Mode { overlay, stacked };
  struct Segment {
    QColor color;
    double width = 0.0;  // logical pixels; drawableWidth() applied on set
  };
  explicit BarStrip(Mode mode, QWidget* parent = nullptr);
  // Sets the target widths; the strip animates from what it shows now. The
  // number of segments may change; missing ones start from 0.
  void setSegments(const std::vector<Segment>& segments);
  // One bar, or the three of a damage triple (drawn critical first, then
  // expectation, then non-critical in front).
  void setBar(const QColor& c, double width);
  void setTriple(const TripleSwatch& colours, const DamageTriple& widths);
  const std::vector<Segment>& targets() const { return target_; }
  // What is drawn at this moment.
  std::vector<double> shownWidths() const;
  double targetExtent() const;  // total width (stacked) or the widest bar (overlay)
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  double extentOf(const std::vector<double>& w) const;
  Mode mode_;
  std::vector<Segment> target_;
  std::vector<double> from_;
  double progress_ = 1.0;
  QVariantAnimation anim_;
};

}  // namespace qm
