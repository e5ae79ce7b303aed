#pragma once
#include <vector>

#include <QString>
#include <QWidget>

#include "calc/statpanels.h"

class QLabel;

namespace qm {

class BarStrip;
class FlowLayout;
class StatLegendEntry;
class Translator;

// One stat block of the stat panels (calc/statpanels.h): the header (15 px,
// selectable, centred), then the legend entries, wrapping onto further lines
// where the column is narrow, over the stacked bar row (which scrolls sideways
// when it is longer than the column), and the 20-high gap where the block
// asks for it. The rows stand in
// `rowsPadding` (10 all round on the Basic and Crit cards; none where the card
// insets all its blocks at once).
class StatBlockWidget : public QWidget {
  Q_OBJECT
 public:
  StatBlockWidget(const panels::BlockDef& def, const Translator& tr, QWidget* parent = nullptr, int rowsPadding = 10);
  // Evaluates the block and updates every entry and segment in place.
  void refresh(const CalcState& s, int statScale);
  void update(const panels::BlockView& v, int statScale);
  const panels::BlockDef& def() const { return def_; }
  QString headerText() const;
  QLabel* headerLabel() const { return header_; }
  // Per entry of the view model; null for an entry not shown yet (most never
  // show for a given character, so an entry is made when it first shows).
  const std::vector<StatLegendEntry*>& legends() const { return legends_; }
  // Null until the rows first show.
  BarStrip* bar() const { return bar_; }

 private:
  // The legend entries and the bar, made when the rows first show.
  void buildRows();
  const panels::BlockDef& def_;
  const Translator& tr_;
  const int rowsPadding_;
  panels::BlockView model_;
  QLabel* header_;
  QWidget* rows_ = nullptr;
  QWidget* gap_;
  FlowLayout* legendRow_ = nullptr;
  std::vector<StatLegendEntry*> legends_;
  BarStrip* bar_ = nullptr;
};

}  // namespace qm
