#pragma once
// The application as widget tests start it: English, the source tree's
// assets, and no autosave while a test runs; each test leaves nothing behind
// for the next.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QSettings>
#include <QSize>
#include <QStringList>
#include <QTest>
#include <memory>
#include <optional>
#include <string_view>

#include "appcore/translations.h"
#include "app/http.h"
#include "mainpage/homepage.h"
#include "app/mainwindow.h"
#include "app/themestore.h"
#include "calc/tables.h"
#include "mainpage/frame.h"
#include "platform/platforminfo.h"
#include "platform/secretstore.h"
#include "shell/application.h"
#include "widgets/barstrip.h"
#include "widgets/console.h"
#include "widgets/translator.h"

namespace qmtest {

// How long a wait that only guards against a hang may last. It ends as soon
// as its condition holds, so a passing run never waits it out; it is long so
// that a machine busy with other work does not turn a slow step into a failure.
inline constexpr int kHangGuardMs = 30000;

inline qm::AppOptions testAppOptions() {
  qm::AppOptions o;
  o.systemLocale = "en_US";
  o.assetDir = QM_SOURCE_DIR "/assets";
  o.timings = {600000, 600000};
  return o;
}

// For an app that talks to a test's own loopback servers (the caller names
// them): a short time-out, and a web site that is only ever named.
inline qm::AppOptions serverAppOptions(int httpTimeoutMs = 3000) {
  qm::AppOptions o = testAppOptions();
  o.settings.webSite = "https://quellmark.example";
  o.settings.httpTimeoutMs = httpTimeoutMs;
  return o;
}

// Asks the page for a refresh and waits for it; fitted labels and pictures
// take a second layout pass after it.
inline void refresh(qm::RefreshScheduler& page) {
  const int before = page.refreshCount();
  page.requestRefresh();
  ASSERT_TRUE(QTest::qWaitFor([&] { return page.refreshCount() > before; }, 10000));
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Runs every call and event posted so far: a marker posted now runs after
// them. False if it did not run within `ms` (the loop is stuck).
inline bool runPosted(int ms = 10000) {
  QObject marker;
  bool reached = false;
  QMetaObject::invokeMethod(
      &marker, [&reached] { reached = true; }, Qt::QueuedConnection);
  return QTest::qWaitFor([&] { return reached; }, ms);
}

// Runs the refreshes already asked for, and any they ask for in turn;
// returns how many ran. A request posts its refresh, perhaps from a call that
// was posted itself: passes run what was posted until two in a row run no
// refresh. A count of 0 is known, not waited out.
inline int settle(qm::RefreshScheduler& page) {
  const int before = page.refreshCount();
  for (int pass = 0, quiet = 0; pass < 100 && quiet < 2; ++pass) {
    const int seen = page.refreshCount();
    if (!runPosted()) {
      ADD_FAILURE() << "posted events did not run";
      break;
    }
    quiet = page.refreshCount() == seen ? quiet + 1 : 0;
  }
  return page.refreshCount() - before;
}

// Waits until the client has no request in flight (each one answered,
// failed or refused, and its reply gone), then runs what their callbacks
// posted. A test that expects nothing sent, or a late reply dropped, waits
// for this before it looks; false if a request was still open after `ms`.
inline bool requestsEnded(qm::HttpClient& http, int ms = 10000) {
  if (!QTest::qWaitFor([&] { return http.inFlight() == 0; }, ms)) return false;
  return runPosted();
}

// Waits until the page refreshed after `before` refreshes had run, then runs
// what that refresh posted; false when no refresh came within `ms`.
inline bool refreshedSince(qm::RefreshScheduler& page, int before, int ms = 10000) {
  if (!QTest::qWaitFor([&] { return page.refreshCount() > before; }, ms)) return false;
  QApplication::processEvents();
  return true;
}

// Runs posted events until the layouts stop asking for passes. A changed size
// hint climbs one parent per pass of the event loop, so a fixed number of
// passes (or a short wait, which runs as many as the machine manages) may
// stop halfway up on a slow build.
inline void settleLayouts(int maxPasses = 100) {
  struct LayoutRequests : QObject {
    int seen = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::LayoutRequest) ++seen;
      return false;
    }
  } requests;
  QCoreApplication::instance()->installEventFilter(&requests);
  for (int pass = 0, quiet = 0; pass < maxPasses && quiet < 2; ++pass) {
    requests.seen = 0;
    QApplication::processEvents();
    quiet = requests.seen == 0 ? quiet + 1 : 0;
  }
  QCoreApplication::instance()->removeEventFilter(&requests);
}

