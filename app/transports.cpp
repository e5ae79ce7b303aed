#include "app/transports.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QMimeData>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>

#include "app/regularfile.h"
#include "appcore/buildcode.h"
#include "appcore/contrast.h"
#include "appcore/materialcolors.h"
#include "appcore/urls.h"
#include "app/pagecontext.h"
#include "app/http.h"
#include "app/themestore.h"
#include "widgets/console.h"
#include "widgets/filedialog.h"
#include "widgets/snackbarhost.h"
#include "widgets/translator.h"
#include "widgets/wholefile.h"

namespace qm {

namespace {

constexpr const char* kItemsKey = "items";
// The actions whose errors a later success of theirs takes away.
constexpr const char* kPaste = "paste";
constexpr const char* kImport = "import";
constexpr const char* kExport = "export";
// Replies of the content server are small JSON texts.
constexpr qint64 kMaxShareReplyBytes = 1024 * 1024;

QString fromStd(const std::string& s) { return QString::fromStdString(s); }

Notice from(const char* source, Notice n) {
  n.source = source;
  return n;
}

}  // namespace

NoticeSink pageNoticeSink(PageContext& page) {
  QPointer<QWidget> guard(&page.host);
  ThemeStore* themes = &page.themes;
  const Translator* tr = &page.translator;
  NoticeSink sink;
  sink.show = [guard, themes, tr](const Notice& n, const QString& text) {
    if (!guard) return;
    QColor background;
    switch (n.colour) {
      // The deeper shade where white text would not read on the plain one.
      case NoticeColour::Red: background = QColor::fromRgb(readableOn(materialPrimary(Hue::Red), 0xFFFFFF)); break;
      case NoticeColour::Blue: background = QColor::fromRgb(readableOn(materialPrimary(Hue::Blue), 0xFFFFFF)); break;
      case NoticeColour::Primary: background = themes->current().primaryText; break;
      case NoticeColour::Default: background = QColor(0x32, 0x32, 0x32); break;
    }
    SnackBarHost::Action action;
    if (!n.copyText.empty()) {
      // The notice stays for another copy; the button says the text was taken.
      action.label = tr->T("Copy");
      action.doneLabel = tr->T("Copied");
      action.run = [copy = fromStd(n.copyText)] { QGuiApplication::clipboard()->setText(copy); };
    }
    SnackBarHost::of(guard)->show(text, background, n.durationMs, n.closeAction, fromStd(n.source), std::move(action));
  };
  sink.translator = &page.translator;
  sink.hide = [guard] {
    if (guard) SnackBarHost::of(guard)->hideCurrent();
  };
  sink.hideFrom = [guard](const std::string& source) {
    if (guard) SnackBarHost::of(guard)->hideFrom(fromStd(source));
  };
  return sink;
}

void showNotice(const NoticeSink& sink, const Notice& notice) {
  QString text = QString::fromStdString(notice.text);
  const Translator* tr = sink.translator;
  if (tr && notice.arg.empty() && !tr->table().has("en", notice.text)) {
    // A text made of a lead and a detail: the lead in the user's language, the detail as it came.
    if (std::optional<NoticeLead> lead = noticeLead(notice.text))
      text = tr->T(lead->key).arg(QString::fromStdString(lead->detail));
    else
      text = tr->T(text);
  } else if (tr) {
    text = tr->T(text);
  }
  if (!notice.arg.empty()) text = text.arg(QString::fromStdString(notice.arg));
  if (sink.show)
    sink.show(notice, text);
  else
    consoleLine("notice: " + text);
}

void hideNotice(const NoticeSink& sink) {
  if (sink.hide) sink.hide();
}

void hideNoticeFrom(const NoticeSink& sink, const std::string& source) {
  if (sink.hideFrom) sink.hideFrom(source);
}

QString exportFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
  return QDir::homePath();
}

TransportPlatform desktopPlatform(QWidget* dialogParent, const Translator& tr) {
  QPointer<QWidget> parent(dialogParent);
  TransportPlatform p;
  p.chooseSaveFile = [parent, &tr](const QString& name) {
    return chooseSaveFileName(parent, tr.T("Export Data"), QDir(exportFolder()).filePath(name));
  };
  p.chooseOpenFile = [parent, &tr] { return chooseOpenFileName(parent, tr.T("Import Data")); };
  p.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
  return p;
}

void applyBuildToPage(PageContext& page, const BuildResult& r) {
  if (!r.ok) return;
  page.themes.setTheme(r.theme);
  for (const BuildField& f : r.fields)
    if (TextController* c = page.model.controller(f.key)) c->setText(fromStd(f.text));
}

BuildTransports::BuildTransports(PageContext& page, QObject* parent) : QObject(parent), page_(page) {
  platform_ = desktopPlatform(&page.host, page.translator);
  notices_ = pageNoticeSink(page);
}

