#pragma once
// A wheel of rows 44 high with the centre row magnified 1.3 times. Dragging
// or the mouse wheel turns it; when it comes to rest on a row it says so.
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace qm {

class WheelPicker : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kRowHeight = 44;
  explicit WheelPicker(QStringList rows, QWidget* parent = nullptr);
  int current() const;
  // Turns the wheel to a row and lets it rest there (as a user would).
  void turnTo(int row);

 signals:
  void restedOn(int row);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  void setOffset(double offset);
  void rest();
  QStringList rows_;
  double offset_ = 0;  // pixels the wheel turned from row 0
  double pressOffset_ = 0;
  int pressY_ = 0;
  int lastRest_ = 0;
  QTimer restTimer_;
};

}  // namespace qm
