#pragma once
#include <array>
#include <climits>
#include <utility>

#include "widgets/listlayout.h"

namespace qm {

// Items left to right, wrapping into runs; items centred vertically in a run.
// An item wider than the whole width gets the width. With shrinking on, a run
// takes items while their minimum widths fit, and the items of a run share
// the room between their minimum and preferred widths; centred runs sit in
// the middle of the width.
class FlowLayout : public ListLayout {
 public:
  // A widget with this property set takes a run of its own when shrinking is
  // on, rather than its minimum width beside other items; it still reports
  // its minimum width, so a narrow box squeezes it.
  static constexpr const char* kWholeRun = "qmWholeRun";

  explicit FlowLayout(QWidget* parent = nullptr, int hSpacing = 0, int vSpacing = 10);
  void setShrinking(bool on) {
    shrink_ = on;
    invalidate();
  }
  void setCentredRuns(bool on) {
    centred_ = on;
    invalidate();
  }
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int w) const override;
  void invalidate() override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  void setGeometry(const QRect& r) override;

 private:
  int doLayout(const QRect& r, bool apply) const;
  int hSpace_, vSpace_;
  bool shrink_ = false;
  bool centred_ = false;
  static constexpr int kNone = INT_MIN;  // no width
  // The last heights asked for, until the items change: the layouts around
  // ask for the same few widths many times in one pass.
  mutable std::array<std::pair<int, int>, 4> known_{{{kNone, 0}, {kNone, 0}, {kNone, 0}, {kNone, 0}}};
  mutable std::size_t next_ = 0;
};

}  // namespace qm
