#pragma once
#include <vector>

#include <QLayout>

namespace qm {

// A layout that owns its items in a list; subclasses only place them.
class ListLayout : public QLayout {
 public:
  explicit ListLayout(QWidget* parent = nullptr);
  ~ListLayout() override;
  void addItem(QLayoutItem* item) override { items_.push_back(item); }
  // Puts a widget at `index` of the list (at its end when out of range).
  void insertWidget(int index, QWidget* w);
  int count() const override { return static_cast<int>(items_.size()); }
  QLayoutItem* itemAt(int i) const override;
  QLayoutItem* takeAt(int i) override;

 protected:
  std::vector<QLayoutItem*> items_;
};

}  // namespace qm
