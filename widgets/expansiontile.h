#pragma once
#include <functional>

#include <QPoint>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace qm {

// A collapsible tile without inner padding: a header (one or more widgets, one
// above the other) with an arrow, and a body shown while the tile is open. A
// tap on the header that selects no text toggles it.
class ExpansionTile : public QWidget {
  Q_OBJECT
 public:
  explicit ExpansionTile(bool expanded = false, QWidget* parent = nullptr);
  void addHeaderWidget(QWidget* w);
  void addBodyWidget(QWidget* w);
  QVBoxLayout* headerLayout() const { return header_; }
  QVBoxLayout* bodyLayout() const { return bodyLayout_; }
  QLabel* arrow() const { return arrow_; }
  bool isExpanded() const { return expanded_; }
  void setExpanded(bool open);
  void toggle() { setExpanded(!expanded_); }
  // Builds the body when it is first needed: `make` runs once, just before
  // the body first opens, or at ensureBody().
  void setBodyMaker(std::function<void()> make);
  void ensureBody();

 signals:
  void expandedChanged(bool open);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void watch(QWidget* w);
  QWidget* headerBox_;
  QVBoxLayout* header_;
  QLabel* arrow_;
  QWidget* body_;
  QVBoxLayout* bodyLayout_;
  bool expanded_;
  std::function<void()> makeBody_;
  QPoint pressPos_;
  bool pressed_ = false;
};

}  // namespace qm
