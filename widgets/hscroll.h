#pragma once
#include <functional>

#include <QScrollArea>

namespace qm {

// A box as wide as its parent and as tall as its content; content wider than
// the box scrolls sideways with a scroll bar under it. It only shows: it is
// a stop of the Tab order, named by `setNameSource` and ringed, only while
// its bar shows, for the arrow keys to scroll it.
class HScroll : public QScrollArea {
  Q_OBJECT
 public:
  explicit HScroll(QWidget* content, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  // Whether a scroll bar shows under content wider than the box; without
  // one the content is cut at the box's edge.
  void setBarShown(bool on);
  // What it is named, read when asked: the text it stands under follows
  // the language without a word from the refresh.
  void setNameSource(std::function<QString()> name) { name_ = std::move(name); }
  QString name() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  void settleStop();
  std::function<QString()> name_;
};

}  // namespace qm
