#pragma once
// The "Character Damage Card": the artifact-rating request, the 1090 x 800
// card of the current build, its note and its export as a PNG image.
#include <functional>
#include <optional>

#include <QDateTime>
#include <QDialog>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "app/transports.h"
#include "calc/card.h"
#include "calc/cardlines.h"

class QLineEdit;
class QPushButton;
class QScrollArea;

namespace qm {

struct PageContext;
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
  QStringList chips;
  std::array<QString, 2> enemy;
  QString noBuffs, notePrefix, note;
  std::vector<CardBlock> box;
  QString nonCrit, expectation, crit;
  QString footer1, footer2, footer3;  // footer3 empty: no web-site line
};
CardModel makeCardModel(const CalcState& s, const QColor& cardColour, const QColor& primary,
                        const QString& webSite, const Translator& translator);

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
  // The whole card at a device pixel ratio, whatever part is scrolled into view.
  QImage renderImage(qreal pixelRatio) const;
  void paintCard(QPainter& p) const;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  CardModel model_;
};

// Where the card's image goes; tests replace it.
struct CardPlatform {
  std::function<QString(const QString& suggestedName)> chooseSaveFile;
  std::function<QDateTime()> now;
};
CardPlatform desktopCardPlatform(QWidget* dialogParent, const Translator& tr);
// Where the save dialog starts: the user's pictures folder, else home.
QString cardSaveFolder();

class DamageCardDialog : public QDialog {
  Q_OBJECT
 public:
  DamageCardDialog(PageContext& page, CardPlatform platform, NoticeSink notices, QWidget* parent = nullptr);

  DamageCardView* card() const { return card_; }
  QLineEdit* noteField() const { return note_; }
  QPushButton* saveButton() const { return save_; }
  QScrollArea* cardScroller() const { return scroller_; }

  // The note field's handler: keeps at most 50 user-perceived characters.
  void onCardNoteChanged(const QString& text);
  // Captures the card (after a 10 ms wait) and exports it.
  void onSaveCard();
  // Writes the PNG bytes under a name the user picks; an error shows as "Error: ...".
  void exportCardImage(const QByteArray& png);

  static constexpr int kNoteLimit = 50;

 signals:
  void exported(const QString& path);

 private:
  PageContext& page_;
  CardPlatform platform_;
  NoticeSink notices_;
  DamageCardView* card_ = nullptr;
  QScrollArea* scroller_ = nullptr;
  QLineEdit* note_ = nullptr;
  QPushButton* save_ = nullptr;
};

// The card's image as PNG bytes.
QByteArray encodeCardPng(const QImage& image);

// The first `limit` user-perceived characters of a text.
QString limitGraphemes(const QString& text, int limit, bool* cut = nullptr);

// The speed-dial entry's handler: the rating request, then the card.
class DamageCard : public QObject {
  Q_OBJECT
 public:
  explicit DamageCard(PageContext& page, QObject* parent = nullptr);

  void setPlatform(CardPlatform p) { platform_ = std::move(p); }
  void setNotices(NoticeSink n) { notices_ = std::move(n); }

  // Sends the rating request (when a rating service is set) and opens the
  // card when it has ended, whatever the reply. Ignored while one is pending.
  void openCard();
  bool pending() const { return pending_; }
  DamageCardDialog* dialog() const { return dialog_; }

 signals:
  void pendingChanged(bool pending);
  void cardOpened(DamageCardDialog* dialog);

 private:
  // Stores the reply's texts (or the fallback) and then calls `done`.
  void fetchstat(std::function<void()> done);
  void showCard();
  void setPending(bool p);

  PageContext& page_;
  CardPlatform platform_;
  NoticeSink notices_;
  bool pending_ = false;
  QPointer<DamageCardDialog> dialog_;
};

}  // namespace qm
