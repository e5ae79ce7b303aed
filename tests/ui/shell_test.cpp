// The application shell: start-up tasks, drawer, languages, themes, autosave.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSlider>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include "appcore/buildcode.h"
#include "appcore/inivalue.h"
#include "appcore/themes.h"
#include "app/drawer.h"
#include "app/mainwindow.h"
#include "app/navigator.h"
#include "app/startuptasks.h"
#include "app/themestore.h"
#include "calc/tables.h"
#include "platform/platforminfo.h"
#include "shell/application.h"
#include "tests/ui/app_fixture.h"
#include "tests/ui/shell_loopback.h"
#include "tests/ui/size_limit.h"
#include "widgets/console.h"
#include "widgets/expansiontile.h"
#include "widgets/scrollbehavior.h"
#include "widgets/snackbarhost.h"
#include "widgets/translator.h"

namespace {

using qm::Application;
using qm::AppOptions;
using qm::MainWindow;
using qm::VersionCheck;

constexpr const char* kNotice = R"({"data":{"id":1,"attributes":{
  "emergencycn":"服务器维护","emergencyen":"Server <b>maintenance</b> tonight","emergencyjp":"メンテナンス",
  "historycn":"更新记录","historyen":"<a href='x'>History</a> of changes","historyjp":"更新履歴"}}})";

std::string versionBody(const std::string& v) { return R"({"data":{"id":1,"attributes":{"version":")" + v + R"("}}})"; }

class ShellTest : public qmtest::AppTest {
 protected:
  // Autosave soon after start and then often, so that tests can wait for it.
  AppOptions options(const std::string& contentServer = "") {
    AppOptions o = qmtest::testAppOptions();
    o.settings.contentServer = contentServer;
    o.settings.httpTimeoutMs = 3000;
    o.timings = {0, 20};
    return o;
  }
  qm::Drawer& drawer() { return *app->page().drawerHost().drawer(); }
  // Start-up replies ask for their refresh when they come: every request
  // ends first, then the refreshes run.
  void settle() {
    ASSERT_TRUE(qmtest::requestsEnded(app->page().context().http));
    AppTest::settle();
  }
};

TEST_F(ShellTest, NoticeAndNewVersionShowInTheDrawerAsPlainText) {
  qmtest::LoopbackServer server;
  server.set("/api/version", 200, versionBody("10.1"));  // 10.1 > 2.8 numerically
  server.set("/api/notificaiton", 200, kNotice);
  makeApp(options(server.base()));
  ASSERT_TRUE(waitForVersionCheck());
  settle();
  EXPECT_EQ(app->page().startup().versionCheck(), VersionCheck::Known);
  EXPECT_TRUE(app->state().newversionOn);
  EXPECT_EQ(drawer().officialWebsite()->subtitle(), "New version 10.1 is available, please update");
  ASSERT_TRUE(drawer().notificationsTop()->isVisibleTo(&drawer()));
  EXPECT_FALSE(drawer().notificationsBottom()->isVisibleTo(&drawer()));
  EXPECT_EQ(drawer().notificationsTop()->subtitle(), "Server <b>maintenance</b> tonight");
  for (QLabel* l : drawer().notificationsTop()->findChildren<QLabel*>()) {
    EXPECT_EQ(l->textFormat(), Qt::PlainText);
    if (l->text().startsWith("Server")) {  // the notice is red
      EXPECT_EQ(l->palette().color(l->foregroundRole()), QColor(0xF4, 0x43, 0x36));
    }
  }

  app->page().drawerHost().onNotifications();
  auto* dlg = app->window().findChild<QDialog*>("notificationsDialog");
  ASSERT_NE(dlg, nullptr);
  auto* history = dlg->findChild<QLabel*>("historyText");
  auto* bar = dlg->findChild<QLabel*>("noticeBar");
  ASSERT_TRUE(history && bar);
  EXPECT_EQ(history->text(), "<a href='x'>History</a> of changes");
  EXPECT_EQ(history->textFormat(), Qt::PlainText);
  EXPECT_EQ(bar->textFormat(), Qt::PlainText);
  const QString labelBefore = app->page().model().label;
  dlg->reject();
  EXPECT_EQ(app->page().model().label, labelBefore);  // a dismissed dialog hands no result
}

TEST_F(ShellTest, NoticeLanguageFollowsTheInterfaceLanguage) {
  qmtest::LoopbackServer server;
  server.set("/api/version", 200, versionBody("2.8"));
  server.set("/api/notificaiton", 200, kNotice);
  const std::pair<const char*, const char*> cases[] = {
      {"en", "Server <b>maintenance</b> tonight"}, {"zh_CN", "服务器维护"}, {"ja", "メンテナンス"}};
  for (auto [locale, notice] : cases) {
    SCOPED_TRACE(locale);
    QSettings().setValue("locale", locale);
    makeApp(options(server.base()));
    ASSERT_TRUE(waitForVersionCheck());
    settle();
    EXPECT_EQ(app->state().emergencytext, notice);
    EXPECT_FALSE(app->state().newversionOn);
    EXPECT_EQ(drawer().officialWebsite()->subtitle(), T("This is the latest version"));
    app.reset();
  }
}

TEST_F(ShellTest, AFailedVersionCheckClaimsNothing) {
  struct Case {
    const char* name;
    int status;
    std::string body;
  };
  const Case cases[] = {
      {"server error", 500, versionBody("9.9")},
      {"not JSON", 200, "<html>busy</html>"},
      {"version not a number", 200, versionBody("2.x")},
      {"version of the wrong type", 200, R"({"data":{"attributes":{"version":3}}})"},
      {"no attributes", 200, R"({"data":[]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qmtest::LoopbackServer server;
    server.set("/api/version", c.status, c.body);
    server.set("/api/notificaiton", 200, kNotice);
    makeApp(options(server.base()));
    ASSERT_TRUE(waitForVersionCheck());
    settle();
    EXPECT_EQ(app->page().startup().versionCheck(), VersionCheck::Failed);
    EXPECT_EQ(drawer().officialWebsite()->subtitle(), "");
    EXPECT_FALSE(drawer().notificationsTop()->isVisibleTo(&drawer()));
    EXPECT_EQ(app->state().emergencytext, "");
    app.reset();
  }
}

TEST_F(ShellTest, ASlowServerRunsIntoTheTimeOut) {
  qmtest::LoopbackServer server;
  server.set("/api/version", 200, versionBody("9.0"), 800);
  server.set("/api/notificaiton", 200, kNotice);
  AppOptions o = options(server.base());
  o.settings.httpTimeoutMs = 150;
  makeApp(o);
  ASSERT_TRUE(waitForVersionCheck());
  EXPECT_EQ(app->page().startup().versionCheck(), VersionCheck::Failed);
  EXPECT_FALSE(app->state().newversionOn);
  app.reset();  // before the server, which finishes the slow answer first
}

TEST_F(ShellTest, NoServerMeansNoRequestAndNoVersionText) {
  // Nothing listens on the first address; the second is not configured at all.
  for (std::string server : {std::string("http://127.0.0.1:1"), std::string()}) {
    SCOPED_TRACE(server);
    makeApp(options(server));
    if (!server.empty()) {
      ASSERT_TRUE(waitForVersionCheck());
    }
    settle();
    EXPECT_NE(app->page().startup().versionCheck(), VersionCheck::Known);
    EXPECT_EQ(drawer().officialWebsite()->subtitle(), "");
    app.reset();
  }
}

TEST_F(ShellTest, HitCounterIsCalledOnceOnThisPlatformsPath) {
  qmtest::LoopbackServer server;
  server.set("/hit/quellmark-test/linuxcounter", 200, R"({"count":7})");
  AppOptions o = options();
  o.settings.hitCounter = server.base();
  o.settings.hitCounterNamespace = "quellmark-test";
  makeApp(o);
  EXPECT_TRUE(QTest::qWaitFor([&] { return console.contains(R"(hit counter: {"count":7})"); }, qmtest::kHangGuardMs));
  EXPECT_EQ(server.hits("/hit/quellmark-test/linuxcounter"), 1);
}

TEST_F(ShellTest, AutosaveStoresTheBuildAndARestartRestoresIt) {
  makeApp(options());
  app->page().drawerHost().onSelectCharacter("karveth");
  app->state().level = 90;
  app->state().holgarbasicatk = 650;
  app->page().refresher().requestRefresh();
  ASSERT_TRUE(QTest::qWaitFor([] { return QSettings().value("savedstate").toString().contains(R"("level":90)"); },
                              qmtest::kHangGuardMs));
  EXPECT_TRUE(console.contains("saved"));
  EXPECT_TRUE(QTest::qWaitFor([] { return QSettings().value("selectedThemeId").toInt() == 25; }, qmtest::kHangGuardMs));

  app.reset();
  makeApp(options());
  EXPECT_EQ(app->state().level, 90);
  EXPECT_EQ(app->state().holgarbasicatk, 650);
  EXPECT_EQ(app->page().model().field("holgarbasicatk").text(), "650");
  EXPECT_EQ(app->themes().currentIndex(), 25);
  EXPECT_EQ(app->state().character, "karveth");
}

TEST_F(ShellTest, UnreadableSavedBuildStartsCleanAndIsKeptUntilTheUserChangesSomething) {
  const char* cases[] = {
      "{not json", "[1,2,3]",
      R"({"character":"tervane"})",            // "level" and the rest missing
      R"({"character":"nobody","level":90})",  // unknown character
  };
  const std::string startCode = [] {
    qm::CalcState s;
    return qm::exportdata(s);
  }();
  for (const char* stored : cases) {
    SCOPED_TRACE(stored);
    QSettings().clear();
    QSettings().setValue("savedstate", stored);
    makeApp(options());
    EXPECT_EQ(app->state().level, 80);
    EXPECT_EQ(app->themes().currentIndex(), 0);
    EXPECT_EQ(qm::exportdata(app->state()), startCode);
    QSignalSpy ticks(&app->page().startup(), &qm::StartupTasks::autosaveRan);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.size() >= 3; }, 20000));  // several autosave periods
    for (const auto& tick : ticks) EXPECT_FALSE(tick[0].toBool());
    EXPECT_EQ(QSettings().value("savedstate").toString(), stored);

    app->state().level = 70;
    app->page().refresher().requestRefresh();
    EXPECT_TRUE(QTest::qWaitFor([] { return QSettings().value("savedstate").toString().contains(R"("level":70)"); },
                                qmtest::kHangGuardMs));
    app.reset();
  }
}