// ---- Save -------------------------------------------------------------------------------

void BuildTransports::onSaveBuild() {
  QSettings prefs;
  const QStringList stored = prefs.value(kItemsKey).toStringList();
  debugLine(QString("items: %1 saved builds").arg(stored.size()));
  std::vector<std::string> items;
  items.reserve(static_cast<std::size_t>(stored.size()) + 1);
  for (const QString& s : stored) items.push_back(s.toStdString());
  std::size_t removed = 0;
  items = appendSavedBuild(std::move(items), exportdata(page_.state), &removed);
  QStringList out;
  for (const std::string& s : items) out << fromStd(s);
  prefs.setValue(kItemsKey, out);
  // The saved builds share the file with the stored build: all of it is
  // stored whole, or the file before stays.
  if (!syncWhole(prefs)) {
    consoleLine("saving the build failed");
    showNotice(notices_, errorNotice("the saved builds could not be written"));
    return;
  }
  if (removed) debugLine(QString("items: %1 oldest removed").arg(removed));
  showNotice(notices_, savedBuildNotice(removed > 0));
}

// ---- Paste -------------------------------------------------------------------------------

void BuildTransports::onDialPasteBuild() { paste(false); }
void BuildTransports::onPasteBuild() { paste(true); }

void BuildTransports::paste(bool acceptUnreleasedCode) {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data || !data->hasText()) {
    consoleLine("clipboard holds no text");
    showNotice(notices_, from(kPaste, errorNotice("the clipboard holds no text")));
    return;
  }
  const QString text = data->text();
  // The clipboard may hold anything the user copied: only its length is logged.
  debugLine(QString("clipboard: %1 characters, locale %2").arg(text.size()).arg(QLocale::system().name()));
  if (acceptUnreleasedCode && isUnreleasedCode(text.toStdString(), page_.settings.unreleasedCode)) {
    activateUnreleasedMode();
    return;
  }
  applyText(text, kPaste);
}

void BuildTransports::applyText(const QString& text, const char* source) {
  BuildResult r = setbuild(page_.state, text.toStdString());
  // The reader's diagnostic lines quote the text's values: the text is the
  // user's, so they stay off the console here.
  if (!r.ok) {
    // Nothing changed, so nothing is refreshed: a refresh request counts as
    // the user's change and would let the autosave replace a kept build.
    consoleLine(fromStd(withoutEchoedInput(r.error)));
    showNotice(notices_, from(source, buildErrorNotice(r)));
    return;
  }
  hideNoticeFrom(notices_, source);
  applyBuildToPage(page_, r);
  page_.refresher.requestRefresh();
  debugLine("build applied");
  if (std::optional<Notice> capped = cappedRatiosNotice(r)) showNotice(notices_, from(source, *capped));
}

void BuildTransports::activateUnreleasedMode() {
  page_.state.spoilermode = true;
  consoleLine("spoilermode:true");
  showNotice(notices_, unreleasedNotice());
  page_.refresher.requestRefresh();
}

void BuildTransports::onUnreleasedSwipe(bool completed) {
  if (completed) activateUnreleasedMode();
}

// ---- Share -------------------------------------------------------------------------------

void BuildTransports::onShareBuild() {
  const AppSettings& s = page_.settings;
  QStringList missing;
  if (!s.hasContentServer()) missing << "content server";
  if (!s.hasShareToken()) missing << "upload token";
  if (shareLinkPrefix(s.webSite).empty()) missing << "web site";
  if (!validShareToken(s.shareToken)) {
    // Settings read from outside never hold one; nothing is sent with it.
    consoleLine("sharing refused: the share token is not valid");
    showNotice(notices_, sharingNotSetUpNotice());
    return;
  }
  if (!missing.isEmpty()) {
    consoleLine("sharing not set up, missing: " + missing.join(", "));
    showNotice(notices_, sharingNotSetUpNotice());
    return;
  }
  const QString url = fromStd(joinUrl(s.contentServer, kSharePath));
  if (!isWebUrl(url.toStdString())) {
    consoleLine("sharing not set up: the content server is not a web address");
    showNotice(notices_, sharingNotSetUpNotice());
    return;
  }

  // The token goes over https only (a loopback address may use http).
  if (!HttpClient::isSecureAddress(QUrl(url))) {
    consoleLine("sharing refused: the content server is not an https address");
    showNotice(notices_, sharingNeedsSecureServerNotice());
    return;
  }

  HttpOptions options;
  options.maxBytes = kMaxShareReplyBytes;
  options.secureOnly = true;
  options.headers = {{"content-type", "application/json; charset=UTF-8"},
                     {"Authorization", QByteArray("Bearer ") + QByteArray::fromStdString(s.shareToken)}};
  const QByteArray body = QByteArray::fromStdString(shareRequestBody(page_.state.character, exportdata(page_.state)));

  if (shareContext_ && body == shareBody_) {
    // A second tap (a double-click) while this build is on its way.
    consoleLine("share not sent: this build is already being uploaded");
    return;
  }
  // A changed build supersedes the upload on its way: that one ends, its
  // connection closed, and only the newer one opens a link.
  delete shareContext_.data();
  auto* context = new QObject(this);
  shareContext_ = context;
  shareBody_ = body;
  showNotice(notices_, loadingNotice());
  page_.http.post(
      url, body, context,
      [this, context](const HttpReply& r) {
        context->deleteLater();
        shareContext_ = nullptr;
        shareBody_.clear();
        hideNotice(notices_);
        consoleLine(r.status ? QString("share reply: status %1, %2 bytes").arg(r.status).arg(r.body.size())
                             : "share failed: " + fromStd(r.error));
        ShareReply share = parseShareReply(r);
        if (!share.ok) {
          showNotice(notices_, failureNotice(share.error));
          return;
        }
        openShareDialog(fromStd(share.id));
      },
      options);
}

