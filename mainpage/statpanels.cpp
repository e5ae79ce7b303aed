/*
 * Builds the four stat cards from their block tables and puts them and the two enemy cards into
 * their slots. The card's constructor makes one StatBlockWidget and one BlockView per block, kept
 * at the same index in two vectors. refresh() evaluates each block into its BlockView and hands
 * that to the widget, so no widgets are made after construction. A block with an extraRow also
 * gets a gradient bar, which refresh() shows or hides by calling extraRow with the state.
 */
#include "mainpage/statpanels.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

#include "app/pagecontext.h"
#include "calc/tables.h"
#include "mainpage/enemypanel.h"
#include "mainpage/frame.h"
#include "widgets/colors.h"
#include "widgets/panelcard.h"
#include "widgets/statblockwidget.h"
#include "widgets/translator.h"

namespace qm {

namespace {

// Half white, half blue 300, on a slant: the crit rate a character loses.
class GradientBar : public QWidget {
 public:
  // 200 wide where there is room; a narrow column shortens it.
  explicit GradientBar(QWidget* parent = nullptr) : QWidget(parent) {
    setFixedHeight(20);
    setMinimumWidth(40);
    setMaximumWidth(200);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override { return {200, 20}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // From alignment (0.5, 0.5) to (0.6, 0.8) of the box.
    const auto at = [this](double ax, double ay) { return QPointF((ax + 1) / 2 * width(), (ay + 1) / 2 * height()); };
    // With the pad spread a gradient has by default, the area before the first point is white and
    // the area past the second is blue. In a 200 by 20 bar the points are (150, 15) and (160, 18).
    QLinearGradient g(at(0.5, 0.5), at(0.6, 0.8));
    const QColor blue = swatchColor(panels::Swatch{"blue", 300});
    g.setColorAt(0.0, Qt::white);
    g.setColorAt(0.5, Qt::white);
    g.setColorAt(0.5, blue);
    g.setColorAt(1.0, blue);
    p.fillRect(rect(), g);
  }
};

}  // namespace

StatPanelCard::StatPanelCard(PageContext& page, const panels::PanelDef& def, Layout layout, QWidget* parent)
    : PanelCard(page.translator, def.title, parent), page_(page), def_(def) {
  // The size is passed along, so the title need not end in a null.
  setObjectName(QString::fromUtf8(def.title.data(), static_cast<qsizetype>(def.title.size())));
  page.refresher.addPanel(this, this);
  QVBoxLayout* column = body();
  QWidget* inset = nullptr;
  if (layout != Layout::paddedBlocks) {
    inset = new QWidget(this);
    column = new QVBoxLayout(inset);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(0);
    addWidget(inset);
  }
  for (const panels::BlockDef& b : def.blocks) {
    // Inside the inset the column's own margins of 10 stand in for the block padding; both
    // together would make 20.
    auto* w = new StatBlockWidget(b, page.translator, this, inset ? 0 : 10);
    w->setObjectName(QString::fromUtf8(b.id.data(), static_cast<qsizetype>(b.id.size())));
    column->addWidget(w);
    // blocks_ is empty only for the first block, so this test has to come before the push_back.
    // Inserting at the index of the inset puts the header directly above it.
    if (layout == Layout::insetUnderFirstHeader && blocks_.empty())
      body()->insertWidget(body()->indexOf(inset), w->headerLabel());  // the block still updates it
    blocks_.push_back(w);
    models_.emplace_back();
    if (b.extraRow) {
      gradient_ = new QWidget(this);
      auto* row = new QHBoxLayout(gradient_);
      row->setContentsMargins(10, 0, 10, 10);
      row->addWidget(new GradientBar(gradient_), 0, Qt::AlignCenter);
      gradient_->setVisible(false);
      column->addWidget(gradient_);
      gradientBlock_ = &b;
    }
    // The Basic card keeps a gap under its ATK block.
    if (b.id == "atk") column->addSpacing(10);
  }
}

void StatPanelCard::refresh(const CalcState& s) {
  retranslate();
  const Translate tr = page_.translator.translate();
  for (std::size_t i = 0; i < blocks_.size(); ++i) {
    panels::BlockView& m = models_[i];
    panels::evaluate(blocks_[i]->def(), s, tr, m);
    // Rows without a single entry or segment take no room on the card.
    const bool present = m.rowsVisible;
    // The flag is narrowed only for the update() call: with no visible legend entry or segment the
    // widget gets false, and the model gets its evaluated value back afterwards.
    m.rowsVisible = present && (std::any_of(m.legend.begin(), m.legend.end(), [](auto& e) { return e.visible; }) ||
                                std::any_of(m.segments.begin(), m.segments.end(), [](auto& g) { return g.visible; }));
    blocks_[i]->update(m, page_.model.statScale);
    m.rowsVisible = present;
  }
  if (gradient_) {
    const bool on = gradientBlock_->extraRow(s);
    // isHidden() tells the row's own flag even while the card is not on screen, where isVisible()
    // would be false; setVisible() runs only when the flag has to change.
    if (gradient_->isHidden() == on) gradient_->setVisible(on);
  }
}

StatBlockWidget* StatPanelCard::block(std::string_view id) const {
  for (StatBlockWidget* w : blocks_)
    if (w->def().id == id) return w;
  return nullptr;
}

StatPanelCard* makeBasicPanel(PageContext& page) {
  auto* card = new StatPanelCard(page, panels::basicPanel());
  page.model.basicPanelKey.widget = card;
  return card;
}

StatPanelCard* makeCritPanel(PageContext& page) { return new StatPanelCard(page, panels::critPanel()); }

StatPanelCard* makeDamageBonusPanel(PageContext& page) {
  return new StatPanelCard(page, panels::damageBonusPanel(), StatPanelCard::Layout::insetColumn);
}

StatPanelCard* makeReactionPanel(PageContext& page) {
  return new StatPanelCard(page, panels::reactionPanel(), StatPanelCard::Layout::insetUnderFirstHeader);
}

void installStatCards(PageFrame& frame, PageContext& page) {
  using Slot = PageFrame::Slot;
  frame.setSlotWidget(Slot::basicPanel, makeBasicPanel(page));
  frame.setSlotWidget(Slot::critPanel, makeCritPanel(page));
  frame.setSlotWidget(Slot::damagePlusPanel, makeDamageBonusPanel(page));
  frame.setSlotWidget(Slot::reactionPanel, makeReactionPanel(page));
  frame.setSlotWidget(Slot::enemyResistancePanel, new EnemyResistanceCard(page));
  frame.setSlotWidget(Slot::enemyDefencePanel, new EnemyDefenceCard(page));
}

}  // namespace qm