// A stored build this version refuses (one an older version took) is kept
// aside for good, and the user is told which key was refused, with its text
// to copy, at each start until they close that notice.
TEST_F(ShellTest, ARefusedStoredBuildIsKeptAsideAndToldUntilClosed) {
  const std::string start = qm::exportdata(qm::CalcState{});
  auto storedWith = [&](const std::string& from, const std::string& to) {
    std::string code = start;
    return QString::fromStdString(code.replace(code.find(from), from.size(), to));
  };
  const QString outOfRange = storedWith(R"("lommenhp":50000)", R"("lommenhp":123456)");
  const QString missing = storedWith(R"("level":80,)", "");
  qm::SnackBarHost* snack = nullptr;
  auto told = [&] { return snack->isVisibleTo(app->page().window()); };
  auto button = [&](const QString& text) -> QAbstractButton* {
    for (QAbstractButton* b : snack->findChildren<QAbstractButton*>())
      if (b->text() == text && b->isVisibleTo(snack)) return b;
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
  };
  auto restart = [&] {
    app.reset();
    makeApp(qmtest::testAppOptions());
    snack = qm::SnackBarHost::of(&app->page());
  };

  QSettings().setValue("savedstate", outOfRange);
  restart();
  EXPECT_EQ(console.filter("saved build not restored: ").size(), 1);
  ASSERT_TRUE(told());
  EXPECT_EQ(
      snack->text(),
      "Your saved build could not be restored: \"lommenhp\" has a value it cannot use. Copy it to mend it by hand");
  // A change of the user's is autosaved over the stored build; the text aside stays.
  app->state().level = 70;
  app->page().refresher().requestRefresh();
  app->page().startup().autosave();
  EXPECT_TRUE(QSettings().value("savedstate").toString().contains(R"("level":70)"));
  EXPECT_EQ(QSettings().value("refusedstate").toString(), outOfRange);

  // Not closed: told again at the next start, though the stored build now loads.
  restart();
  EXPECT_EQ(app->state().level, 70);
  ASSERT_TRUE(told());
  EXPECT_TRUE(snack->text().contains("\"lommenhp\"")) << snack->text().toStdString();
  // "Copy" keeps the notice, for another copy, until its "×".
  for (int i = 0; i < 2; ++i) {
    QGuiApplication::clipboard()->clear();
    QAbstractButton* copy = button(i ? "Copied" : "Copy");
    ASSERT_TRUE(copy);
    copy->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), outOfRange);
    ASSERT_TRUE(told());
    EXPECT_TRUE(snack->text().contains("\"lommenhp\"")) << snack->text().toStdString();
  }
  restart();
  ASSERT_TRUE(told());
  QAbstractButton* closeCopied = button(QStringLiteral("\u00D7"));
  ASSERT_TRUE(closeCopied);
  closeCopied->click();
  EXPECT_FALSE(told());
  restart();
  EXPECT_FALSE(told());

  // Another refused build takes the place aside and is told anew; the "×" closes it too.
  QSettings().setValue("savedstate", missing);
  restart();
  ASSERT_TRUE(told());
  EXPECT_TRUE(snack->text().contains("\"level\" is missing")) << snack->text().toStdString();
  EXPECT_EQ(QSettings().value("refusedstate").toString(), missing);
  QAbstractButton* close = button(QStringLiteral("\u00D7"));
  ASSERT_TRUE(close);
  close->click();
  EXPECT_FALSE(told());
  restart();
  EXPECT_FALSE(told());
  EXPECT_EQ(QSettings().value("refusedstate").toString(), missing);
  // Its text never reaches the console.
  for (const QString& line : console) EXPECT_FALSE(line.contains("123456")) << line.toStdString();
}

// A stored build edited by hand without quotes reads as a list (the
// preferences file splits it at its commas and drops its quotes): it is kept
// aside as the file holds it and told like any other that cannot be read, not
// lost to the autosave. The store writes the file again at the first start,
// without those quotes: that is still the same stored build, so the copy aside
// and the mark of its closed notice stay as they were, start after start.
TEST_F(ShellTest, AStoredBuildWithoutQuotesIsKeptAsideAndTold) {
  const QString code = QString::fromStdString(qm::exportdata(qm::CalcState{})).replace("\"level\":80", "\"level\":70");
  qm::SnackBarHost* snack = nullptr;
  auto told = [&] { return snack->isVisibleTo(app->page().window()); };
  auto click = [&](const QString& text) {
    for (QAbstractButton* b : snack->findChildren<QAbstractButton*>())
      if (b->text() == text && b->isVisibleTo(snack)) return b->click();
    ADD_FAILURE() << "no button " << text.toStdString();
  };
  QStringList read;
  for (const int closedAt : {1, 2}) {
    SCOPED_TRACE(closedAt);
    app.reset();
    QSettings().clear();
    {
      QFile prefs(QSettings().fileName());
      ASSERT_TRUE(QDir().mkpath(QFileInfo(prefs).path()));
      ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
      prefs.write("[General]\nsavedstate=" + code.toUtf8() + "\n");
    }
    ASSERT_EQ(QSettings().value("savedstate").typeId(), QMetaType::QStringList);
    read = QSettings().value("savedstate").toStringList();
    for (int start = 1; start <= 3; ++start) {
      SCOPED_TRACE(start);
      app.reset();
      makeApp(qmtest::testAppOptions());
      snack = qm::SnackBarHost::of(&app->page());
      EXPECT_EQ(app->state().level, 80);
      EXPECT_EQ(QSettings().value("savedstate").toStringList(), read);
      // Kept as the file held it at first, quotes and all.
      EXPECT_EQ(QSettings().value("refusedstate").toString().toStdString(), code.toStdString());
      ASSERT_EQ(told(), start <= closedAt);
      if (told()) {
        EXPECT_EQ(snack->text(),
                  "Your saved build could not be restored: it is not a build code. Copy it to mend it by hand");
        click("Copy");
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), code.toStdString());
      }
      if (start == closedAt) click(QStringLiteral("\u00D7"));
      QFile prefs(QSettings().fileName());
      ASSERT_TRUE(prefs.open(QIODevice::ReadOnly));
      // The store has written the file again: the quotes are gone there.
      EXPECT_NE(qm::iniValueBytes(prefs.readAll().toStdString(), "savedstate"), code.toStdString());
    }
  }

  app->page().startup().autosave();
  EXPECT_EQ(QSettings().value("savedstate").toStringList(), read);
  app->state().level = 60;
  app->page().refresher().requestRefresh();
  app->page().startup().autosave();
  EXPECT_TRUE(QSettings().value("savedstate").toString().contains(R"("level":60)"));
  EXPECT_EQ(QSettings().value("refusedstate").toString().toStdString(), code.toStdString());
}

