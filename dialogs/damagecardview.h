#pragma once
// The damage card itself: what it shows, read once from the state, and the
// widget that paints it at a fixed 1090 x 800.
#include <array>
#include <vector>

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "calc/card.h"
#include "calc/cardlines.h"

namespace qm {

class Translator;

// Everything the card paints, read once from the state when the card is built.
struct CardModel {
  QColor cardColour, primary;
  QPixmap splash, weapon, setA, setB, logo, corner;
  std::array<QPixmap, 5> slotIcons;
  QString constellation, level, refinement, weaponLevel;
  std::array<QString, 3> talents;
  std::array<CardStatRow, 7> stats;
  std::array<QString, 7> statLabels;
  std::array<CardArtifactPanel, 5> panels;
  std::array<std::vector<QString>, 5> panelLabels;
  CardRank rank;
  QString rankTitle, rankNote;
  std::vector<QStringList> chips;  // the buffs that are on, each its labels
  std::array<QString, 2> enemy;
  QString noBuffs, notePrefix, note;
  std::vector<CardBlock> box;
  QString nonCrit, expectation, crit;
  QString footer1, footer2, footer3;  // footer3 empty: no web-site line
};
// The buff chips that are on, in card order, each split into its labels
// (cardChipLabels as Qt strings).
std::vector<QStringList> cardChipTexts(const CalcState& s, const Translate& tr);
CardModel makeCardModel(const CalcState& s, const QColor& cardColour, const QColor& primary, const QString& webSite,
                        const Translator& translator);

// The card itself: one painted widget of a fixed 1090 x 800.
class DamageCardView : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 1090;
  static constexpr int kHeight = 800;

  explicit DamageCardView(QWidget* parent = nullptr);
  void setModel(CardModel model);
  void setNote(const QString& note);
  const CardModel& model() const { return model_; }
  // What the card says, one line per box or row in reading order: its
  // accessible description, for screen readers.
  QStringList textLines() const;
  // The whole card at a device pixel ratio, whatever part is scrolled into view.
  QImage renderImage(qreal pixelRatio) const;
  void paintCard(QPainter& p) const;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  CardModel model_;
};

}  // namespace qm
