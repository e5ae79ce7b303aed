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
  int count() const override { return static_cast<int>(items_.size()); }
  QLayoutItem* itemAt(int i) const override;
  QLayoutItem* takeAt(int i) override;

 protected:
  std::vector<QLayoutItem*> items_;
};

}  // namespace qm