// A preferences file past the cap is not read again for a value's bytes: the
// value the store reads is kept aside, written out again as before that
// reading, never a part of the file cut at the cap (an earlier line of the
// key, the start of its value). The real build outlives the autosave of a
// change and the next start.
TEST_F(ShellTest, AStoredBuildInAPreferencesFilePastTheCapIsKeptWhole) {
  const QByteArray code =
      QString::fromStdString(qm::exportdata(qm::CalcState{})).replace("\"level\":80", "\"level\":70").toUtf8();
  const QByteArray earlier = QByteArray(code).replace("\"level\":70", "\"level\":60");
  constexpr qsizetype kCap = 16 * 1024 * 1024;
  const QByteArray head = "[General]\n";
  auto comment = [](qsizetype bytes) { return "; " + QByteArray(bytes - 3, 'x') + "\n"; };
  struct Case {
    const char* what;
    QByteArray file;
  };
  const Case cases[] = {
      {"written twice, the last past the cap",
       head + "savedstate=" + earlier + "\n" + comment(kCap) + "savedstate=" + code + "\n"},
      {"a value across the cap", head + comment(kCap - head.size() - 20) + "savedstate=" + code + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app.reset();
    QSettings().clear();
    {
      QFile prefs(QSettings().fileName());
      ASSERT_TRUE(QDir().mkpath(QFileInfo(prefs).path()));
      ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
      prefs.write(c.file);
    }
    ASSERT_GT(c.file.size(), kCap);
    ASSERT_EQ(QSettings().value("savedstate").typeId(), QMetaType::QStringList);
    const QString real = QSettings().value("savedstate").toStringList().join(',');
    ASSERT_TRUE(real.contains("level:70")) << real.left(80).toStdString();

    makeApp(qmtest::testAppOptions());
    qm::SnackBarHost* snack = qm::SnackBarHost::of(&app->page());
    ASSERT_TRUE(snack->isVisibleTo(app->page().window()));
    EXPECT_EQ(snack->text(),
              "Your saved build could not be restored: it is not a build code. Copy it to mend it by hand");
    EXPECT_EQ(QSettings().value("refusedstate").toString().toStdString(), real.toStdString());
    app->state().level = 50;
    app->page().refresher().requestRefresh();
    app->page().startup().autosave();
    EXPECT_TRUE(QSettings().value("savedstate").toString().contains(R"("level":50)"));
    EXPECT_EQ(QSettings().value("refusedstate").toString().toStdString(), real.toStdString());

    app.reset();
    makeApp(qmtest::testAppOptions());
    EXPECT_EQ(app->state().level, 50);
    EXPECT_EQ(QSettings().value("refusedstate").toString().toStdString(), real.toStdString());
  }
}

// A stored build edited by hand that the preferences file reads as no text
// at all (a point, a size, a rectangle, none, a list with such a part, any
// other value) is kept aside and told with its text as the file holds it,
// byte for byte, never read as empty and lost to the autosave.
TEST_F(ShellTest, AStoredBuildReadAsNoTextIsKeptAsideAndTold) {
  const QString code = QString::fromStdString(qm::exportdata(qm::CalcState{})).replace("\"level\":80", "\"level\":70");
  struct Case {
    QByteArray line;  // as written after "savedstate="; empty: the value below, written by the file itself
    QVariant value;
    int type;         // as the file reads it
    QByteArray kept;  // empty: the line as the file holds it
  };
  const Case cases[] = {
      {"@Point(1 2)", {}, QMetaType::QPoint, {}},
      {"@Size(3 -4)", {}, QMetaType::QSize, {}},
      {"@Rect(1 2 30 40)", {}, QMetaType::QRect, {}},
      {"@Invalid()", {}, QMetaType::UnknownType, {}},
      {"abc, @Point(1 2)", {}, QMetaType::QVariantList, {}},
      {"  abc ,  @Point(1 2)\t; the comment is not the value's", {}, QMetaType::QVariantList, "abc ,  @Point(1 2)"},
      {"\"a, b\" , @Size(1 2)", {}, QMetaType::QVariantList, {}},
      {"abc\xF0\xFF, @Point(1 2)", {}, QMetaType::QVariantList, {}},  // no UTF-8: kept as bytes
      {QString(code).replace("\"level\":70", "\"level\":70,@Point(5 6)").toUtf8(), {}, QMetaType::QVariantList, {}},
      {QString(code).replace("\"level\":70", "\"level\":70,@mine").toUtf8(), {}, QMetaType::QVariantList, {}},
      {{}, QVariantMap{{"level", 70}}, QMetaType::QVariantMap, {}},
      {{}, QVariantMap{{"level", 70}, {"x", QString::fromLatin1("\xF0")}}, QMetaType::QVariantMap, {}},
  };
  const QRegularExpression lineOfKey("(?:^|\n)savedstate=([^\n]*)");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.left(40).toStdString());
    app.reset();
    QSettings().clear();
    QByteArray kept = c.kept.isEmpty() ? c.line : c.kept;
    if (c.line.isEmpty()) {
      QSettings().setValue("savedstate", c.value);
      QSettings().sync();
      QFile prefs(QSettings().fileName());
      ASSERT_TRUE(prefs.open(QIODevice::ReadOnly));
      const QRegularExpressionMatch m = lineOfKey.match(QString::fromLatin1(prefs.readAll()));
      ASSERT_TRUE(m.hasMatch());
      kept = m.captured(1).toLatin1();
    } else {
      QFile prefs(QSettings().fileName());
      ASSERT_TRUE(QDir().mkpath(QFileInfo(prefs).path()));
      ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
      prefs.write("[General]\nsavedstate=" + c.line + "\n");
    }
    const QVariant stored = QSettings().value("savedstate");
    ASSERT_TRUE(QSettings().contains("savedstate"));
    ASSERT_EQ(stored.typeId(), c.type);
    makeApp(qmtest::testAppOptions());
    qm::SnackBarHost* snack = qm::SnackBarHost::of(&app->page());
    ASSERT_TRUE(snack->isVisibleTo(app->page().window()));
    EXPECT_EQ(snack->text(),
              "Your saved build could not be restored: it is not a build code. Copy it to mend it by hand");
    // Kept as a text when it is UTF-8, else as its bytes.
    auto keptAside = [] {
      const QVariant v = QSettings().value("refusedstate");
      return v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
    };
    EXPECT_EQ(keptAside(), kept);
    EXPECT_EQ(QSettings().value("refusedstate").typeId(),
              QString::fromUtf8(kept).toUtf8() == kept ? QMetaType::QString : QMetaType::QByteArray);
    EXPECT_EQ(app->state().level, 80);
    // Its "Copy" copies that text.
    for (QAbstractButton* b : snack->findChildren<QAbstractButton*>())
      if (b->text() == "Copy") b->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(kept));

    // Kept until a change of the user's is autosaved; the text aside stays,
    // at the next start too, though the store wrote the file again.
    app->page().startup().autosave();
    EXPECT_EQ(QSettings().value("savedstate"), stored);
    app.reset();
    makeApp(qmtest::testAppOptions());
    EXPECT_EQ(QSettings().value("savedstate"), stored);
    EXPECT_EQ(keptAside(), kept);
    EXPECT_TRUE(qm::SnackBarHost::of(&app->page())->isVisibleTo(app->page().window()));
    app->state().level = 60;
    app->page().refresher().requestRefresh();
    app->page().startup().autosave();
    EXPECT_TRUE(QSettings().value("savedstate").toString().contains(R"("level":60)"));
    EXPECT_EQ(keptAside(), kept);
  }
}

