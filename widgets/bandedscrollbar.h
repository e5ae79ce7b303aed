#pragma once
// A scroll bar drawn in bands (see bandedpaint.h): the style fills the
// whole groove of a tall bar with a gradient.
#include <QScrollBar>
#include <QStyle>

namespace qm {

class BandedScrollBar : public QScrollBar {
 public:
  explicit BandedScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  QStyle::SubControl controlAt(const QPoint& pos) const;
  // The hover and press state the base class keeps to itself.
  QStyle::SubControl hovered_ = QStyle::SC_None;
  QStyle::SubControl pressed_ = QStyle::SC_None;
  bool outsidePressed_ = false;
};

}  // namespace qm
