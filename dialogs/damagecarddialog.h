#pragma once
// The "Character Damage Card" dialog: the card in a scroller, its note and
// the export of its image as a PNG file.
#include <functional>

#include <QByteArray>
#include <QDateTime>
#include <QDialog>
#include <QImage>
#include <QString>

#include "app/transports.h"
#include "dialogs/damagecardview.h"
#include "widgets/inwindowdialog.h"

class QLineEdit;
class QPushButton;
class QScrollArea;

namespace qm {

struct PageContext;
class Translator;

// Where the card's image goes; tests replace it.
struct CardPlatform {
  std::function<QString(const QString& suggestedName)> chooseSaveFile;
  std::function<QDateTime()> now;
};
CardPlatform desktopCardPlatform(QWidget* dialogParent, const Translator& tr);
// Where the save dialog starts: the user's pictures folder, else home.
QString cardSaveFolder();

class DamageCardDialog : public InWindowDialog {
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

}  // namespace qm