// The bytes read for a key of the preferences file are what the store reads
// there: written back alone, they read as the same value.
TEST(PreferencesFile, AValuesBytesReadAsTheStoreReadsThem) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  int n = 0;
  auto read = [&](const QByteArray& file) {
    const QString path = dir.filePath(QString("p%1.conf").arg(++n));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(file);
    f.close();
    return QSettings(path, QSettings::IniFormat).value("k");
  };
  struct Case {
    QByteArray file;
    QByteArray bytes;  // read for "k"
  };
  const Case cases[] = {
      {"k=@Point(1 2)\n", "@Point(1 2)"},
      {"[General]\nk = a, b  ; note\n", "a, b"},
      {"[general]\r\nk=a,@Size(1 2)\r\n", "a,@Size(1 2)"},
      {"\xEF\xBB\xBFk=x, y\n", "x, y"},
      {"k=\"a\nb\", @Point(3 4)\n", "\"a\nb\", @Point(3 4)"},
      {"k=a\\\r\n b, @Size(1 2)\n", "a\\\r\n b, @Size(1 2)"},
      {"k=\"x;y\", z\n", "\"x;y\", z"},
      {"k=\"x=y\", z\n", "\"x=y\", z"},
      {";k=old\nk=@Point(5 5);x\n", "@Point(5 5)"},
      {"k=@Point(1 1)\n[Other]\nk=@Point(2 2)\n[General]\nk=@Point(3 3)\n", "@Point(3 3)"},
      {"k=@Point(1 1)\n[%General]\nk=@Point(2 2)\n", "@Point(1 1)"},
      {"%6B=@Point(6 6)\n", "@Point(6 6)"},
      {"[Other]\nk=@Point(2 2)\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    const std::optional<std::string> bytes = qm::iniValueBytes(c.file.toStdString(), "k");
    if (c.bytes.isEmpty()) {
      EXPECT_EQ(bytes, std::nullopt);
      EXPECT_FALSE(read(c.file).isValid());
      continue;
    }
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(QByteArray::fromStdString(*bytes), c.bytes);
    EXPECT_EQ(read("[General]\nk=" + c.bytes + "\n"), read(c.file));
  }
}

// A stored build of the version before the cap loads with its custom ratios
// above the cap at the cap, and says which once: the autosave stores the
// build as loaded. A refused build's notice, which comes back, goes first.
TEST_F(ShellTest, AStoredOlderBuildWithRatiosAboveTheCapLoadsAndIsToldOnce) {
  std::ifstream in(QM_SOURCE_DIR "/tests/core/fixtures/older_build_codes.txt");
  std::string karveth;
  ASSERT_TRUE(std::getline(in, karveth));
  QSettings().setValue("savedstate", QString::fromStdString(karveth));
  QSettings().setValue("refusedstate", "{not a build");
  qm::SnackBarHost* snack = nullptr;
  auto restart = [&] {
    app.reset();
    makeApp(qmtest::testAppOptions());
    snack = qm::SnackBarHost::of(&app->page());
  };

  restart();
  EXPECT_EQ(app->state().character, "karveth");
  EXPECT_EQ(app->state().level, 90);
  EXPECT_EQ(app->state().manualelementalburst, qm::kMaxCustomRatio);
  EXPECT_EQ(app->page().model().field("manualelementalburst").text(), "10000.0");
  ASSERT_TRUE(snack->isVisibleTo(app->page().window()));
  EXPECT_EQ(snack->text(), "Custom ratios above 10000% were loaded as 10000%: manualelementalburst");
  app->page().startup().autosave();
  EXPECT_TRUE(QSettings().value("savedstate").toString().contains(R"("manualelementalburst":10000.0)"));

  restart();
  EXPECT_EQ(app->state().manualelementalburst, qm::kMaxCustomRatio);
  ASSERT_TRUE(snack->isVisibleTo(app->page().window()));
  EXPECT_TRUE(snack->text().startsWith("Your saved build could not be restored")) << snack->text().toStdString();
}

// While it lives, the preferences sit under a plain file: no folder can be
// made there, whatever rights the test runs with.
class UnwritablePreferences {
 public:
  UnwritablePreferences() : home_(QFileInfo(QFileInfo(QSettings().fileName()).absolutePath()).absolutePath()) {
    EXPECT_TRUE(blocker_.open());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, blocker_.fileName() + "/prefs");
  }
  ~UnwritablePreferences() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home_); }

 private:
  QString home_;
  QTemporaryFile blocker_;
};

