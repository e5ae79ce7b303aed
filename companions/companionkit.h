#pragma once
// Pieces the companion pages share: the pager row, the loading box with its
// progress ring or message, the icons of the cards and buttons, link opening
// (http and https only) and the clipboard copy with its snack bar.
#include <functional>
#include <string>
#include <string_view>

#include <QIcon>
#include <QImage>
#include <QWidget>

class QScrollArea;

#include "appcore/contentlists.h"
#include "widgets/progressring.h"

class QLabel;
class QPushButton;
class QStackedLayout;
class QTimer;

namespace qm {

class Translator;

// A vector icon of the companion pages: "link", "copy", "delete", "verified",
// "gear", "help", "video", "left", "right". Unknown names draw nothing.
QIcon companionIcon(std::string_view name, const QColor& color, int size = 24);

// A box of a fixed height that shows a progress ring, a message, or its
// content.
class LoadingBox : public QWidget {
  Q_OBJECT
 public:
  LoadingBox(QWidget* content, const QColor& accent, const Translator& tr, QWidget* parent = nullptr);
  void showLoading();
  // The message is a translation key; retranslate() reads it again.
  void showMessage(const char* key);
  void retranslate();
  void showContent();
  bool isLoading() const;
  bool showsContent() const;
  QString message() const;

 private:
  const Translator& tr_;
  QStackedLayout* stack_;
  QLabel* message_;
  const char* key_ = "";
};

// The pager row: previous, "page/count", next, in three equal cells.
class PagerBar : public QWidget {
  Q_OBJECT
 public:
  explicit PagerBar(int width, QWidget* parent = nullptr);
  void show(const Pager& p);
  QPushButton* previous() const { return prev_; }
  QPushButton* next() const { return next_; }
  QString text() const;

 signals:
  void previousPressed();
  void nextPressed();

 private:
  QPushButton* prev_;
  QLabel* text_;
  QPushButton* next_;
};

// Opens an address that came from the server or the settings: only http and
// https ever reach the launcher. With askFirst the launcher is asked whether
// it can open the address; a refusal is a console line ("Could not launch"
// and the address). True when the address was handed to the launcher.
bool openOutsideLink(const QString& address, bool askFirst);

// Puts the text on the clipboard as it is and, once the clipboard holds it,
// shows "Copied to your clipboard !" in the snack-bar area of `context`.
void copyToClipboard(QWidget* context, const QString& text, const Translator& tr);

// The picture of downloaded bytes; a null image when they are no picture, a
// picture wider or higher than 4096 or one more than 16 times as long as it
// is wide (or the reverse); all checked before it is decoded. On a null
// image `why` (when given) says which, for the console.
QImage decodePicture(const std::string& bytes, QString* why = nullptr);
// The same picture decoded straight to `size`, covering it: the middle part
// of the picture with the shape of `size`, scaled while it is decoded, so
// that no more pixels are ever made than are shown.
QImage decodeCovering(const std::string& bytes, QSize size);

// The end of a list page's console line for the items past the page size
// that were dropped: "" for none, else "; 7 past the page size dropped".
QString droppedNote(int dropped);

// Fills `page` with one frameless scroll area that sizes its content to its
// width; the page puts its body into it.
QScrollArea* fillWithScrollArea(QWidget* page);

// A bold heading of size 20.
QLabel* makeHeading(const QString& text, QWidget* parent = nullptr);

// A full-width button with a white icon and white text on `fill`.
QPushButton* makeFilledButton(std::string_view icon, const QString& text, const QColor& fill,
                              QWidget* parent = nullptr);
void setButtonFill(QPushButton* button, const QColor& fill);

}  // namespace qm
