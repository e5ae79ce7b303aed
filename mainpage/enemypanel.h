#pragma once
// The enemy cards of column 3 ("EnemyResistance Panel" with the enemy type and
// the resistances after reductions, "EnemyDefence Panel" with the enemy level
// and the user's DEF reduction) and the row of the "Aggravate On" and
// "Spread On" chips at the head of the options' "Character" tile.
#include <array>

#include <QStringList>

#include "app/panel.h"
#include "mainpage/optionsview.h"
#include "widgets/chip.h"
#include "widgets/panelcard.h"
#include "widgets/stopslider.h"

class QComboBox;

namespace qm {

struct PageContext;

// Eight columns, element name over resistance, spaced evenly; where they do
// not fit the width they break into two rows of four (or four of two), so no
// text is cut or shrunk.
class ResistanceRow : public QWidget {
  Q_OBJECT
 public:
  explicit ResistanceRow(QWidget* parent = nullptr);
  void setColumns(const QStringList& names, const std::array<QColor, 8>& colors, const QStringList& values);
  const QStringList& names() const { return names_; }
  const QStringList& values() const { return values_; }
  const std::array<QColor, 8>& colors() const { return colors_; }
  // Columns in each line at a width: 8, 4, 2 or 1.
  int columnsPerLine(int width) const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  double lineWidth(int first, int count) const;
  double columnWidth(int i) const;
  double lineHeight() const;
  QFont nameFont_, valueFont_;
  QStringList names_, values_;
  std::array<QColor, 8> colors_{};
  // Each column's width, measured once for its texts: the layouts ask for
  // the row's height at many widths, and each answer tries up to four splits.
  mutable std::array<double, 8> widths_{};
  mutable bool measured_ = false;
};

class EnemyResistanceCard : public PanelCard, public Panel {
  Q_OBJECT
 public:
  explicit EnemyResistanceCard(PageContext& page, QWidget* parent = nullptr);
  void refresh(const CalcState& s) override;
  QComboBox* enemyType() const { return type_; }
  QLabel* typeLabel() const { return typeLabel_; }
  ResistanceRow* resistances() const { return row_; }

 private:
  PageContext& page_;
  QLabel* typeLabel_;
  QComboBox* type_;
  ResistanceRow* row_;
};

class EnemyDefenceCard : public PanelCard, public Panel {
  Q_OBJECT
 public:
  explicit EnemyDefenceCard(PageContext& page, QWidget* parent = nullptr);
  void refresh(const CalcState& s) override;
  QLabel* levelCaption() const { return levelCaption_; }
  QLabel* defenceCaption() const { return defCaption_; }
  StopSlider* levelSlider() const { return level_; }
  StopSlider* defenceSlider() const { return def_; }

 private:
  PageContext& page_;
  QLabel* levelCaption_;
  QLabel* defCaption_;
  StopSlider* level_;
  StopSlider* def_;
  QColor accent_;
};

// "Aggravate On" for Electro characters, "Spread On" for Dendro ones, both
// for the custom character, in a wrapping row that hides when neither shows.
// The "Options Panel" card puts it at the head of its "Character" tile.
class ReactionChips : public OptionSectionView {
  Q_OBJECT
 public:
  explicit ReactionChips(PageContext& page, QWidget* parent = nullptr);
  Chip* aggravate() const { return controls()[0].chip; }
  Chip* spread() const { return controls()[1].chip; }
};

}  // namespace qm