// Whether the folder cannot be made or a file-size limit cuts the write,
// which Qt reports as no error: told once, and the file before kept.
TEST_F(ShellTest, AFailedAutosaveIsToldOnceUntilASaveSucceeds) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<void>()> failing;
  };
  const Case cases[] = {
      {"the folder cannot be made", [] { return std::make_shared<UnwritablePreferences>(); }},
      {"a file-size limit", [] { return std::make_shared<qmtest::FileSizeLimit>(1024); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    console.clear();
    makeApp(qmtest::testAppOptions());
    std::vector<qm::Notice> told;
    app->page().startup().setNotices({[&](const qm::Notice& n, const QString&) { told.push_back(n); }, {}});
    const qm::Notice failure = qm::errorNotice("your build could not be saved automatically");
    auto autosaveTimes = [&](int n) {
      for (int i = 0; i < n; ++i) app->page().startup().autosave();
    };
    auto fileBytes = [] {
      QFile prefs(QSettings().fileName());
      return prefs.open(QIODevice::ReadOnly) ? prefs.readAll() : QByteArray();
    };
    app->state().level = 70;
    const QByteArray before = fileBytes();
    {
      const std::shared_ptr<void> failing = c.failing();
      autosaveTimes(3);
      ASSERT_EQ(told.size(), 1u);
      EXPECT_EQ(told[0], failure);
      EXPECT_EQ(console.count("autosave failed"), 3);
    }
    EXPECT_EQ(fileBytes(), before);
    // Written again: nothing to tell, and the next failure is told anew.
    autosaveTimes(2);
    EXPECT_EQ(told.size(), 1u);
    EXPECT_TRUE(QSettings().value("savedstate").toString().contains("\"level\":70"));
    {
      const std::shared_ptr<void> failing = c.failing();
      autosaveTimes(2);
      ASSERT_EQ(told.size(), 2u);
      EXPECT_EQ(told[1], failure);
    }
    app.reset();
  }
}

TEST_F(ShellTest, AStoredBuildThatCannotBeRestoredIsNamedWithoutItsText) {
  const char* cases[] = {
      "{\"character\":\"tervane\",\"level\": hunter2secret",  // broken JSON
      "hunter2secret",
      "{\"character\":\"tervane\",\"level\":1e400, \"hunter2secret\":1}",  // a number out of range
  };
  for (const char* stored : cases) {
    SCOPED_TRACE(stored);
    console.clear();
    QSettings().setValue("savedstate", stored);
    makeApp(qmtest::testAppOptions());
    EXPECT_EQ(console.filter("saved build not restored").size(), 1);
    for (const QString& line : console) {
      EXPECT_FALSE(line.contains("hunter2")) << line.toStdString();
      EXPECT_FALSE(line.contains("1e400")) << line.toStdString();
    }
    EXPECT_EQ(QSettings().value("savedstate").toString(), stored);
    app.reset();
  }
}

TEST_F(ShellTest, NothingSavedStoresTheStartBuild) {
  QSettings().setValue("savedstate", "999");
  makeApp(options());
  EXPECT_TRUE(
      QTest::qWaitFor([] { return QSettings().value("savedstate").toString().startsWith("{"); }, qmtest::kHangGuardMs));
}

// The app ends before any autosave tick (the test's first is minutes away):
// by its window closed and the app dropped, or by its event loop ended (a
// closed last window, a quit, a signal), where the build must be stored
// before the page goes.
enum class End { WindowClosed, LoopEnded };

void endApp(std::unique_ptr<Application>& app, End end) {
  if (end == End::LoopEnded) {
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
  } else {
    app->window().close();
  }
}

TEST_F(ShellTest, AChangeMadeJustBeforeTheEndIsStoredAtIt) {
  for (End end : {End::WindowClosed, End::LoopEnded}) {
    SCOPED_TRACE(end == End::LoopEnded ? "loop ended" : "window closed");
    QSettings().clear();
    makeApp(qmtest::testAppOptions());
    app->page().drawerHost().onSelectCharacter("karveth");
    app->state().level = 90;
    app->page().refresher().requestRefresh();
    settle();  // the character's own weapon comes with it
    const std::string changed = qm::exportdata(app->state());
    endApp(app, end);
    if (end == End::LoopEnded) {  // stored while the page was whole
      EXPECT_EQ(QSettings().value("savedstate").toString().toStdString(), changed);
    }
    app.reset();
    EXPECT_EQ(QSettings().value("savedstate").toString().toStdString(), changed);

    makeApp(qmtest::testAppOptions());
    EXPECT_EQ(app->state().character, "karveth");
    EXPECT_EQ(app->state().level, 90);
    app.reset();
  }
}

// Both the end of the event loop and the application's going store a changed
// build, whichever comes first: one that cannot be stored is tried, and told,
// once. A failed autosave tick before leaves the change for the end to store.
TEST_F(ShellTest, AStoreThatFailsAtTheEndIsToldOnceAndAFailedTickLeavesItToTheEnd) {
  for (End end : {End::WindowClosed, End::LoopEnded}) {
    for (bool writableAtTheEnd : {false, true}) {
      SCOPED_TRACE(std::string(end == End::LoopEnded ? "loop ended" : "window closed") +
                   (writableAtTheEnd ? ", a tick failed, writable at the end" : ", unwritable at the end"));
      QSettings().clear();
      console.clear();
      makeApp(qmtest::testAppOptions());
      app->state().level = 90;
      app->page().refresher().requestRefresh();
      settle();
      const std::string changed = qm::exportdata(app->state());
      {
        UnwritablePreferences unwritable;
        if (writableAtTheEnd) {
          app->page().startup().autosave();
        } else {
          endApp(app, end);
          app.reset();
        }
      }
      EXPECT_EQ(console.count("autosave failed"), 1);
      if (writableAtTheEnd) {
        endApp(app, end);
        app.reset();
        EXPECT_EQ(console.count("autosave failed"), 1);
        EXPECT_EQ(QSettings().value("savedstate").toString().toStdString(), changed);
      }
    }
  }
}

// Left alone, a stored build is not written again at the end: one that could
// not be read stays in the file as it stood, byte for byte, its copy aside
// too; one that was read stays as stored.
TEST_F(ShellTest, AnUnchangedBuildIsNotWrittenAtTheEnd) {
  // As the file quotes a text; the readable one is read, but not written so.
  auto quoted = [](QByteArray text) { return '"' + text.replace("\\", "\\\\").replace("\"", "\\\"") + '"'; };
  const QByteArray unreadable = quoted(R"({"character":"nobody", "level":90})");
  const QByteArray readable =
      quoted(QByteArray::fromStdString(qm::exportdata(qm::CalcState{})).replace("\"level\":80", "\"level\": 70"));
  auto fileValue = [](const char* key) {
    QFile prefs(QSettings().fileName());
    EXPECT_TRUE(prefs.open(QIODevice::ReadOnly));
    return qm::iniValueBytes(prefs.readAll().toStdString(), key);
  };
  for (End end : {End::WindowClosed, End::LoopEnded}) {
    for (const QByteArray& stored : {unreadable, readable}) {
      SCOPED_TRACE((end == End::LoopEnded ? "loop ended, " : "window closed, ") + stored.toStdString());
      QSettings().clear();
      {
        QFile prefs(QSettings().fileName());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(prefs).path()));
        ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
        prefs.write("[General]\nsavedstate=" + stored + "\n");
      }
      makeApp(qmtest::testAppOptions());
      settle();
      const std::optional<std::string> before = fileValue("savedstate");
      const std::optional<std::string> asideBefore = fileValue("refusedstate");
      ASSERT_TRUE(before);
      EXPECT_EQ(asideBefore.has_value(), stored == unreadable);
      endApp(app, end);
      app.reset();
      EXPECT_EQ(fileValue("savedstate"), before);
      EXPECT_EQ(fileValue("refusedstate"), asideBefore);
    }
  }
}

TEST_F(ShellTest, AutosaveWaitsForItsDelayThenTicksEveryPeriod) {
  // The real timings scaled down: first tick at delay + period, then every
  // period. Timers may fire a little early (coarse timers), never much.
  AppOptions o = options();
  o.timings = {300, 200};
  QElapsedTimer clock;
  std::vector<qint64> ticks;
  qm::setConsoleSink([&](const QString& l) {
    if (l == "saved") ticks.push_back(clock.elapsed());
  });
  clock.start();
  makeApp(o);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.size() >= 3; }, 20000));
  EXPECT_GE(ticks[0], 450);
  // A repeating timer keeps its schedule, so a late tick (a loaded machine)
  // shortens the gap after it: the third tick is measured from the start,
  // at delay + 3 periods less what coarse timers may come early.
  EXPECT_GE(ticks[2], 840);
  EXPECT_TRUE(QSettings().value("savedstate").toString().startsWith("{"));
  EXPECT_EQ(qm::StartupTimings{}.autosaveDelayMs, 10000);
  EXPECT_EQ(qm::StartupTimings{}.autosavePeriodMs, 5000);
}

TEST_F(ShellTest, WindowIsTitledQuellmarkAndOpensMaximised) {
  app = std::make_unique<Application>(options());
  app->start();
  EXPECT_EQ(app->window().windowTitle(), "Quellmark");
  EXPECT_TRUE(QTest::qWaitFor([&] { return app->window().isMaximized(); }, 10000));
  EXPECT_EQ(app->window().navigator()->depth(), 1);
}

// Threads of this process with that name.
int threadsNamed(const std::string& name) {
  int n = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::string comm;
    std::getline(std::ifstream(task.path() / "comm"), comm);
    n += comm == name;
  }
  return n;
}

// The network library waits for the window's first paint: when it paints, no
// transport runs yet, though the start-up requests were asked; then they go.
TEST_F(ShellTest, TheWindowPaintsBeforeTheNetworkLibraryLoads) {
  qmtest::LoopbackServer server;
  server.set("/api/version", 200, versionBody("10.1"));
  server.set("/api/notificaiton", 200, kNotice);
  app = std::make_unique<Application>(options(server.base()));
  struct AtFirstPaint : QObject {
    int transports = -1;
    bool eventFilter(QObject* watched, QEvent* e) override {
      if (e->type() == QEvent::Paint && transports < 0) transports = threadsNamed("qm-transport");
      return QObject::eventFilter(watched, e);
    }
  } atFirstPaint;
  app->window().installEventFilter(&atFirstPaint);
  app->start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return atFirstPaint.transports >= 0; }, qmtest::kHangGuardMs));
  EXPECT_EQ(atFirstPaint.transports, 0);
  EXPECT_TRUE(waitForVersionCheck(qmtest::kHangGuardMs));
  EXPECT_EQ(page().startup().versionCheck(), qm::VersionCheck::Known);
  app->window().removeEventFilter(&atFirstPaint);
}

TEST(MainWindowPlace, FirstOpenFitsTheScreensAvailableArea) {
  struct Case {
    QRect available, expected;
  };
  const Case cases[] = {
      {{0, 0, 1920, 1040}, {0 + 192, 0 + 104, 1536, 832}},  // four fifths of a large screen
      {{0, 0, 1440, 870}, {80, 35, 1280, 800}},             // at least 1280 x 800
      {{0, 30, 1366, 738}, {43, 30, 1280, 738}},            // no taller than the area
      {{100, 0, 1024, 600}, {100, 0, 1024, 600}},           // a small screen: all of it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.available.width() << "x" << c.available.height());
    const QRect r = MainWindow::firstGeometry(c.available);
    EXPECT_EQ(r, c.expected);
    EXPECT_TRUE(c.available.contains(r));
  }
}

