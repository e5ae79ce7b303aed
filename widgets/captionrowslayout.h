#pragma once
#include "widgets/listlayout.h"

class QWidget;

namespace qm {

// Rows of a caption and its control (a slider), one under the other and
// centred. Where the widest caption and a control of `controlMin` fit side by
// side, the captions take one column and the controls the next, so that the
// controls line up; in a narrower box each caption stands over its control.
class CaptionRowsLayout : public ListLayout {
 public:
  CaptionRowsLayout(int rowSpacing, int controlMin);
  void addRow(QWidget* caption, QWidget* control);
  // Whether the rows stand side by side at a width.
  bool sideBySide(int width) const;

  Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int w) const override { return place(QRect(0, 0, w, 0), false); }
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  void setGeometry(const QRect& r) override;

 private:
  int captionColumn() const;
  int place(const QRect& r, bool apply) const;  // items: caption, control, caption, control, ...
  int rowSpacing_, controlMin_;
};

}  // namespace qm
