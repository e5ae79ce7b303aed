#pragma once
// The result bars of the page and the views that draw damage lines and stat
// breakdowns from their view models (calc/damagelines.h, calc/viewmodel.h).
//
//   BarStrip          painted bars from one top-left corner (a damage triple: critical at
//                     the back) or side by side (a stacked stat bar); 20 high; one
//                     QVariantAnimation per widget animates every width change, 500 ms ease-in
//   DamageLineWidget  one damage line: title, values row ("Non-Crit:" ...), triple bar; or a
//                     single-value line (title and one bar); or a value row (text and a bar)
//   DamageBlockWidget the items of one block: expansion tiles, loose lines, gaps
//   DamagePanelCard   a panel card that shows the blocks of the selected character
//   StatLegendEntry   buildStatRow: 10 x 10 colour square beside the label over the value
//   StatBlockWidget   header, legend row and stacked bar row of one stat breakdown
//   AnalysisRowWidget one what-if row: stat + step, gain; the second pair in the on-error colour
#include <vector>

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

#include "calc/damagelines.h"
#include "calc/statpanels.h"
#include "calc/whatif.h"
#include "widgets/expansiontile.h"
#include "widgets/flowlayout.h"
#include "widgets/panelcard.h"

class QLabel;
class QHBoxLayout;
class QVBoxLayout;

namespace qm {

// Whether bars animate (tests and benchmarks turn it off to read final widths).
void setBarAnimationsEnabled(bool on);
bool barAnimationsEnabled();

class BarStrip : public QWidget {
  Q_OBJECT
 public:
  enum class Mode { overlay, stacked };
  struct Segment {
    QColor color;
    double width = 0.0;  // logical pixels; drawableWidth() applied on set
  };
  explicit BarStrip(Mode mode, QWidget* parent = nullptr);
  // Sets the target widths; the strip animates from what it shows now. The
  // number of segments may change; missing ones start from 0.
  void setSegments(const std::vector<Segment>& segments);
  // One bar, or the three of a damage triple (drawn critical first, then
  // expectation, then non-critical in front).
  void setBar(const QColor& c, double width);
  void setTriple(const TripleSwatch& colours, const DamageTriple& widths);
  const std::vector<Segment>& targets() const { return target_; }
  // What is drawn at this moment.
  std::vector<double> shownWidths() const;
  double targetExtent() const;  // total width (stacked) or the widest bar (overlay)
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  double extentOf(const std::vector<double>& w) const;
  Mode mode_;
  std::vector<Segment> target_;
  std::vector<double> from_;
  double progress_ = 1.0;
  QVariantAnimation anim_;
};

// One damage line from its view model.
class DamageLineWidget : public QWidget {
  Q_OBJECT
 public:
  explicit DamageLineWidget(LineKind kind, QWidget* parent = nullptr);
  // Updates texts, colours and bars in place; `dmgScale` sets the bar lengths.
  // `noGap` drops the gap after the line (the lines of a tile's title).
  void update(const LineView& v, int dmgScale, bool noGap = false);
  LineKind kind() const { return kind_; }
  QString titleText() const;
  // "Non-Crit:", value, "Expectation:", value, "Crit:", value (empty for single lines).
  QStringList valuesRowTexts() const;
  BarStrip* bars() const { return bars_; }

 private:
  LineKind kind_;
  QLabel* title_;
  QLabel* labels_[3] = {};
  QLabel* values_[3] = {};
  BarStrip* bars_;
  QVBoxLayout* layout_;
  int gap_ = -1;
};

// The items of one block, built once from the first view model and then
// updated in place. A view model of another shape rebuilds the widgets.
class DamageBlockWidget : public QWidget {
  Q_OBJECT
 public:
  explicit DamageBlockWidget(QWidget* parent = nullptr);
  void update(const BlockView& v, int dmgScale);
  // Every line view, in page order (tile heads, then bodies).
  std::vector<DamageLineWidget*> lines() const;
  std::vector<ExpansionTile*> tiles() const { return tiles_; }

 private:
  void build(const BlockView& v);
  bool sameShape(const BlockView& v) const;
  QVBoxLayout* layout_;
  std::vector<QWidget*> items_;
  std::vector<ExpansionTile*> tiles_;
  std::vector<std::vector<DamageLineWidget*>> itemLines_;  // per item
  std::vector<std::size_t> shape_;                       // per item: kind and line counts
};

// A panel card that shows the blocks of the selected character. Blocks are
// built when the selection changes and updated in place otherwise; the card
// hides while the panel's condition fails.
class DamagePanelCard : public PanelCard {
  Q_OBJECT
 public:
  explicit DamagePanelCard(const PanelDesc& desc, QWidget* parent = nullptr);
  void update(const CalcState& s, int dmgScale);
  const std::vector<DamageBlockWidget*>& blockViews() const { return views_; }

 private:
  const PanelDesc& desc_;
  std::vector<const BlockDesc*> shown_;
  std::vector<const BlockDesc*> scratch_;  // this refresh's blocks, before they are compared
  std::vector<BlockView> models_;
  std::vector<DamageBlockWidget*> views_;
};

// buildStatRow: a 10 x 10 colour square, then the label over the value, 11 px
// (the smallest text of the page).
class StatLegendEntry : public QWidget {
  Q_OBJECT
 public:
  explicit StatLegendEntry(QWidget* parent = nullptr);
  void update(const QColor& c, const QString& label, const QString& value);
  QString label() const;
  QString value() const;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QColor color_;
  QLabel* label_;
  QLabel* value_;
};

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
  explicit StatBlockWidget(const panels::BlockDef& def, QWidget* parent = nullptr,
                           int rowsPadding = 10);
  // Evaluates the block and updates every entry and segment in place.
  void refresh(const CalcState& s, int statScale);
  void update(const panels::BlockView& v, int statScale);
  const panels::BlockDef& def() const { return def_; }
  QString headerText() const;
  QLabel* headerLabel() const { return header_; }
  const std::vector<StatLegendEntry*>& legends() const { return legends_; }
  BarStrip* bar() const { return bar_; }

 private:
  const panels::BlockDef& def_;
  panels::BlockView model_;
  QLabel* header_;
  QWidget* rows_;
  QWidget* gap_;
  FlowLayout* legendRow_;
  std::vector<StatLegendEntry*> legends_;
  BarStrip* bar_;
};

// One what-if row (calc/whatif.h) in plain, not selectable, 15 px text:
// tr(stat) + step, a 10-wide gap, tr("DMG") + "+" + gain + "%"; for rows with
// a second pair, a 10-wide gap and that pair in the second colour.
class AnalysisRowWidget : public QWidget {
  Q_OBJECT
 public:
  explicit AnalysisRowWidget(QWidget* parent = nullptr);
  // `secondColour`: the theme's on-error colour.
  void update(const AnalysisRow& row, const QColor& secondColour);
  // The shown texts: stat, gain, and the second pair's when it is shown.
  QStringList texts() const;
  QColor secondColour() const;

 private:
  QLabel* stat_[2];
  QLabel* gain_[2];
  QWidget* second_;
};

}  // namespace qm