TEST_F(ShellTest, WindowReopensWithTheSizePlaceAndStateItClosedWith) {
  {
    app = std::make_unique<Application>(options());
    app->start();
    MainWindow& w = app->window();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.isMaximized(); }, 10000));
    w.showNormal();
    w.setGeometry(120, 90, 1100, 750);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isMaximized() && w.size() == QSize(1100, 750); }, 10000));
    w.close();
    app.reset();
  }
  {
    app = std::make_unique<Application>(options());
    app->start();
    MainWindow& w = app->window();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.isVisible(); }, 10000));
    EXPECT_FALSE(w.isMaximized());
    EXPECT_EQ(w.geometry(), QRect(120, 90, 1100, 750));
    w.showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.isMaximized(); }, 10000));
    w.close();
    app.reset();
  }
  app = std::make_unique<Application>(options());
  app->start();
  EXPECT_TRUE(QTest::qWaitFor([&] { return app->window().isMaximized(); }, 10000));
}

// Narrowed from a width where the page's columns scroll on their own to one
// where they take their natural height, the window settles: a column's bar
// and width used to toggle without end here, down to a stack overflow.
TEST_F(ShellTest, NarrowingTheWindowBelowTheOwnScrollWidthSettlesTheColumns) {
  makeApp(options());
  app->page().drawerHost().onSelectCharacter("faylinne");
  app->window().resize(1280, 800);
  app->window().show();
  for (auto [w, h] : {std::pair{1000, 900}, {1280, 800}, {1000, 700}}) {
    app->window().resize(w, h);
    qmtest::settleLayouts();
    const auto columns = app->page().frame()->findChildren<QScrollArea*>();
    int checked = 0;
    for (QScrollArea* c : columns) {
      if (c->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff || !c->widget()) continue;
      if (c->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) ++checked;
      const int room = c->verticalScrollBar()->isVisible() ? c->viewport()->width() : c->width();
      EXPECT_EQ(c->widget()->width(), std::max(room, c->widget()->minimumSizeHint().width())) << w;
    }
    EXPECT_EQ(checked > 0, w <= 1200) << w;
  }
}

TEST_F(ShellTest, MouseDragScrollsThePageAndTheSwipeStillWorks) {
  makeApp(options());
  app->window().resize(700, 800);  // columns stacked: the page body scrolls
  app->window().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&app->window()));
  settle();
  // A spot of the page that is no control (the character picture).
  const QPoint at(350, 300);
  QWidget* spot = app->window().childAt(at);
  ASSERT_NE(spot, nullptr);
  ASSERT_FALSE(qobject_cast<QAbstractButton*>(spot) || qobject_cast<QAbstractSlider*>(spot))
      << spot->metaObject()->className();
  QWindow* window = app->window().windowHandle();
  QScrollArea* body = app->page().model().pageScrollController.area();
  ASSERT_TRUE(body && body->verticalScrollBar()->maximum() > 100);
  body->verticalScrollBar()->setValue(0);

  // Through the window, as a real mouse: up by 80 scrolls the page down.
  auto drag = [&](std::initializer_list<QPoint> offsets) {
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    QPoint p = at;
    for (QPoint target : offsets) {
      const QPoint to = at + target;
      while (p != to) {
        QPoint step = to - p;
        step.rx() = std::clamp(step.x(), -10, 10);
        step.ry() = std::clamp(step.y(), -10, 10);
        p += step;
        QTest::mouseMove(window, p);
      }
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, p);
  };
  drag({QPoint(0, -80)});
  EXPECT_GT(app->page().model().pageScrollController.offset(), 50);
  EXPECT_FALSE(app->state().spoilermode);

  body->verticalScrollBar()->setValue(0);
  settle();
  drag({QPoint(130, 0), QPoint(0, 0)});  // right, then back left
  EXPECT_TRUE(app->state().spoilermode);
  EXPECT_EQ(app->page().model().pageScrollController.offset(), 0);
}

TEST_F(ShellTest, RequestsOfOneTurnMakeOneRefresh) {
  makeApp(options());
  settle();
  int before = app->page().refresher().refreshCount();
  for (int i = 0; i < 50; ++i) app->page().refresher().requestRefresh();
  app->page().context().setLabelAndRefresh(QString("user1"));
  app->page().context().setLabelAndRefresh(std::nullopt);
  ASSERT_TRUE(qmtest::refreshedSince(app->page().refresher(), before));
  EXPECT_EQ(app->page().refresher().refreshCount(), before + 1);
  EXPECT_EQ(app->page().model().label, "user1");
}

// A panel that records what it was shown.
struct RecordingPanel : qm::Panel {
  std::vector<std::string> characters;
  void refresh(const qm::CalcState& s) override { characters.push_back(s.character); }
};

// The shown controls the style draws from the palette (not from a role's sheet).
std::vector<const QWidget*> shownReaders(const QWidget& root) {
  std::vector<const QWidget*> out;
  for (const QWidget* w : root.findChildren<QWidget*>())
    if (w->isVisible() && !w->property(qm::kOwnColoursProperty).toBool() && !w->property("qmRole").isValid() &&
        (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
         qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSlider*>(w)))
      out.push_back(w);
  return out;
}

// The theme's own colours on a widget that reads them, and on one made later.
void expectThemeRoles(const QWidget* w, QRgb highlight, QRgb button, const char* what) {
  EXPECT_EQ(w->palette().color(QPalette::Highlight), QColor(highlight)) << what;
  EXPECT_EQ(w->palette().color(QPalette::Button), QColor(button)) << what;
}

TEST_F(ShellTest, ThemeFollowsTheCharacterAndPanelsSeeIt) {
  makeApp(options());
  app->window().show();
  RecordingPanel panel;
  app->page().refresher().addPanel(&panel);
  app->page().drawerHost().onSelectCharacter("karveth");
  settle();
  EXPECT_EQ(app->themes().currentIndex(), 25);
  EXPECT_EQ(app->themes().current().primary, QColor(0xF4, 0x43, 0x36));  // red 500
  EXPECT_EQ(app->themes().current().onError, QColor(0xD3, 0x2F, 0x2F));  // red 700
  ASSERT_FALSE(panel.characters.empty());
  EXPECT_EQ(panel.characters.back(), "karveth");
  // Selections and buttons carry white text: the red deep enough for it (700).
  const std::vector<const QWidget*> readers = shownReaders(app->window());
  ASSERT_FALSE(readers.empty());
  for (const QWidget* w : readers) expectThemeRoles(w, 0xD32F2F, 0xFFCDD2, w->metaObject()->className());
  // Widgets with a themed role follow at once, also ones made later.
  auto* appBar = app->window().findChild<QWidget*>("appBar");
  ASSERT_NE(appBar, nullptr);
  EXPECT_TRUE(appBar->styleSheet().contains("#ffcdd2", Qt::CaseInsensitive));  // red 100
  QPushButton later;
  later.setProperty("qmRole", "primaryButton");
  EXPECT_TRUE(later.styleSheet().contains("#d32f2f", Qt::CaseInsensitive));
  QDialog dialog;
  auto* box = new QLineEdit(&dialog);
  dialog.show();
  expectThemeRoles(&dialog, 0xD32F2F, 0xFFCDD2, "a dialog opened after the switch");
  expectThemeRoles(box, 0xD32F2F, 0xFFCDD2, "its field");

  // Whatever writes `character`, the theme follows it.
  app->state().character = "quessa";
  app->page().refresher().requestRefresh();
  settle();
  EXPECT_EQ(panel.characters.back(), "quessa");
  EXPECT_EQ(app->themes().currentIndex(), 9);

  app->page().drawerHost().onSelectCharacter("diy");
  settle();
  EXPECT_EQ(app->themes().currentIndex(), 17);
  for (const QWidget* w : shownReaders(app->window()))
    expectThemeRoles(w, 0x757575, 0xF5F5F5, w->metaObject()->className());  // grey 600, grey 100
  expectThemeRoles(box, 0x757575, 0xF5F5F5, "the shown dialog's field, grey");
  EXPECT_TRUE(appBar->styleSheet().contains("#f5f5f5", Qt::CaseInsensitive));  // grey 100
  later.show();
  EXPECT_TRUE(later.styleSheet().contains("#757575", Qt::CaseInsensitive));
  app->page().refresher().removePanel(&panel);
}

