#pragma once
// The main page's start-up tasks: the version and notice fetch, the deep-link
// listener, the restore of the autosaved build, the hit counter and the
// periodic autosave.
#include <functional>
#include <optional>

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include "appcore/buildcode.h"
#include "appcore/startupreplies.h"
#include "app/transports.h"
#include "platform/deeplinks.h"

class QSettings;

namespace qm {

class PageRefresher;
struct HttpReply;
struct PageContext;

struct StartupTimings {
  int autosaveDelayMs = 10000;  // first tick comes delay + period after start
  int autosavePeriodMs = 5000;
};

// A value of the preferences as the build's reader takes it: its text, or
// the file's own bytes for one that the file reads as no text.
struct StoredValue {
  QByteArray bytes;
  bool text = true;
};

// What the drawer may say about the app's version.
enum class VersionCheck { NotConfigured, Pending, Failed, Known };

class StartupTasks : public QObject {
  Q_OBJECT
 public:
  StartupTasks(PageContext& page, PageRefresher& refresher, StartupTimings timings, QObject* parent = nullptr);
  ~StartupTasks() override;  // cancels linkSubscription

  // Starts, in this order and without waiting: fetchserverversion,
  // initUniLinks, fetchsavedstate, counter; then schedules the autosave and
  // builds the page once, so that the first frame shows the restored build.
  void initState();
  void fetchserverversion();
  // Restores the stored build. One that cannot be read is kept aside, and the
  // user is told which key was refused, with its text to copy, until they
  // close that notice. One with custom ratios above the cap loads with them
  // at the cap, and the user is told which.
  void fetchsavedstate();
  // The user closed the notice about the refused build: it is not told again.
  void refusedBuildDismissed();
  void counter();
  VersionCheck versionCheck() const { return versionCheck_; }
  // Writes the build code under "savedstate" unless a broken stored build is
  // being kept (see fetchsavedstate). The file is written whole or left as it
  // was (syncWhole); a failed write is told once, and again only after a
  // write has succeeded since.
  void autosave();
  // At the end of a run: the build as autosave stores it, if the user has
  // changed it since it was restored or last stored, in one store with what
  // `prefs` holds already (the window's place), which is stored in any case
  // when `more` says it holds something. A stored build that could not be
  // read and that the user left alone stays as it stands.
  void storeIfChanged(QSettings& prefs, bool more);
  // Where the failed autosave is told; the page's snack bars by default.
  void setNotices(NoticeSink sink) { notices_ = std::move(sink); }

  void initUniLinks();
  void handleUniLink(const QString& link);
  // What a deep link opens; set by the page.
  std::function<void()> openAppWidgetPage;
  std::function<void(const QString& uid)> openAppImportUIDPage;

  QMetaObject::Connection linkSubscription;

 signals:
  // Each run of autosave, whether it wrote the build or kept the stored one.
  void autosaveRan(bool written);

 private:
  // autosave, through `prefs`; false when it stored nothing.
  bool autosaveThrough(QSettings& prefs);
  void applyStartupReplies(const HttpReply& version, const HttpReply& notice);
  // The notice of the custom ratios loaded at the cap, if any.
  std::optional<Notice> restoreSavedBuild(const StoredValue& stored);
  void tellRefusedBuild();

  PageContext& page_;
  PageRefresher& refresher_;
  StartupTimings timings_;
  platform::DeepLinkSource linkSource_;
  VersionCheck versionCheck_ = VersionCheck::NotConfigured;
  // Set when the stored build could not be read: it stays stored until the
  // user changes something, so a bad restore never overwrites it.
  bool keepStoredBuild_ = false;
  // A change of the user's that no autosave has written yet.
  bool changedSinceStored_ = false;
  // The stored build this start refused, and why.
  struct Refusal {
    QByteArray text;
    BuildResult result;
  };
  std::optional<Refusal> refusal_;
  // A failure is told on every tick otherwise: the folder stays unwritable.
  bool failureTold_ = false;
  NoticeSink notices_;
  QMetaObject::Connection dismissWatch_;
  QTimer autosaveTimer_;
};

}  // namespace qm
