#pragma once
// Column 2 of the main page: the weapon card with level and refinement, the two
// 2-piece set cards, and one row per artifact piece (slot icon, main stat,
// rarity, level and the sub-stat card). The cards open the pickers and the
// sub-stat editors; the dialogs write the state themselves.
#include <array>

#include <QStringList>
#include <QWidget>

#include "app/panel.h"
#include "mainpage/charactercolumn.h"

class QComboBox;
class QLabel;

namespace qm {

struct PageContext;
class PictureCard;
class TapArea;

class EquipmentColumn : public QWidget, public qm::Panel {
  Q_OBJECT
 public:
  explicit EquipmentColumn(PageContext& page, QWidget* parent = nullptr);
  void refresh(const CalcState& state) override;

  struct PieceRow {
    const ArtifactPiece* piece = nullptr;
    PictureCard* icon = nullptr;
    QLabel* slotLabel = nullptr;
    QLabel* fixedMain = nullptr;    // Flower and Plume
    QComboBox* mainStat = nullptr;  // Sands, Goblet and Circlet
    LevelRow star;
    LevelRow level;
    TapArea* subStatCard = nullptr;
    QLabel* emptyLine = nullptr;
    // In the card's order; a line is made when first needed (null until then).
    std::array<QLabel*, kSubStatCount> lines{};
    QStringList told;  // what the card's description tells, line by line
  };

  PictureCard* weaponCard() const { return weaponCard_; }
  const LevelRow& weaponRow(int i) const { return weaponRows_[static_cast<std::size_t>(i)]; }
  PictureCard* setCard(int slot) const { return setCards_[static_cast<std::size_t>(slot)]; }
  const PieceRow& pieceRow(int piece) const { return pieces_[static_cast<std::size_t>(piece - 1)]; }
  QLabel* hiddenLabel() const { return hiddenLabel_; }

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void fitPictures();
  QWidget* makeWeaponCard();
  QWidget* makeArtifactCard();
  QWidget* makePieceRow(PieceRow& r, const ArtifactPiece& piece);
  void refreshPiece(PieceRow& r, const CalcState& s, const QColor& active, const QColor& inactive);
  // What follows the language alone: the slot labels and the names.
  void rename();
  // A card that opens a picker shows `shown`; to assistive technology it is
  // named by what it opens (`opens`, a key), then by that: again when the
  // words changed, `again` when the language did.
  void nameOpener(PictureCard* card, const QString& shown, const char* opens, bool again);
  void nameOpeners(const CalcState& s, bool again);

  PageContext& page_;
  PictureCard* weaponCard_ = nullptr;
  std::array<LevelRow, 2> weaponRows_;
  CaptionRowsLayout* weaponRowsLayout_ = nullptr;
  std::array<PictureCard*, 2> setCards_{};
  std::array<QLabel*, 2> setCaptions_{};
  std::array<PieceRow, kPieceCount> pieces_;
  QLabel* hiddenLabel_ = nullptr;
};

}  // namespace qm