QDialog* BuildTransports::openShareDialog(const QString& id) {
  // Each language may name its own build page: the address is a translation
  // key. What is shown, copied and opened is its outward form.
  const std::string written =
      page_.T(fromStd(shareLinkPrefix(page_.settings.webSite))).toStdString() + id.toStdString();
  const std::optional<std::string> outward = outwardUrl(written);
  if (!outward) {
    consoleLine("no share link to show: the web site is not a web address");
    return nullptr;
  }
  const QString link = fromStd(*outward);
  if (!page_.makeShareDialog) {
    consoleLine("no share dialog to show " + fromStd(printableUrl(written)));
    return nullptr;
  }
  QDialog* dlg = page_.makeShareDialog(
      ShareDialogArgs{
          link, page_.themes.current().primaryText, platform_.openUrl, [this] { showNotice(notices_, copiedNotice()); },
          [this](const QString& why) { showNotice(notices_, errorNotice(why.toStdString())); }, page_.translator},
      page_.dialogParent());
  dlg->setAttribute(Qt::WA_DeleteOnClose);
  // A simple dialog closes without a result.
  connect(dlg, &QDialog::finished, &page_.host, [page = &page_] { page->setLabelAndRefresh(std::nullopt); });
  dlg->open();
  emit shareDialogOpened(dlg);
  return dlg;
}

// ---- Export and import ---------------------------------------------------------------------

void BuildTransports::onExportData() {
  const QByteArray bytes = QByteArray::fromStdString(exportdata(page_.state));
  const QString name = fromStd(exportFileName(page_.state.character));
  const QString path = platform_.chooseSaveFile ? platform_.chooseSaveFile(name) : QString();
  if (path.isEmpty()) return;
  if (const std::optional<QString> failure = saveWhole(path, bytes)) {
    consoleLine("export failed: " + *failure);
    showNotice(notices_, from(kExport, errorNotice(failure->toStdString())));
    return;
  }
  hideNoticeFrom(notices_, kExport);
  debugLine(QString("exported %1 bytes").arg(bytes.size()));
}

void BuildTransports::onImportData() {
  const QString path = platform_.chooseOpenFile ? platform_.chooseOpenFile() : QString();
  if (path.isEmpty()) return;
  // Every refusal is shown: the user picked a file and expects a build or a reason.
  auto refuse = [this](const QString& console, std::string_view shown) {
    consoleLine(console);
    showNotice(notices_, from(kImport, errorNotice(shown)));
  };
  // Only a regular file: a FIFO would hold the window until something wrote to it.
  const RegularFileRead read = readRegularFile(path, kMaxImportBytes);
  if (read.status == RegularFileRead::Status::NotRegular) {
    refuse("import refused: it is not a regular file", "the file could not be read");
    return;
  }
  if (read.status == RegularFileRead::Status::TooLarge) {
    refuse(QString("import refused: more than %1 bytes is no build code").arg(kMaxImportBytes),
           "the file is too large to be a build code");
    return;
  }
  if (read.status != RegularFileRead::Status::Read) {
    refuse("import failed: " + read.error, "the file could not be read");
    return;
  }
  const QByteArray& bytes = read.bytes;
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = utf8(bytes);
  if (utf8.hasError()) {
    refuse("import refused: the file is not UTF-8 text", "the file is not UTF-8 text");
    return;
  }
  // The file's text is the user's: only its length is logged.
  debugLine(QString("import: %1 characters").arg(text.size()));
  applyText(text, kImport);
}

}  // namespace qm