// Bringing a reader up to date can make and polish more readers in the
// middle of a switch: every shown reader still takes the new theme, and the
// ones made then take it as they show.
TEST(ThemeFollowers, ASwitchReachesEveryShownReaderWhileMoreAreMade) {
  qm::ThemeStore themes;
  themes.apply();
  class Maker : public QPushButton {
   public:
    using QPushButton::QPushButton;
    bool armed = false;
    std::vector<QPushButton*> made;

   protected:
    void changeEvent(QEvent* e) override {
      QPushButton::changeEvent(e);
      if (e->type() != QEvent::PaletteChange || !armed || !made.empty()) return;
      for (int i = 0; i < 300; ++i) {
        auto* b = new QPushButton(parentWidget());
        b->ensurePolished();  // a follower from here on
        made.push_back(b);
      }
    }
  };
  QWidget host;
  std::vector<QPushButton*> shown;
  auto* maker = new Maker(&host);
  for (int i = 0; i < 60; ++i) shown.push_back(i == 30 ? maker : new QPushButton(&host));
  host.show();
  maker->armed = true;
  themes.setTheme(25);  // red: selections in red 700
  ASSERT_FALSE(maker->made.empty());
  int stale = 0;
  for (QPushButton* b : shown) stale += b->palette().color(QPalette::Highlight) != QColor(0xD32F2F);
  EXPECT_EQ(stale, 0);
  maker->made.back()->show();
  EXPECT_EQ(maker->made.back()->palette().color(QPalette::Highlight), QColor(0xD32F2F));
}

// A reader takes only the followed roles on a switch: the palette of any
// theme is the start theme's with those roles of the new one.
TEST(ThemePalette, OnlyTheFollowedRolesDifferBetweenThemes) {
  for (int start : {0, 13, 99}) {
    for (int index = -1; index <= static_cast<int>(qm::kCharacterCount); ++index) {
      QPalette followed = qm::themePalette(qm::makeTheme(start));
      qm::setThemeRoles(followed, qm::makeTheme(index));
      EXPECT_TRUE(followed == qm::themePalette(qm::makeTheme(index))) << start << " -> " << index;
    }
  }
}

// A switch reaches only the widgets that read the theme's colours: the
// application palette stays, no widget is walked for it, and a hidden reader
// or role widget takes the theme when it shows.
TEST_F(ShellTest, ASwitchReachesOnlyTheReadersAndHiddenOnesWhenShown) {
  makeApp(options());
  app->window().show();
  settle();
  struct Counter : QObject {
    int applicationPaletteChanges = 0;
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() == QEvent::ApplicationPaletteChange) ++applicationPaletteChanges;
      return QObject::eventFilter(o, e);
    }
  } counter;
  qApp->installEventFilter(&counter);
  QWidget hiddenHolder;
  auto* hiddenField = new QLineEdit(&hiddenHolder);
  auto* hiddenRole = new QPushButton(&hiddenHolder);
  hiddenRole->setProperty("qmRole", "primaryButton");
  hiddenHolder.show();
  hiddenHolder.hide();
  const QPalette before = QApplication::palette();

  app->page().drawerHost().onSelectCharacter("karveth");
  settle();
  EXPECT_EQ(counter.applicationPaletteChanges, 0);
  EXPECT_TRUE(QApplication::palette().isCopyOf(before));
  const std::vector<const QWidget*> readers = shownReaders(app->window());
  ASSERT_FALSE(readers.empty());
  for (const QWidget* w : readers) expectThemeRoles(w, 0xD32F2F, 0xFFCDD2, w->metaObject()->className());

  hiddenHolder.show();
  expectThemeRoles(hiddenField, 0xD32F2F, 0xFFCDD2, "a field shown after the switch");
  EXPECT_TRUE(hiddenRole->styleSheet().contains("#d32f2f", Qt::CaseInsensitive));
  app->page().drawerHost().openDrawer();
  ASSERT_FALSE(drawer().characterTiles().empty());
  const QWidget* drawerTile = drawer().characterTiles().front();
  ASSERT_TRUE(QTest::qWaitFor([&] { return drawerTile->isVisible(); }, qmtest::kHangGuardMs));
  expectThemeRoles(drawerTile, 0xD32F2F, 0xFFCDD2, "a tile of the drawer");
  qApp->removeEventFilter(&counter);
}

// The index is written once after a run of switches, not on each, and a
// close right after a switch still keeps it.
TEST_F(ShellTest, ThemeIndexIsStoredAfterARunOfSwitchesAndOnClose) {
  for (bool closeAtOnce : {false, true}) {
    SCOPED_TRACE(closeAtOnce ? "closed at once" : "left open");
    QSettings().clear();
    makeApp(options());
    settle();
    QSettings().setValue("selectedThemeId", 3);
    for (const char* c : {"karveth", "quessa", "callisra"}) app->page().drawerHost().onSelectCharacter(c);
    const int last = app->themes().currentIndex();
    EXPECT_EQ(QSettings().value("selectedThemeId").toInt(), 3);  // nothing written per switch
    if (closeAtOnce) {
      app.reset();
      EXPECT_EQ(QSettings().value("selectedThemeId").toInt(), last);
    } else {
      EXPECT_TRUE(
          QTest::qWaitFor([&] { return QSettings().value("selectedThemeId").toInt() == last; }, qmtest::kHangGuardMs));
      app.reset();
    }
  }
}

TEST_F(ShellTest, StoredThemeIndexOutsideTheRosterShowsTheFallbackTheme) {
  for (int stored : {99, -1, static_cast<int>(qm::kCharacterCount)}) {
    SCOPED_TRACE(stored);
    QSettings().clear();
    QSettings().setValue("selectedThemeId", stored);
    makeApp(options());
    settle();
    EXPECT_TRUE(app->themes().current().fallback);
    EXPECT_EQ(app->state().character, "tervane");
    EXPECT_EQ(drawer().characterTiles().size(), qm::characterinfo().size());
    app->page().drawerHost().onSelectCharacter("callisra");
    EXPECT_FALSE(app->themes().current().fallback);
    app.reset();
  }
}

TEST_F(ShellTest, LanguageSwitchRetitlesTheDrawerAtOnceAndSurvivesARestart) {
  makeApp(options());
  settle();
  EXPECT_EQ(drawer().buildBrowser()->title(), "Panel Dojo");
  EXPECT_FALSE(drawer().recommendedVideo()->isVisibleTo(&drawer()));

  app->page().drawerHost().onLanguageZhCN();
  settle();
  EXPECT_EQ(drawer().buildBrowser()->title(), "面板道场");
  EXPECT_EQ(drawer().characterTiles().front()->title(), T("tervane"));
  EXPECT_NE(T("tervane"), "tervane");
  EXPECT_TRUE(drawer().recommendedVideo()->isVisibleTo(&drawer()));
  EXPECT_EQ(drawer().chinese()->title(), "简体中文");  // language names stay as they are
  EXPECT_EQ(QSettings().value("locale").toString(), "zh_CN");

  app.reset();
  makeApp(options());
  settle();
  EXPECT_EQ(app->translator().locale().text(), "zh_CN");
  EXPECT_EQ(drawer().buildBrowser()->title(), "面板道场");

  app->page().drawerHost().onLanguageJa();
  settle();
  EXPECT_EQ(drawer().buildBrowser()->title(), "パネル道場");
  EXPECT_FALSE(drawer().recommendedVideo()->isVisibleTo(&drawer()));
}

