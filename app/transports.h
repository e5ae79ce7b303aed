#pragma once
// The actions that move a whole build in or out: Save Build, Paste Build,
// Share Build, Export Data and Import Data, and the notices they show.
#include <functional>

#include <QByteArray>
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include "appcore/buildexchange.h"

class QDialog;

namespace qm {

class Translator;

struct PageContext;
struct BuildResult;

// Where the app's snack bars go. `show` gets the notice and its text as
// `translator` gives it (as written without one); `hide` hides the one shown.
// The page frame provides all three; without them a notice is written to the
// console.
struct NoticeSink {
  std::function<void(const Notice& notice, const QString& shownText)> show;
  std::function<void()> hide;
  const Translator* translator = nullptr;
  // Hides the shown notice if its source is this one; none: nothing to hide.
  std::function<void(const std::string& source)> hideFrom = {};
};

// The page's snack bars (at the foot of its window): red, blue, the theme's
// primary colour or the toolkit's dark grey.
NoticeSink pageNoticeSink(PageContext& page);

// Shows a notice through the sink, its whole text passed through the sink's translator.
void showNotice(const NoticeSink& sink, const Notice& notice);
void hideNotice(const NoticeSink& sink);
// A success of `source`: its own error, if still shown, goes.
void hideNoticeFrom(const NoticeSink& sink, const std::string& source);

// The platform facilities behind the actions; tests replace them.
struct TransportPlatform {
  // A save-file dialog offering `suggestedName`; an empty path = cancelled.
  std::function<QString(const QString& suggestedName)> chooseSaveFile;
  // An open-file dialog; an empty path = cancelled.
  std::function<QString()> chooseOpenFile;
  // Opens an address in the browser; false when it cannot be opened.
  std::function<bool(const QUrl& url)> openUrl;
};
TransportPlatform desktopPlatform(QWidget* dialogParent, const Translator& tr);
// Where Export Data's file dialog opens: the user's documents folder, or the
// home folder when there is none.
QString exportFolder();

// Applies a read build to the page: the theme of its character and the text
// fields of the keys it held. The state itself was written by setbuild.
void applyBuildToPage(PageContext& page, const BuildResult& r);

// What the share-link dialog is made from; the dialogs register the maker
// (the services here do not know the dialog's class).
struct ShareDialogArgs {
  QString link;
  QColor buttonColor;
  std::function<bool(const QUrl&)> openUrl;
  std::function<void()> copied;
  std::function<void(const QString&)> failed;
  const Translator& translator;
};

class BuildTransports : public QObject {
  Q_OBJECT
 public:
  explicit BuildTransports(PageContext& page, QObject* parent = nullptr);

  void setNotices(NoticeSink sink) { notices_ = std::move(sink); }
  const NoticeSink& notices() const { return notices_; }
  void setPlatform(TransportPlatform platform) { platform_ = std::move(platform); }

  // The handlers of the build-function buttons.
  void onSaveBuild();
  void onDialPasteBuild();
  void onPasteBuild();
  void onShareBuild();
  void onExportData();
  void onImportData();
  // The page's swipe detector callback: true turns the unreleased-content mode on.
  void onUnreleasedSwipe(bool completed);

  // The share-link dialog for a build id; its result goes to the label setter.
  // nullptr (and a console line) until the dialogs registered their maker.
  QDialog* openShareDialog(const QString& id);

  // Files larger than this are not build codes.
  static constexpr qint64 kMaxImportBytes = 1024 * 1024;

 signals:
  void shareDialogOpened(QDialog* dialog);

 private:
  void paste(bool acceptUnreleasedCode);
  // `source` is the action whose notices these are ("paste", "import").
  void applyText(const QString& text, const char* source);
  void activateUnreleasedMode();

  PageContext& page_;
  NoticeSink notices_;
  TransportPlatform platform_;
  // The upload in flight: what it carries and the context that ends it.
  QPointer<QObject> shareContext_;
  QByteArray shareBody_;
};

}  // namespace qm
