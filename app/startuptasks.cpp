#include "app/startuptasks.h"

#include <memory>
#include <optional>

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QPoint>
#include <QRect>
#include <QRegularExpression>
#include <QSettings>
#include <QSize>
#include <QTemporaryFile>

#include "appcore/buildcode.h"
#include "appcore/buildexchange.h"
#include "appcore/deeplink.h"
#include "appcore/inivalue.h"
#include "appcore/urls.h"
#include "app/http.h"
#include "app/pagecontext.h"
#include "app/pagerefresher.h"
#include "app/regularfile.h"
#include "app/themestore.h"
#include "platform/platforminfo.h"
#include "widgets/console.h"
#include "widgets/snackbarhost.h"
#include "widgets/translator.h"
#include "widgets/wholefile.h"

namespace qm {

namespace {

constexpr const char* kSavedStateKey = "savedstate";
// A stored build that could not be restored is kept here, out of the
// autosave's way, until the user has mended it by hand; the mark says that
// the user closed the notice about it.
constexpr const char* kRefusedStateKey = "refusedstate";
constexpr const char* kRefusedToldKey = "refusedstateTold";
// The stored text that stands for "nothing saved".
constexpr const char* kNothingSaved = "999";
constexpr const char* kAutosaveFailedText = QM_KEY("Error: your build could not be saved automatically");
// The preferences file is read again only for a value it holds as no text;
// a file larger than this is not, and such a value is written out again.
constexpr qint64 kMaxPreferencesBytes = 16 * 1024 * 1024;

QString fromStd(const std::string& s) { return QString::fromStdString(s); }

// The stored text, for a value the preferences file reads as something else
// than text, as the file writes it: only the file's own bytes (below) are a
// faithful copy, this is for a file they cannot be read from.
QString storedText(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::QString: return v.toString();
    case QMetaType::QStringList: return v.toStringList().join(',');
    case QMetaType::QVariantList: {
      QStringList parts;
      for (const QVariant& part : v.toList()) parts << storedText(part);
      return parts.join(',');
    }
    case QMetaType::UnknownType: return QStringLiteral("@Invalid()");
    case QMetaType::QPoint: return QStringLiteral("@Point(%1 %2)").arg(v.toPoint().x()).arg(v.toPoint().y());
    case QMetaType::QSize: return QStringLiteral("@Size(%1 %2)").arg(v.toSize().width()).arg(v.toSize().height());
    case QMetaType::QRect: {
      const QRect r = v.toRect();
      return QStringLiteral("@Rect(%1 %2 %3 %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    default: break;
  }
  if (v.canConvert<QString>()) return v.toString();
  // Any other value, as the preferences file writes one.
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out.setVersion(QDataStream::Qt_4_0);
  out << v;
  return QStringLiteral("@Variant(") + QString::fromLatin1(bytes) + u')';
}

// What the preferences file holds for a key, read from the file itself; none
// when the preferences are not such a file or it cannot be read.
std::optional<QByteArray> fileBytesOf(const QSettings& settings, const char* key) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
  const bool iniFile = settings.format() == QSettings::IniFormat || settings.format() == QSettings::NativeFormat;
#else
  const bool iniFile = settings.format() == QSettings::IniFormat;
#endif
  if (!iniFile) return std::nullopt;
  const RegularFileRead file = readRegularFile(settings.fileName(), kMaxPreferencesBytes);
  if (file.status != RegularFileRead::Status::Read) return std::nullopt;
  const std::optional<std::string> bytes = iniValueBytes(file.bytes.toStdString(), key);
  if (!bytes) return std::nullopt;
  return QByteArray::fromStdString(*bytes);
}

// A stored value as the build's reader takes it: its text in UTF-8, or for
// one the file reads as no text (edited by hand: without quotes and with a
// comma a list, the file splitting it and dropping its quotes; starting with
// "@" a point, a size, a rectangle, none or any value), the file's own bytes,
// so that it is kept aside and told as it stands. None when the key is absent.
std::optional<StoredValue> storedValueOf(const QSettings& settings, const char* key) {
  if (!settings.contains(key)) return std::nullopt;
  const QVariant v = settings.value(key);
  switch (v.typeId()) {
    case QMetaType::QString: return StoredValue{v.toString().toUtf8(), true};
    // A text kept aside that is no UTF-8 is kept as bytes.
    case QMetaType::QByteArray: return StoredValue{v.toByteArray(), true};
    default: break;
  }
  return StoredValue{fileBytesOf(settings, key).value_or(storedText(v).toUtf8()), false};
}

// What the preferences store reads from `bytes` as a value of its file. Only
// the store's own reading is sure, so it is handed a file of that one value;
// none when no such file can be written.
std::optional<QVariant> storeReading(const QByteArray& bytes) {
  QTemporaryFile file;
  if (!file.open() || file.write("[General]\nk=" + bytes + '\n') < 0 || !file.flush()) return std::nullopt;
  return QSettings(file.fileName(), QSettings::IniFormat).value("k");
}

// Keeps a text aside as it came: one that is no UTF-8 as bytes.
QVariant keptValue(const QByteArray& bytes) {
  const QString text = QString::fromUtf8(bytes);
  if (text.toUtf8() == bytes) return text;
  return bytes;
}

}  // namespace

StartupTasks::StartupTasks(PageContext& page, PageRefresher& refresher, StartupTimings timings, QObject* parent)
    : QObject(parent), page_(page), refresher_(refresher), timings_(timings), notices_(pageNoticeSink(page)) {
  // Every request of a handler is a change by the user: from now on the
  // autosave may replace a stored build that could not be read.
  connect(&refresher_, &PageRefresher::changeRequested, this, [this] {
    keepStoredBuild_ = false;
    changedSinceStored_ = true;
  });
  autosaveTimer_.setInterval(timings_.autosavePeriodMs);
  connect(&autosaveTimer_, &QTimer::timeout, this, &StartupTasks::autosave);
}

StartupTasks::~StartupTasks() {
  if (linkSubscription) disconnect(linkSubscription);
}

void StartupTasks::initState() {
  fetchserverversion();
  initUniLinks();
  fetchsavedstate();
  counter();
  QTimer::singleShot(timings_.autosaveDelayMs, this, [this] { autosaveTimer_.start(); });
  // Build the page once now so that the first frame shows the restored build.
  refresher_.refreshNow();
}

void StartupTasks::fetchserverversion() {
  const AppSettings& settings = page_.settings;
  if (!settings.hasContentServer()) {
    versionCheck_ = VersionCheck::NotConfigured;
    debugLine("content server not set: no version check");
    return;
  }
  versionCheck_ = VersionCheck::Pending;
  struct Pending {
    std::optional<HttpReply> version, notice;
  };
  auto pending = std::make_shared<Pending>();
  auto finish = [this, pending] {
    if (pending->version && pending->notice) applyStartupReplies(*pending->version, *pending->notice);
  };
  const std::string& base = settings.contentServer;
  page_.http.get(fromStd(joinUrl(base, "/api/version")), this, [pending, finish](const HttpReply& r) {
    pending->version = r;
    finish();
  });
  page_.http.get(fromStd(joinUrl(base, "/api/notificaiton")), this, [pending, finish](const HttpReply& r) {
    pending->notice = r;
    finish();
  });
}

void StartupTasks::applyStartupReplies(const HttpReply& version, const HttpReply& notice) {
  CalcState& state = page_.state;
  VersionInfo v = parseVersionReply(version, state.appversion);
  if (!v.ok) {
    versionCheck_ = VersionCheck::Failed;
    consoleLine("version check failed: " + fromStd(v.error));
    refresher_.scheduleRefresh();
    return;
  }
  consoleLine(consoleSafe(v.serverversion));
  state.serverversion = v.serverversion;
  state.newversionOn = v.newversionOn;
  versionCheck_ = VersionCheck::Known;
  if (auto suffix = noticeSuffix(page_.T("Star").toStdString())) {
    NoticeTexts n = parseNoticeReply(notice, *suffix);
    if (n.ok) {
      consoleLine(consoleSafe(n.emergencytext));
      state.emergencytext = n.emergencytext;
      state.historytext = n.historytext;
    } else {
      consoleLine("notice not read: " + fromStd(n.error));
    }
  }
  refresher_.scheduleRefresh();
}

void StartupTasks::fetchsavedstate() {
  // What the page asked for while it was made is no change of the user's.
  changedSinceStored_ = false;
  QSettings settings;
  const std::optional<StoredValue> stored = storedValueOf(settings, kSavedStateKey);
  std::optional<Notice> capped;
  if (stored && stored->bytes != kNothingSaved) capped = restoreSavedBuild(*stored);
  tellRefusedBuild();
  // Last: a refused build's notice comes back at the next start, this one
  // not (the autosave stores the build as loaded).
  if (capped) showNotice(notices_, *capped);
}

std::optional<Notice> StartupTasks::restoreSavedBuild(const StoredValue& stored) {
  // A value the file reads as no text is no build code, whatever its bytes.
  BuildResult r;
  if (stored.text)
    r = setbuild(page_.state, stored.bytes.toStdString());
  else
    r.fault = BuildFault::notBuildCode;
  if (!r.ok) {
    // The inputs keep their start values; the stored text is kept for the
    // user until a change of theirs is autosaved, and aside for good. The
    // stored text is the user's: the reader's lines that quote it stay off
    // the console.
    keepStoredBuild_ = true;
    consoleLine("saved build not restored: " + (stored.text ? fromStd(withoutEchoedInput(r.error))
                                                            : QStringLiteral("the preferences file holds no text")));
    QSettings prefs;
    const std::optional<StoredValue> kept = storedValueOf(prefs, kRefusedStateKey);
    // The store writes the file again as it reads it, a value that is no text
    // in other bytes: it is the same stored build while it reads the same, and
    // its copy aside and the mark of its closed notice stay.
    const bool same = kept && (kept->bytes == stored.bytes ||
                               (!stored.text && storeReading(kept->bytes) == prefs.value(kSavedStateKey)));
    if (!same) {
      prefs.setValue(kRefusedStateKey, keptValue(stored.bytes));
      prefs.remove(kRefusedToldKey);
      syncWhole(prefs);
    }
    refusal_ = Refusal{same ? kept->bytes : stored.bytes, std::move(r)};
    return std::nullopt;
  }
  for (const std::string& line : r.log) debugLine(fromStd(line));
  page_.themes.setTheme(r.theme);
  for (const BuildField& f : r.fields)
    if (TextController* c = page_.model.controller(f.key)) c->setText(fromStd(f.text));
  refresher_.scheduleRefresh();
  return cappedRatiosNotice(r);
}

void StartupTasks::tellRefusedBuild() {
  QSettings prefs;
  const QByteArray refused = storedValueOf(prefs, kRefusedStateKey).value_or(StoredValue{}).bytes;
  if (refused.isEmpty() || prefs.value(kRefusedToldKey).toBool()) return;
  // Refused at this start, it is told why; else it is read again for the key
  // to name, and a version that reads it has nothing to say.
  BuildResult r;
  if (refusal_ && refusal_->text == refused) {
    r = refusal_->result;
  } else {
    CalcState scratch;
    r = setbuild(scratch, refused.toStdString());
    if (r.ok) return;
  }
  showNotice(notices_, refusedBuildNotice(r, refused.toStdString()));
  if (!dismissWatch_)
    dismissWatch_ = connect(SnackBarHost::of(&page_.host), &SnackBarHost::dismissed, this, [this](const QString& s) {
      if (s == fromStd(std::string(kRefusedBuildSource))) refusedBuildDismissed();
    });
}

void StartupTasks::refusedBuildDismissed() {
  QSettings prefs;
  prefs.setValue(kRefusedToldKey, true);
  syncWhole(prefs);
}

void StartupTasks::counter() {
  const AppSettings& settings = page_.settings;
  if (settings.hitCounter.empty()) return;
  auto path = counterPath(settings.hitCounterNamespace, platform::currentOs());
  if (!path) return;
  page_.http.get(fromStd(joinUrl(settings.hitCounter, *path)), this, [](const HttpReply& r) {
    // The reply is not used: only written out, made safe for one line.
    if (r.status == 200)
      consoleLine("hit counter: " + consoleSafe(r.body));
    else
      consoleLine("hit counter: failed: " + (r.status
                                                 ? QString("status %1").arg(r.status)
                                                 : fromStd(failureReason(r)).remove(QRegularExpression("^Error: "))));
  });
}

void StartupTasks::autosave() {
  QSettings prefs;
  autosaveThrough(prefs);
}

bool StartupTasks::autosaveThrough(QSettings& prefs) {
  if (keepStoredBuild_) {
    emit autosaveRan(false);
    return false;
  }
  prefs.setValue(kSavedStateKey, fromStd(exportdata(page_.state)));
  // Stored whole or not at all: a crash, a full disk or a file-size limit
  // leaves the previous build or the new one, never half.
  if (syncWhole(prefs)) {
    debugLine("saved");
    failureTold_ = false;
    changedSinceStored_ = false;
  } else {
    consoleLine("autosave failed");
    if (!failureTold_) showNotice(notices_, errorNotice(kAutosaveFailedText));
    failureTold_ = true;
  }
  emit autosaveRan(true);
  return true;
}

void StartupTasks::storeIfChanged(QSettings& prefs, bool more) {
  if (changedSinceStored_ && autosaveThrough(prefs)) return;
  if (more) syncWhole(prefs);
}

void StartupTasks::initUniLinks() {
  if (!platform::isIOS()) return;
  if (auto first = linkSource_.initialLink()) handleUniLink(*first);
  linkSubscription = connect(&linkSource_, &platform::DeepLinkSource::linkReceived, this, &StartupTasks::handleUniLink);
  connect(&linkSource_, &platform::DeepLinkSource::errorReceived, this,
          [](const QString& err) { consoleLine("got err: " + err); });
}

void StartupTasks::handleUniLink(const QString& link) {
  LinkAction a = qm::handleUniLink(link.toStdString());
  if (!a.console.empty())
    for (const QString& line : fromStd(a.console).split('\n')) consoleLine(line);
  if (a.kind == LinkAction::OpenWidgetPage && openAppWidgetPage) openAppWidgetPage();
  if (a.kind == LinkAction::OpenImport && openAppImportUIDPage) openAppImportUIDPage(fromStd(a.uid));
}

}  // namespace qm
