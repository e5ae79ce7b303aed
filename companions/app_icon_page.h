#pragma once
// The launcher icon choice: the four icons as tiles, two to a row.
#include <vector>

#include <QAbstractButton>
#include <QWidget>

namespace qm {

struct PageContext;

// One tile: the icon covering it, corners of radius 30, a faint shadow.
class IconSelector : public QAbstractButton {
  Q_OBJECT
 public:
  IconSelector(QString iconimage, QString iconname, QWidget* parent = nullptr);
  const QString& iconname() const { return iconname_; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int w) const override { return w; }
  QSize sizeHint() const override { return {200, 200}; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QString iconimage_, iconname_;
};

class AppIconPage : public QWidget {
  Q_OBJECT
 public:
  explicit AppIconPage(PageContext& home, QWidget* parent = nullptr);
  const std::vector<IconSelector*>& tiles() const { return tiles_; }

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  QWidget* grid_;
  std::vector<IconSelector*> tiles_;
};

}  // namespace qm
