#pragma once
// The four stat cards of column 3: "Basic Panel", "Crit Panel", "Damageplus
// Panel" and "Reaction Panel". Each card is built once from its block table
// (calc/statpanels.h) and updated in place on every refresh.
#include <string_view>
#include <vector>

#include "app/panel.h"
#include "calc/statpanels.h"
#include "widgets/panelcard.h"

namespace qm {

struct PageContext;
class PageFrame;
class StatBlockWidget;

class StatPanelCard : public PanelCard, public Panel {
  Q_OBJECT
 public:
  // How a card sets out its blocks: each breakdown padded by 10 (Basic,
  // Crit); all blocks in one column inset by 10 (Damageplus); or that column
  // under the first block's header (Reaction: the Mastery header stands above).
  enum class Layout { paddedBlocks, insetColumn, insetUnderFirstHeader };
  StatPanelCard(PageContext& page, const panels::PanelDef& def, Layout layout = Layout::paddedBlocks,
                QWidget* parent = nullptr);
  void refresh(const CalcState& s) override;

  const std::vector<StatBlockWidget*>& blocks() const { return blocks_; }
  // The widget of the block with this id; nullptr when the card has none.
  StatBlockWidget* block(std::string_view id) const;
  // The crit card's half-white, half-blue row for a character whose crit
  // rate starts below zero; nullptr on the other cards.
  QWidget* gradientRow() const { return gradient_; }

 private:
  PageContext& page_;
  const panels::PanelDef& def_;
  std::vector<StatBlockWidget*> blocks_;
  std::vector<panels::BlockView> models_;
  QWidget* gradient_ = nullptr;
  const panels::BlockDef* gradientBlock_ = nullptr;
};

// The cards in column order; the Basic card carries `basicPanelKey`.
StatPanelCard* makeBasicPanel(PageContext& page);
StatPanelCard* makeCritPanel(PageContext& page);
StatPanelCard* makeDamageBonusPanel(PageContext& page);
StatPanelCard* makeReactionPanel(PageContext& page);

// Puts the four stat cards and the two enemy cards into their slots of
// column 3. Every card registers itself for the page's refreshes.
void installStatCards(PageFrame& frame, PageContext& page);

}  // namespace qm
