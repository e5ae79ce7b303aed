/*
 * Turns the view model of one block into a column of widgets and keeps that column current. An
 * update first compares a shape number per item with the stored ones; a mismatch remakes the whole
 * column, and after that texts, colours and visibility are written in place. The vectors kept per
 * item share one index, the item's position in the view, so they are filled together. Views for a
 * closed tile's body are parked and written when the tile opens.
 */
#include "widgets/damageblockwidget.h"

#include <variant>

#include <QVBoxLayout>

#include "widgets/damagelinewidget.h"
#include "widgets/expansiontile.h"
#include "widgets/texts.h"

namespace qm {

namespace {

// What a line's widget is made for: its kind and the line it amplifies.
std::size_t madeFor(const LineView& l) { return static_cast<std::size_t>(l.kind) | std::size_t{l.baseBack} << 8; }

// A number per item that changes whenever the widgets it needs change.
std::size_t shapeOf(const ItemView& item) {
  // Starts from the variant's index, which is all a gap contributes: its height and visibility are
  // set in place by update() and need no new widget.
  std::size_t h = item.index();
  auto mix = [&h](std::size_t x) { h = h * 1000003u ^ (x + 0x9e37u); };
  if (const auto* tile = std::get_if<TileView>(&item)) {
    // The counts go in before the lines, so a line that moves from head to body changes the
    // number: 2 and 1 lines mix differently from 1 and 2.
    mix(tile->head.size());
    for (const LineView& l : tile->head) mix(madeFor(l));
    mix(tile->body.size());
    for (const LineView& l : tile->body) mix(madeFor(l));
    // This is the state the view asks for, not the one the user left the tile in, so a tap never
    // causes a rebuild.
    mix(tile->expanded);
    mix(static_cast<std::size_t>(tile->bodyTop));
  } else if (const auto* line = std::get_if<LineView>(&item)) {
    mix(madeFor(*line));
  }
  return h;
}

// Calls f(view) for each line view of the item, in page order.
template <typename F>
void forEachLine(const ItemView& item, F f) {
  if (const auto* tile = std::get_if<TileView>(&item)) {
    for (const LineView& l : tile->head) f(l);
    for (const LineView& l : tile->body) f(l);
  } else if (const auto* line = std::get_if<LineView>(&item)) {
    f(*line);
  }
}

}  // namespace

DamageBlockWidget::DamageBlockWidget(const Translator& tr, QWidget* parent) : QWidget(parent), tr_(tr) {
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
}

bool DamageBlockWidget::sameShape(const BlockView& v) const {
  if (v.items.size() != shape_.size()) return false;
  for (std::size_t i = 0; i < shape_.size(); ++i)
    if (shapeOf(v.items[i]) != shape_[i]) return false;
  return true;
}

void DamageBlockWidget::build(const BlockView& v) {
  // Deleting an item's widget also deletes the lines inside it, and Qt takes it out of the layout.
  for (QWidget* w : items_) delete w;
  items_.clear();
  tiles_.clear();
  itemLines_.clear();
  shape_.clear();
  waiting_.assign(v.items.size(), {});
  for (const ItemView& item : v.items) {
    shape_.push_back(shapeOf(item));
    std::vector<DamageLineWidget*> lines;
    QWidget* w = nullptr;
    if (const auto* tile = std::get_if<TileView>(&item)) {
      auto* t = new ExpansionTile(tile->expanded, this);
      if (tile->bodyTop > 0) t->bodyLayout()->addSpacing(tile->bodyTop);
      for (const LineView& l : tile->head) {
        auto* lw = new DamageLineWidget(l.kind, tr_);
        lw->build();  // the tile watches the head's labels for taps as it takes them
        t->addHeaderWidget(lw);
        lines.push_back(lw);
      }
      // Read before this item is pushed, so it equals the item's position and also fits itemLines_
      // and waiting_.
      const std::size_t index = items_.size();
      connect(t, &ExpansionTile::expandedChanged, this, [this, index](bool open) {
        if (open) fillBody(index);
      });
      // Body lines are left without labels and bars here; showLine() makes those once a visible
      // view is written to them.
      for (const LineView& l : tile->body) {
        auto* lw = new DamageLineWidget(l.kind, tr_);
        t->addBodyWidget(lw);
        lines.push_back(lw);
      }
      tiles_.push_back(t);
      w = t;
    } else if (const auto* line = std::get_if<LineView>(&item)) {
      auto* lw = new DamageLineWidget(line->kind, tr_, this);
      lines.push_back(lw);
      w = lw;
    } else {
      w = new QWidget(this);
      w->setFixedHeight(std::get<GapView>(item).height);
    }
    layout_->addWidget(w);
    items_.push_back(w);
    itemLines_.push_back(std::move(lines));
  }
  const std::vector<DamageLineWidget*> all = this->lines();
  std::size_t k = 0;
  for (const ItemView& item : v.items)
    forEachLine(item, [&](const LineView& l) {
      if (l.baseBack > 0) all[k]->setBase(all[k - l.baseBack]);
      ++k;
    });
}

namespace {
// Builds before showing, so that the children appear with the line. A hidden line returns early
// and keeps whatever it last held.
void showLine(DamageLineWidget* w, const LineView& l, bool inHead, int dmgScale) {
  if (l.visible) w->build();
  setShown(w, l.visible);
  if (!l.visible) return;
  w->update(l, dmgScale, inHead);  // head lines sit 10 apart by the tile's spacing
}
}  // namespace

void DamageBlockWidget::fillBody(std::size_t item) {
  std::vector<LineView>& body = waiting_[item];
  if (body.empty()) return;
  const auto& lines = itemLines_[item];
  const std::size_t head = lines.size() - body.size();
  for (std::size_t k = 0; k < body.size(); ++k) showLine(lines[head + k], body[k], false, dmgScale_);
  body.clear();
}

void DamageBlockWidget::update(const BlockView& v, int dmgScale) {
  if (!sameShape(v)) build(v);
  // Kept for fillBody(), which runs later from a signal that carries no scale.
  dmgScale_ = dmgScale;
  for (std::size_t i = 0; i < v.items.size(); ++i) {
    const ItemView& item = v.items[i];
    const auto& lines = itemLines_[i];
    if (const auto* tile = std::get_if<TileView>(&item)) {
      setShown(items_[i], tile->visible);
      if (!tile->visible) continue;
      std::size_t k = 0;
      for (const LineView& l : tile->head) showLine(lines[k++], l, true, dmgScale);
      // Asks the tile itself, since the user may have toggled it since it was built.
      if (static_cast<ExpansionTile*>(items_[i])->isExpanded()) {
        waiting_[i].clear();
        for (const LineView& l : tile->body) showLine(lines[k++], l, false, dmgScale);
      } else {
        waiting_[i] = tile->body;  // a closed body waits for the tile to open
      }
    } else if (const auto* line = std::get_if<LineView>(&item)) {
      showLine(lines[0], *line, false, dmgScale);
    } else {
      const auto& gap = std::get<GapView>(item);
      setShown(items_[i], gap.visible);
      if (items_[i]->height() != gap.height) items_[i]->setFixedHeight(gap.height);
    }
  }
}

// Needs the same shape, as tiles_ is matched to the view by counting tiles alone, with lines and
// gaps skipped.
void DamageBlockWidget::resetTiles(const BlockView& v) {
  if (!sameShape(v)) return;  // update() makes the block anew
  std::size_t t = 0;
  for (const ItemView& item : v.items)
    if (const auto* tile = std::get_if<TileView>(&item)) tiles_[t++]->setExpanded(tile->expanded);
}

// The order must match forEachLine(), because build() walks both in step.
std::vector<DamageLineWidget*> DamageBlockWidget::lines() const {
  std::vector<DamageLineWidget*> out;
  for (const auto& l : itemLines_) out.insert(out.end(), l.begin(), l.end());
  return out;
}

}  // namespace qm
