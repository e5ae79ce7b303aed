#pragma once
#include <vector>

#include <QWidget>

#include "calc/damagelines.h"

class QVBoxLayout;

namespace qm {

class DamageLineWidget;
class ExpansionTile;
class Translator;

// The items of one block, built once from the first view model and then
// updated in place. A view model of another shape rebuilds the widgets.
class DamageBlockWidget : public QWidget {
  Q_OBJECT
 public:
  explicit DamageBlockWidget(const Translator& tr, QWidget* parent = nullptr);
  void update(const BlockView& v, int dmgScale);
  // Opens or closes each tile as a block of this view is made.
  void resetTiles(const BlockView& v);
  // Every line view, in page order (tile heads, then bodies).
  std::vector<DamageLineWidget*> lines() const;
  std::vector<ExpansionTile*> tiles() const { return tiles_; }

 private:
  void build(const BlockView& v);
  bool sameShape(const BlockView& v) const;
  const Translator& tr_;
  QVBoxLayout* layout_;
  std::vector<QWidget*> items_;
  std::vector<ExpansionTile*> tiles_;
  std::vector<std::vector<DamageLineWidget*>> itemLines_;  // per item
  std::vector<std::size_t> shape_;                         // per item: kind and line counts
  // A closed tile's body is filled when the tile opens, from the last views
  // it was given (per item; empty when nothing waits).
  void fillBody(std::size_t item);
  std::vector<std::vector<LineView>> waiting_;
  int dmgScale_ = 10;
};

}  // namespace qm
