#pragma once
#include <QScrollArea>

namespace qm {

// A box as wide as its parent and as tall as its content; content wider than
// the box scrolls sideways with a scroll bar under it.
class HScroll : public QScrollArea {
  Q_OBJECT
 public:
  explicit HScroll(QWidget* content, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
};

}  // namespace qm