TEST_F(ShellTest, EveryTextThePageShowsHasAnEnglishKey) {
  // Keys reach the lookup from tables too; any that falls through to itself
  // is missing from en.json. Walk every character with every tile open.
  makeApp(options());
  app->window().resize(1600, 1000);
  app->window().show();
  app->state().spoilermode = true;
  app->translator().clearMissingKeys();
  for (const qm::CharacterInfo& c : qm::characterinfo()) {
    app->page().drawerHost().onSelectCharacter(std::string(c.key));
    settle();
    for (auto* tile : app->window().findChildren<qm::ExpansionTile*>()) tile->setExpanded(true);
    settle();
  }
  app->page().drawerHost().openDrawer();
  app->page().drawerHost().onNotifications();
  settle();
  QStringList missing;
  for (const std::string& k : app->translator().table().missingKeys()) missing << QString::fromStdString(k);
  EXPECT_TRUE(missing.isEmpty()) << "not in assets/langs/en.json: " << missing.join(" | ").toStdString();
}

TEST_F(ShellTest, FirstStartFollowsTheSystemLocale) {
  const std::pair<const char*, const char*> cases[] = {
      {"ja_JP", "ja"}, {"zh_CN", "zh_CN"}, {"zh_TW", "en"}, {"de_DE", "en"}};
  for (auto [system, expected] : cases) {
    SCOPED_TRACE(system);
    QSettings().clear();
    AppOptions o = options();
    o.systemLocale = system;
    makeApp(o);
    EXPECT_EQ(app->translator().locale().text(), expected);
    app.reset();
  }
}

TEST_F(ShellTest, DrawerListsTheRosterAndHidesMobileEntries) {
  makeApp(options());
  settle();
  auto visibleCharacters = [&] {
    int n = 0;
    for (auto* t : drawer().characterTiles()) n += t->isVisibleTo(&drawer());
    return n;
  };
  // A tile per roster row, in drawer order; the unreleased ones hidden.
  const auto roster = qm::characterinfo();
  ASSERT_EQ(drawer().characterTiles().size(), roster.size());
  int released = 0;
  for (std::size_t i = 0; i < roster.size(); ++i) {
    EXPECT_EQ(drawer().characterTiles()[i]->title(), T(roster[i].key)) << roster[i].key;
    released += !roster[i].spoiler;
  }
  EXPECT_LT(released, static_cast<int>(roster.size()));
  EXPECT_EQ(visibleCharacters(), released);
  QStringList entries = drawer().visibleEntries();
  EXPECT_EQ(entries.last(), "Notifications|");  // no notice: the entry comes last
  EXPECT_EQ(entries.at(entries.size() - 2), "#Settings");
  EXPECT_FALSE(entries.contains("Lommen|"));

  app->state().spoilermode = true;
  app->page().refresher().requestRefresh();
  settle();
  EXPECT_EQ(visibleCharacters(), static_cast<int>(roster.size()));

  qm::platform::overrideOs(qm::OsKind::IOS);
  app->page().refresher().requestRefresh();
  settle();
  entries = drawer().visibleEntries();
  EXPECT_TRUE(entries.contains("App Icon|"));
  EXPECT_TRUE(entries.contains("Setup Widget|"));
}

TEST_F(ShellTest, DrawerEntriesAndLinksOpenTheirPages) {
  makeApp(options());
  qm::Navigator* nav = app->window().navigator();
  drawer().buildBrowser()->click();
  ASSERT_EQ(nav->depth(), 2);
  EXPECT_FALSE(app->page().drawerHost().isDrawerOpen());
  nav->pop();
  EXPECT_EQ(nav->depth(), 1);

  app->page().startup().handleUniLink("QUELLMARK://Widget/Open");
  EXPECT_EQ(nav->depth(), 2);
  app->page().startup().handleUniLink("tessmoor://app/import?uid=");  // empty id: nothing
  EXPECT_EQ(nav->depth(), 2);
  int opened = 0;
  app->page().context().openImportDialog = [&] { ++opened; };
  app->page().startup().handleUniLink("tessmoor://app/import?uid=123456789");
  EXPECT_EQ(nav->depth(), 1);  // pages above the main page are closed
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(app->state().uid, "123456789");
  EXPECT_EQ(app->page().model().field("uid").text(), "123456789");
  app->page().startup().handleUniLink("https://example.invalid/");
  EXPECT_TRUE(console.contains("no link handler valid"));
}

}  // namespace

namespace {

TEST(ShellPageFields, FieldsFollowTheirControllerUnlessTheUserIsTyping) {
  QWidget window;
  auto* a = new QLineEdit(&window);
  auto* b = new QLineEdit(&window);
  qm::TextController ctl("500");
  qm::bindLineEdit(a, &ctl);
  EXPECT_EQ(a->text(), "500");
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  b->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return b->hasFocus(); }, 10000));

  ctl.setText("650");  // e.g. a loaded build
  EXPECT_EQ(a->text(), "650");
  a->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return a->hasFocus(); }, 10000));
  QTest::keyClicks(a, "7");
  EXPECT_EQ(ctl.text(), "6507");  // typing reaches the controller
  ctl.setText("1");
  EXPECT_EQ(a->text(), "6507");  // the focused field keeps the user's text
  b->setFocus();
  ctl.setText("2");
  EXPECT_EQ(a->text(), "2");
}

TEST(ShellPageFields, CaptureRendersTheKeyedWidgetAsPng) {
  qm::CaptureController capture;
  EXPECT_TRUE(capture.capturePng().isEmpty());
  QLabel card("card");
  card.resize(120, 40);
  capture.key.widget = &card;
  QImage img = QImage::fromData(capture.capturePng(2.0), "PNG");
  EXPECT_EQ(img.size(), QSize(240, 80));
}

}  // namespace

namespace {

// A list taller than its view: labels, a button and a slider.
struct DragScrollFixture {
  QWidget window;
  QScrollArea* area = new QScrollArea(&window);
  QLabel* label = new QLabel("text");
  QPushButton* button = new QPushButton("button");
  QSlider* slider = new QSlider(Qt::Horizontal);
  QLabel* selectable = new QLabel("selectable text");
  int clicks = 0;
  qm::DragScrollBehavior behavior;

  DragScrollFixture() {
    auto* content = new QWidget;
    auto* col = new QVBoxLayout(content);
    for (QWidget* w : std::initializer_list<QWidget*>{label, button, slider, selectable}) {
      w->setFixedHeight(40);
      col->addWidget(w);
    }
    selectable->setTextInteractionFlags(Qt::TextSelectableByMouse);
    col->addSpacing(2000);
    area->setWidget(content);
    area->setWidgetResizable(true);
    area->setGeometry(0, 0, 300, 300);
    window.resize(300, 300);
    QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
    window.show();
  }
  // Presses at the middle of `w`, moves up by `dy` in steps, releases.
  // Events go to `w` (as to the widget that has the press); positions are
  // kept fixed in the window, while the content moves under the pointer.
  void dragUp(QWidget* w, int dy) {
    const QPoint p = w->mapTo(&window, w->rect().center());
    QTest::mousePress(w, Qt::LeftButton, {}, w->mapFrom(&window, p));
    for (int step = 10; step <= dy; step += 10) QTest::mouseMove(w, w->mapFrom(&window, p - QPoint(0, step)));
    QTest::mouseRelease(w, Qt::LeftButton, {}, w->mapFrom(&window, p - QPoint(0, dy)));
  }
  int offset() const { return area->verticalScrollBar()->value(); }
};

TEST(ShellScrollBehavior, MouseDragScrollsUnlessAControlOwnsIt) {
  DragScrollFixture f;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.window));
  ASSERT_GT(f.area->verticalScrollBar()->maximum(), 200);

  f.dragUp(f.label, 60);  // plain content scrolls with the pointer
  EXPECT_NEAR(f.offset(), 60 - QApplication::startDragDistance(), 12);
  EXPECT_FALSE(f.behavior.dragging());

  f.area->verticalScrollBar()->setValue(0);
  f.dragUp(f.slider, 60);  // a slider keeps its drag
  EXPECT_EQ(f.offset(), 0);
  f.dragUp(f.selectable, 60);  // so does selectable text
  EXPECT_EQ(f.offset(), 0);

  // A click on a button is a click; a drag that starts on it scrolls instead.
  QTest::mouseClick(f.button, Qt::LeftButton);
  EXPECT_EQ(f.clicks, 1);
  f.dragUp(f.button, 60);
  EXPECT_GT(f.offset(), 30);
  EXPECT_EQ(f.clicks, 1);
  EXPECT_FALSE(f.button->isDown());
}

}  // namespace