// Selects a character, as the character list does; its theme follows.
inline void selectCharacter(qm::CalcState& state, qm::RefreshScheduler& page, std::string_view character) {
  ASSERT_NE(qm::findCharacter(character), nullptr) << character;
  state.character = std::string(character);
  refresh(page);
}

// Empty preferences and secrets, the platform posing as Linux, bar
// animations off and the console kept in `console`; a subclass drops what
// it made before calling TearDown.
class IsolatedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QSettings().clear();
    qm::platform::SecretStore::instance().useMemoryOnly();
    qm::platform::overrideOs(qm::OsKind::Linux);
    qm::setBarAnimationsEnabled(false);
    qm::setConsoleSink([this](const QString& line) { console << line; });
  }
  void TearDown() override {
    qm::setConsoleSink(nullptr);
    qm::setBarAnimationsEnabled(true);
    qm::platform::overrideOs(std::nullopt);
    QSettings().clear();
  }

  QStringList console;
};

// The app, made by the test with the options it needs.
class AppTest : public IsolatedTest {
 protected:
  void TearDown() override {
    app.reset();
    IsolatedTest::TearDown();
  }

  // With `started`, the start-up tasks run; the window stays hidden. A
  // restart makes the new app before the old one goes, as a second launch.
  qm::Application& makeApp(const qm::AppOptions& options = testAppOptions(), bool started = true) {
    app = std::make_unique<qm::Application>(options);
    if (started) app->start(false);
    return *app;
  }
  qm::HomePageState& page() { return app->page(); }
  qm::CalcState& state() { return app->state(); }
  // A key in the app's language.
  QString T(std::string_view key) const { return app->translator().T(key); }
  QString T(const char* key) const { return app->translator().T(key); }
  void refresh() { qmtest::refresh(page().refresher()); }
  int settle() { return qmtest::settle(page().refresher()); }
  void select(std::string_view character) { selectCharacter(state(), page().refresher(), character); }
  // A language by its saved name ("en", "zh_CN", "ja"), then a refresh.
  void setLocale(std::string_view name) {
    const std::optional<qm::LocaleId> locale = qm::parseSavedLocale(name);
    ASSERT_TRUE(locale.has_value()) << name;
    app->translator().setLocale(*locale);
    refresh();
  }
  // Until the start-up version check has an answer either way.
  bool waitForVersionCheck(int ms = 10000) {
    return QTest::qWaitFor(
        [&] {
          const qm::VersionCheck v = page().startup().versionCheck();
          return v == qm::VersionCheck::Known || v == qm::VersionCheck::Failed;
        },
        ms);
  }

  std::unique_ptr<qm::Application> app;
};

// The started page after its first refresh, for tests that tap its widgets.
// By default the window is shown at 1600 x 1000; an empty size keeps the
// window's own.
class StartedPageTest : public AppTest {
 protected:
  explicit StartedPageTest(QSize window = {1600, 1000}, bool shown = true) : window_(window), shown_(shown) {}

  void SetUp() override {
    AppTest::SetUp();
    makeApp();
    frame = qobject_cast<qm::PageFrame*>(page().frame());
    ASSERT_NE(frame, nullptr);
    if (window_.isValid()) app->window().resize(window_);
    if (shown_) app->window().show();
    refresh();
  }

  qm::PageFrame* frame = nullptr;

 private:
  QSize window_;
  bool shown_;
};

// A page of its own, outside the app's window, for tests that give it the
// frame they need.
class BarePageTest : public IsolatedTest {
 protected:
  void SetUp() override {
    IsolatedTest::SetUp();
    translator = std::make_unique<qm::Translator>(QM_SOURCE_DIR "/assets", "en_US");
    themes = std::make_unique<qm::ThemeStore>();
    page = std::make_unique<qm::HomePageState>(state, *themes, *translator, qm::AppSettings{}, qm::StartupTimings{});
  }
  void TearDown() override {
    page.reset();
    themes.reset();
    translator.reset();
    IsolatedTest::TearDown();
  }

  // Puts the frame on the page and shows the page.
  void showFrame(qm::PageFrame* f) {
    frame = f;
    page->setFrame(frame);
    page->show();
  }
  void refresh() { qmtest::refresh(page->refresher()); }
  void select(std::string_view character) { selectCharacter(state, page->refresher(), character); }
  // A key in the page's language.
  QString T(std::string_view key) const { return translator->T(key); }
  QString T(const char* key) const { return translator->T(key); }

  qm::CalcState state;
  std::unique_ptr<qm::Translator> translator;
  std::unique_ptr<qm::ThemeStore> themes;
  std::unique_ptr<qm::HomePageState> page;
  qm::PageFrame* frame = nullptr;
};

}  // namespace qmtest
