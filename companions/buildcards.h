#pragma once
// Build cards and the horizontally scrolling bands that hold them: the
// community and verified cards of shared builds and the saved cards.
#include <string>
#include <vector>

#include <QColor>
#include <QScrollArea>
#include <QString>
#include <QWidget>

#include "appcore/contentlists.h"
#include "appcore/savedbuilds.h"

class QPlainTextEdit;
class QPushButton;

namespace qm {

class Translator;

enum class CardKind { Community, Verified, Saved, Unreadable };

// What one card shows.
struct CardData {
  CardKind kind = CardKind::Community;
  std::string character;
  QString consText;  // "C" + constellation
  QString idText;    // "#" + id, or "#" + stored number
  QString refText;   // "R" + refinement
  std::string weapon, setA, setB;
  QString title, info;  // verified cards
  bool official = false;
  QString id;       // the shared build's id
  QString code;     // the build code, passed on unchanged
  int number = -1;  // the saved entry's stored index
};

CardData cardOf(const SharedBuild& b, bool verified);
CardData cardOf(const SavedCard& c);

// Heights of the bands; a band item is 320 across (a 300-wide card in a margin of 10).
inline constexpr int kCommunityBandHeight = 515;
inline constexpr int kVerifiedBandHeight = 650;
inline constexpr int kBandItemWidth = 320;

// The character's tint colour (its roster hue, shade 500); grey for an unknown key.
QColor tintOf(const std::string& character);

class BuildCard : public QWidget {
  Q_OBJECT
 public:
  BuildCard(CardData data, int bandHeight, const Translator& tr, QWidget* parent = nullptr);
  const CardData& data() const { return data_; }
  QPushButton* openButton() const { return open_; }
  QPushButton* copyButton() const { return copy_; }
  QPushButton* deleteButton() const { return delete_; }
  QPlainTextEdit* infoBox() const { return info_; }
  void retranslate();

 signals:
  void openLinkPressed(const QString& id);
  void copyPressed(const QString& code);
  void deletePressed(int number, const QString& code);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QRect cardRect() const;
  int blockTop() const;
  CardData data_;
  const Translator& tr_;
  QColor tint_;
  QPushButton* open_ = nullptr;
  QPushButton* copy_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPlainTextEdit* info_ = nullptr;
};

// A band of cards side by side. Cards are made as they scroll into view
// (all at once for a band that makes everything eagerly).
class CardBand : public QScrollArea {
  Q_OBJECT
 public:
  CardBand(int height, bool eager, const Translator& tr, QWidget* parent = nullptr);
  void setCards(std::vector<CardData> cards);
  int cardCount() const { return static_cast<int>(cards_.size()); }
  // The cards made so far, in band order (nullptr where none is made yet).
  const std::vector<BuildCard*>& madeCards() const { return made_; }
  int madeCount() const;
  void retranslate();

 signals:
  void openLinkPressed(const QString& id);
  void copyPressed(BuildCard* card, const QString& code);
  void deletePressed(int number, const QString& code);

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void materialize();
  int height_;
  bool eager_;
  const Translator& tr_;
  QWidget* content_;
  std::vector<CardData> cards_;
  std::vector<BuildCard*> made_;
};

}  // namespace qm
