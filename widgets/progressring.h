#pragma once
#include <QColor>
#include <QWidget>

class QTimer;

namespace qm {

// A turning progress ring, 40 x 40; it turns only while shown.
class ProgressRing : public QWidget {
  Q_OBJECT
 public:
  explicit ProgressRing(const QColor& color, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {40, 40}; }
  void setColor(const QColor& color);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  QColor color_;
  QTimer* timer_;
  int angle_ = 0;
};

}  // namespace qm
