#pragma once
#include <vector>

#include "widgets/listlayout.h"

namespace qm {

// Items in cells of one width (the widest item's), as many to a line as fit,
// the lines as even as they can be: six items make one line, or 3 + 3, or
// 2 + 2 + 2, never 5 + 1. The cells line up in columns from line to line.
class EvenGridLayout : public ListLayout {
 public:
  EvenGridLayout(QWidget* parent, int hSpacing, int vSpacing);
  // Items in one line at a width.
  int columnsAt(int width) const;
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int w) const override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  void setGeometry(const QRect& r) override;

 private:
  std::vector<QLayoutItem*> shown() const;
  QSize cell() const;
  int doLayout(const QRect& r, bool apply) const;
  int hSpace_, vSpace_;
};

}  // namespace qm
