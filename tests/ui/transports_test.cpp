// Save, paste, share, export and import of builds; the showcase import dialog;
// the countdown button and the swipe detector.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QSettings>
#include <QSlider>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include "appcore/buildcode.h"
#include "app/themestore.h"
#include "app/transports.h"
#include "dialogs/importdialog.h"
#include "dialogs/sharedialog.h"
#include "dialogs/showcaseimport.h"
#include "mainpage/frame.h"
#include "mainpage/mainpage.h"
#include "widgets/filedialog.h"
#include "platform/platforminfo.h"
#include "shell/application.h"
#include "tests/ui/shell_loopback.h"
#include "tests/ui/size_limit.h"
#include "tests/ui/transports_fixture.h"
#include "widgets/console.h"
#include "widgets/countdownbutton.h"
#include "widgets/snackbarhost.h"
#include "widgets/swipedetector.h"

namespace {

using qm::Notice;
using qm::NoticeColour;

// The token start() gives the app unless a test passes another. It is long enough for its first 16
// characters to be searched for in the console without a chance match.
constexpr const char* kToken =
    "5ec2e7f0a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c"
    "6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c"
    "6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c"
    "6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c";

// Returns the stored showcase reply whole, as a server would send it. A file that cannot be opened
// gives an empty text and no error here.
std::string fixtureText() {
  std::ifstream in(QM_SOURCE_DIR "/tests/core/fixtures/showcase_reply.json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

using Server = qmtest::LoopbackServer;

// A time-out that no test reaches: only what the test does ends the request.
constexpr int kNoDeadlineMs = 600000;

using qmtest::DroppingServer;

// start() builds an app and puts this fixture's members in place of the file dialogs and the
// browser. A test sets savePath, openPath and canOpen before it acts, and reads suggested and
// opened afterwards. start() does not reset notices or hides, so a test that starts a second app
// clears them itself where it counts.
class TransportsTest : public qmtest::TransportsAppTest {
 protected:
  // Can be called again within a test: the old transports go, the app is replaced, and new
  // transports are made for it. Connections to the old transports' signals end with them, so a
  // test has to connect again after each call.
  void start(const std::string& server = "", const std::string& token = kToken) {
    qm::AppOptions o = qmtest::serverAppOptions();
    o.settings.contentServer = server;
    o.settings.showcaseServer = server;
    if (server.empty()) o.settings.webSite.clear();
    o.settings.shareToken = token;
    o.settings.unreleasedCode = "vqz";
    dropTransports();  // never beside an app that is gone
    makeApp(o, false);
    makeTransports();
    // The handlers read the members when they are called, so a test may set a path or canOpen
    // after start(). An empty path stands for a cancelled dialog.
    qm::TransportPlatform p;
    p.chooseSaveFile = [this](const QString& name) {
      suggested = name;
      return savePath;
    };
    p.chooseOpenFile = [this] { return openPath; };
    p.openUrl = [this](const QUrl& u) {
      opened << u.toString();
      return canOpen;
    };
    transports->setPlatform(p);
  }

  std::vector<std::string> texts() const {
    std::vector<std::string> t;
    for (const Notice& n : notices) t.push_back(n.text);
    return t;
  }
  void setClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }
  // A snapshot of each variable by name. Comparing two of them shows a change in any variable, not
  // just in those a test thought of. The names come from allVars() itself, which is why the lookup
  // is dereferenced without a check.
  nlohmann::json wholeState() const {
    nlohmann::json o = nlohmann::json::object();
    for (const auto& v : qm::allVars()) o[std::string(v.name)] = *qm::getVar(app->state(), v.name);
    return o;
  }
  // Nothing the user owns or the token reaches the console.
  void expectConsoleClean(const QStringList& secrets) {
    // A plain substring search: an empty secret would be found in any line, so callers pass pieces
    // of real text.
    for (const QString& line : console)
      for (const QString& s : secrets) EXPECT_FALSE(line.contains(s)) << line.toStdString();
  }

  QString savePath, openPath, suggested;
  QStringList opened;
  bool canOpen = true;
};

// ---- Save, paste, export, import ---------------------------------------------------------

TEST_F(TransportsTest, SaveBuildKeepsTheListWithinItsBoundAndSaysWhenItDropsTheOldest) {
  start();
  struct Case {
    int stored;
    int after;
    const char* oldest;
    bool removed;
  };
  // The list holds at most 101 builds. From 0 it grows to 1, and from 100 to 101 with old0 still
  // in front. From 101 the new build would make 102, so old0 goes and old1 leads.
  for (const Case& c : {Case{0, 1, nullptr, false}, Case{100, 101, "old0", false}, Case{101, 101, "old1", true}}) {
    SCOPED_TRACE(c.stored);
    // The cases share one app, so the notices of the case before are dropped before they are
    // counted.
    notices.clear();
    QStringList items;
    for (int i = 0; i < c.stored; ++i) items << QString("old%1").arg(i);
    QSettings().setValue("items", items);
    transports->onSaveBuild();
    QStringList after = QSettings().value("items").toStringList();
    ASSERT_EQ(after.size(), c.after);
    if (c.oldest) {
      EXPECT_EQ(after.front(), c.oldest);
    }
    // The new build goes to the end, which makes the front of the list the oldest.
    EXPECT_EQ(after.back().toStdString(), qm::exportdata(state()));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], qm::savedBuildNotice(c.removed));
  }
  // The comparison in the loop tells the two outcomes apart for a user only if the two notices
  // read differently.
  EXPECT_NE(qm::savedBuildNotice(true).text, qm::savedBuildNotice(false).text);
  // old5 is one of the builds stored in the two longer cases: saving must not print the list.
  expectConsoleClean({"old5"});
}

// A failure reads in the user's language: a whole text by its own
// translation, one with a detail from elsewhere (a status, an address, a
// system's reason) by its lead's, the detail kept as it came.
TEST_F(TransportsTest, NoticesWithADetailShowTheirLeadInTheUsersLanguage) {
  start();
  QString shown;
  // Records the text as it would be shown, not the English notice. The hide handler stays empty,
  // and the translator given last is the one the texts are expected to follow.
  const qm::NoticeSink sink{[&](const Notice&, const QString& text) { shown = text; }, {}, &app->translator()};
  // Built by hand, so that the fault and its key are known without parsing a damaged code.
  qm::BuildResult missing;
  missing.fault = qm::BuildFault::missingKey;
  missing.faultKey = "level";
  struct Case {
    Notice notice;
    const char* zh;
    const char* ja;
  };
  // Each row pairs an English notice with the whole text expected in both languages. The detail
  // must come through unchanged, but its place may differ: the Japanese text for a link that would
  // not open puts the address before the verb.
  const Case cases[] = {
      {qm::failureNotice("Failed to post 404"), "上传失败：404", "送信に失敗しました：404"},
      {qm::failureNotice("Failed to get 500"), "获取失败：500", "取得に失敗しました：500"},
      {qm::failureNotice("Failed to get Connection refused"), "获取失败：Connection refused",
       "取得に失敗しました：Connection refused"},
      {qm::errorNotice("Could not launch https://site.example/build.html?id=57"),
       "错误：无法打开 https://site.example/build.html?id=57",
       "エラー：https://site.example/build.html?id=57 を開けませんでした"},
      {qm::errorNotice("No space left on device"), "错误：No space left on device", "エラー：No space left on device"},
      {qm::errorNotice("the clipboard holds no text"), "错误：剪贴板中没有文本",
       "エラー：クリップボードにテキストがありません"},
      {qm::failureNotice("Failed to load"), "加载失败", "読み込みに失敗しました"},
      {qm::buildErrorNotice(missing), "错误：配装代码已损坏：缺少“level”",
       "エラー：ビルドコードが壊れています：「level」がありません"},
  };
  for (const char* locale : {"zh_CN", "ja"}) {
    setLocale(locale);
    for (const Case& c : cases) {
      SCOPED_TRACE(locale + (" " + c.notice.text));
      // Emptied first, so that a notice which does not reach the sink fails instead of passing on
      // the text of the row before.
      shown.clear();
      qm::showNotice(sink, c.notice);
      EXPECT_EQ(shown.toStdString(), std::string_view(locale) == "ja" ? c.ja : c.zh);
      // Holds apart from the table: an English lead left in a translation is caught even if the
      // expected text had the same slip.
      EXPECT_FALSE(shown.contains("Failed") || shown.contains("Error")) << shown.toStdString();
    }
  }
  // English shows the texts as they were.
  setLocale("en");
  qm::showNotice(sink, qm::failureNotice("Failed to post 404"));
  EXPECT_EQ(shown, "Failed to post 404");
  qm::showNotice(sink, qm::errorNotice("No space left on device"));
  EXPECT_EQ(shown, "Error: No space left on device");
}

// A good code goes in through the dial's paste, and bad ones then through the column's. After each
// bad one the whole state and the theme must still be those of the good build.
TEST_F(TransportsTest, PasteAppliesAGoodCodeAndRefusesABadOneWhole) {
  start();
  qm::CalcState other;
  other.character = "karveth";
  other.level = 90;
  other.manualatk = 77;
  // A marker in the build: the console check at the end looks for its first part.
  other.artifactAselect = "privatesetname";
  const std::string code = qm::exportdata(other);

  setClipboard(QString::fromStdString(code));
  transports->onDialPasteBuild();
  EXPECT_EQ(state().level, 90);
  // The theme follows the character, and karveth's has index 25. The bad codes below must leave it
  // there, even the one that names an unknown character.
  EXPECT_EQ(app->themes().currentIndex(), 25);
  // The input field on the page is filled from the pasted state too, not just the state itself.
  EXPECT_EQ(app->page().model().field("manualatk").text(), "77");
  EXPECT_TRUE(notices.empty());

  struct Case {
    const char* what;
    QString text;
  };
  // Three of the rows are the good code with a single replacement, so each has exactly one thing
  // wrong with it. Should the exported format change so that a replacement finds nothing, the code
  // would be accepted and the row would fail for want of an error.
  const Case cases[] = {
      {"not JSON", "\"my private note"},
      {"required key missing", QString::fromStdString(code).replace("\"level\":90,", "")},
      {"unknown character", QString::fromStdString(code).replace("karveth", "nobody")},
      {"a number too large", QString::fromStdString(code).replace("\"level\":90,", "\"level\":90e99999,")},
      {"binary", QString::fromLatin1(QByteArray("\x00\x01\xff{\x7f", 6))},
      {"empty clipboard", QString()},
  };
  for (const Case& c : cases) {
    notices.clear();
    const nlohmann::json was = wholeState();
    // Tests for null and not for empty: only the row with a default QString clears the clipboard,
    // which then holds no text at all.
    if (c.text.isNull())
      QGuiApplication::clipboard()->clear();
    else
      setClipboard(c.text);
    transports->onPasteBuild();
    // Refused whole: a code that is wrong in one place must not leave the values it had right
    // behind in the state.
    EXPECT_EQ(wholeState(), was) << c.what;
    EXPECT_EQ(app->themes().currentIndex(), 25) << c.what;
    ASSERT_EQ(notices.size(), 1u) << c.what;
    EXPECT_TRUE(notices[0].text.starts_with("Error: ")) << notices[0].text;
    EXPECT_EQ(notices[0].colour, NoticeColour::Red);
    EXPECT_EQ(notices[0].durationMs, qm::kOneDayMs);
    EXPECT_TRUE(notices[0].closeAction);
  }
  // Looks for the note, the oversized number and the start of the good code. Neither what was
  // refused nor what was accepted may be printed.
  expectConsoleClean({"private", "90e99999", QString::fromStdString(code).left(40)});
}

// A code of the version before the cap, pasted or imported, loads with its
// ratios above the cap at the cap, and says which, once.
TEST_F(TransportsTest, AnOlderCodeWithRatiosAboveTheCapLoadsAndSaysWhich) {
  start();
  std::ifstream in(QM_SOURCE_DIR "/tests/core/fixtures/older_build_codes.txt");
  std::string karveth, diy;
  // The file holds one code to a line, karveth's first and diy's second; the test stops if either
  // is absent.
  ASSERT_TRUE(std::getline(in, karveth) && std::getline(in, diy));
  // The text keeps its %1, and the names of the capped fields travel in arg. Each expectation
  // below copies this notice and fills in arg and source.
  const Notice told{"Custom ratios above 10000% were loaded as 10000%: %1", NoticeColour::Primary, qm::kOneDayMs, true};

  setClipboard(QString::fromStdString(karveth));
  transports->onPasteBuild();
  EXPECT_EQ(state().character, "karveth");
  EXPECT_EQ(state().manualelementalburst, qm::kMaxCustomRatio);
  // The page's field shows the capped ratio as well, not the number that came with the code.
  EXPECT_EQ(app->page().model().field("manualelementalburst").text(), "10000.0");
  Notice want = told;
  want.arg = "manualelementalburst";
  want.source = "paste";
  EXPECT_EQ(notices, std::vector<Notice>{want});

  QTemporaryDir dir;
  openPath = dir.filePath("diy.txt");
  QFile f(openPath);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray::fromStdString(diy));
  f.close();
  notices.clear();
  // The second code comes from a file, to show that an import caps in the same way as a paste and
  // names itself as the source.
  transports->onImportData();
  EXPECT_EQ(state().character, "diy");
  EXPECT_EQ(state().manualnormalatk, qm::kMaxCustomRatio);
  EXPECT_EQ(state().manualchargedatk, qm::kMaxCustomRatio);
  // A ratio of 250 is under the cap: it loads as it is and is missing from the list of names in
  // the notice.
  EXPECT_EQ(state().manualplungeatk, 250.0);
  want.arg = "manualnormalatk, manualchargedatk";
  want.source = "import";
  EXPECT_EQ(notices, std::vector<Notice>{want});

  // The build as it now stands says nothing more.
  notices.clear();
  // The exported build already holds the capped ratios, so pasting it finds nothing to cut and
  // stays silent.
  setClipboard(QString::fromStdString(qm::exportdata(state())));
  transports->onPasteBuild();
  EXPECT_TRUE(notices.empty());
}

// The same clipboard text goes to both paste buttons. The dial's takes it for a build code and
// reports an error, while the column's recognises it and turns the mode on.
TEST_F(TransportsTest, UnreleasedCodeOnlyFromTheColumnPaste) {
  start();
  setClipboard("vqz");
  transports->onDialPasteBuild();
  EXPECT_FALSE(state().spoilermode);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_TRUE(notices[0].text.starts_with("Error: "));

  notices.clear();
  transports->onPasteBuild();
  EXPECT_TRUE(state().spoilermode);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], qm::unreleasedNotice());
  // The console tells that the mode changed, but the check after this one makes sure that it does
  // not print the code.
  EXPECT_TRUE(console.contains("spoilermode:true"));
  expectConsoleClean({"vqz"});

  // The swipe turns it on the same way; a swipe that did not complete does nothing.
  start();
  transports->onUnreleasedSwipe(false);
  // The second app starts with the mode off, so this shows that the broken-off swipe changed
  // nothing, and the next one has something to change.
  EXPECT_FALSE(state().spoilermode);
  transports->onUnreleasedSwipe(true);
  EXPECT_TRUE(state().spoilermode);
}

// Exports a build, replaces it with the default one and imports the file. The build must come back
// so exactly that exporting it again gives the same text.
TEST_F(TransportsTest, ExportThenImportRestoresTheBuild) {
  start();
  QTemporaryDir dir;
  app->page().drawerHost().onSelectCharacter("diy");
  state().character = "diy";
  state().level = 70;
  state().stat3CDpercent = 21.8;
  state().manualnormalatk = 150.5;
  state().weapon = "hollisant";
  // Taken once the state is complete: the file and the state after the import are both compared
  // with this text.
  const std::string before = qm::exportdata(state());

  savePath = dir.filePath("out.txt");
  transports->onExportData();
  // The name offered in the save dialog is made from the character, here diy.
  EXPECT_EQ(suggested, "diy.txt");
  QFile f(savePath);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll().toStdString(), before);

  // Something else, then the file back.
  setClipboard(QString::fromStdString(qm::exportdata(qm::CalcState{})));
  transports->onDialPasteBuild();
  // Makes sure that the paste really replaced the build; otherwise the import could do nothing and
  // the checks after it would still pass.
  ASSERT_NE(qm::exportdata(state()), before);
  openPath = savePath;
  transports->onImportData();
  EXPECT_EQ(qm::exportdata(state()), before);
  // 17 is the index of diy's theme. The paste in between loaded the default build, so the import
  // has to bring the theme back along with the numbers.
  EXPECT_EQ(app->themes().currentIndex(), 17);
  EXPECT_EQ(app->page().model().field("manualnormalatk").text(), "150.5");
  EXPECT_TRUE(notices.empty());
  expectConsoleClean({QString::fromStdString(before).left(30)});

  // A cancelled dialog writes and reads nothing.
  savePath.clear();
  openPath.clear();
  transports->onExportData();
  transports->onImportData();
  // An empty path counts as a cancelled dialog, so neither call may touch the build.
  EXPECT_EQ(qm::exportdata(state()), before);
}

// Runs files that hold no usable build, and paths that are no file at all, through the same
// import. Each must give one red error and leave the whole state alone.
TEST_F(TransportsTest, ImportOfABadFileChangesNothing) {
  start();
  QTemporaryDir dir;
  struct Case {
    const char* what;
    QByteArray bytes;
  };
  const QByteArray code = QByteArray::fromStdString(qm::exportdata(qm::CalcState{}));
  QByteArray binary;
  // A fixed pattern that looks random, the same at each run: it starts 0, 239, and because 7919 is
  // odd it goes through all 256 byte values, zero included, before it repeats.
  for (int i = 0; i < 4096; ++i) binary.append(static_cast<char>((i * 7919) % 256));
  // The last two rows carry no bytes because no file is written for them; the loop recognises them
  // by their name and sets the path accordingly.
  const Case cases[] = {
      {"not UTF-8", QByteArray("{\"character\":\"\xff\xfe\"}")},
      {"binary", binary},
      {"not a build code", QByteArray("[1,2,3]")},
      {"a half build code", code.left(400)},
      {"empty", QByteArray()},
      // A good code padded to 2 MB is still refused by its size, unread.
      {"2 MB", code + QByteArray(2 * 1024 * 1024, ' ')},
      {"no such file", QByteArray()},
      {"a folder", QByteArray()},
  };
  // Moves the state off the default build, which is the one in the padded file, so loading that
  // file would show as a change.
  state().level = 60;
  for (const Case& c : cases) {
    notices.clear();
    console.clear();
    openPath = dir.filePath("in.txt");
    // Each row begins without the file, so it cannot read what the row before wrote.
    QFile::remove(openPath);
    // Compared as a std::string because what is a char pointer, and == on two of those would
    // compare addresses.
    if (c.what == std::string("no such file")) {
      openPath = dir.filePath("missing.txt");
    } else if (c.what == std::string("a folder")) {
      openPath = dir.path();
    } else {
      QFile f(openPath);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(c.bytes);
    }
    const nlohmann::json was = wholeState();
    transports->onImportData();
    EXPECT_EQ(wholeState(), was) << c.what;
    ASSERT_EQ(notices.size(), 1u) << c.what;
    EXPECT_TRUE(notices[0].text.starts_with("Error: ")) << notices[0].text;
    EXPECT_EQ(notices[0].colour, NoticeColour::Red) << c.what;
    // The start of the good code and the text of the file that is no build code: a refused file
    // must not be quoted in the console.
    expectConsoleClean({QString::fromLatin1(code.left(30)), "1,2,3"});
  }
}

// A FIFO or a device picked in the file dialog is refused at once: the
// window never waits for a writer, nor reads a device for ever.
TEST_F(TransportsTest, ImportOfWhatIsNotARegularFileNeverWaits) {
  start();
  QTemporaryDir dir;
  const QString fifo = dir.filePath("build.txt");
  // Nothing has the FIFO open for writing, so an ordinary blocking open for reading would wait
  // here for good.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  // The two paths would hold the window up in different ways: the FIFO while it is opened,
  // /dev/zero while it is read, as it has no end.
  for (const QString& path : {fifo, QString("/dev/zero")}) {
    SCOPED_TRACE(path.toStdString());
    notices.clear();
    console.clear();
    openPath = path;
    // Should the import wait on the FIFO, a writer that comes and goes after
    // ten seconds ends it, and the test fails on the writer having come.
    std::atomic<bool> done = false, writerCame = false;
    std::thread unblock([&] {
      // 1000 sleeps of 10 ms make the ten seconds. done is looked at before each sleep, so a
      // refusal at once costs the test about one of them.
      for (int i = 0; i < 1000 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (done) return;
      writerCame = true;
      // Opened without blocking, so that this thread cannot hang either: with no reader on the
      // FIFO the open simply fails. Closing it again gives a waiting reader its end of file.
      if (const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK); fd >= 0) ::close(fd);
    });
    const nlohmann::json was = wholeState();
    transports->onImportData();
    // Must come before the join. Otherwise the thread would sleep out its ten seconds and then
    // count as a writer that came, although the import was done.
    done = true;
    unblock.join();
    EXPECT_FALSE(writerCame) << "the import waited for a writer";
    EXPECT_EQ(wholeState(), was);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text, "Error: the file could not be read");
    // Exactly one line: the refusal is told once in the console with its reason, while the notice
    // has the more general text.
    EXPECT_EQ(console.filter("import refused: it is not a regular file").size(), 1) << console.join("\n").toStdString();
  }
}

// The folder of the chosen path does not exist, so the file cannot be created. The user gets one
// red error, no file appears, and the build stays as it was.
TEST_F(TransportsTest, ExportThatCannotBeWrittenSaysSo) {
  start();
  QTemporaryDir dir;
  const std::string before = qm::exportdata(state());
  savePath = dir.filePath("no/such/folder/out.txt");
  transports->onExportData();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_TRUE(notices[0].text.starts_with("Error: ")) << notices[0].text;
  EXPECT_EQ(notices[0].colour, NoticeColour::Red);
  EXPECT_FALSE(QFile::exists(savePath));
  EXPECT_EQ(qm::exportdata(state()), before);
}

// Under a file-size limit below what the store writes (a full disk cuts it
// the same way), the file before stays whole, byte for byte, and the
// failure is told as each store tells it.
TEST_F(TransportsTest, SaveBuildAndExportUnderAFileSizeLimitKeepTheFileBefore) {
  start();
  QTemporaryDir dir;
  // Makes the build in hand differ from the default one stored below, so a store that went through
  // would change the file and be noticed.
  state().level = 70;
  const QString earlier = QString::fromStdString(qm::exportdata(qm::CalcState{}));
  {
    // Written in a block of its own and synced, so that the bytes are on disk before the loop
    // reads the file.
    QSettings prefs;
    prefs.setValue("items", QStringList{earlier, earlier, earlier});
    prefs.setValue("savedstate", earlier);
    prefs.sync();
  }
  savePath = dir.filePath("tervane.txt");
  {
    QFile exported(savePath);
    ASSERT_TRUE(exported.open(QIODevice::WriteOnly));
    exported.write(earlier.toUtf8());
  }
  struct Case {
    const char* name;
    std::function<void()> store;
    QString file;
    std::string told;
  };
  // The two stores report in their own way: saving a build has a fixed text, while the export
  // passes on the system's reason, which is File too large for a write past the limit.
  const Case cases[] = {
      {"Save Build", [&] { transports->onSaveBuild(); }, QSettings().fileName(),
       "Error: the saved builds could not be written"},
      {"an exported build", [&] { transports->onExportData(); }, savePath, "Error: File too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    notices.clear();
    QFile file(c.file);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    // Hidden entries are listed too, so that a temporary or lock file left beside the stored one
    // shows up in the comparison afterwards.
    const QStringList beside =
        QFileInfo(c.file).dir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    {
      // A third of the file as it was, so a file of 3000 bytes gives a limit of 1000. What the
      // store writes is about as long as before or longer, so it has to run into the limit. The
      // block ends before the checks, which then run without it.
      qmtest::FileSizeLimit limit(static_cast<rlim_t>(before.size() / 3));
      c.store();
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(QFileInfo(c.file).dir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), beside);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text, c.told);
  }
  // Read back through QSettings as well: the failed save must not live on as a fourth entry in
  // what the app sees of its settings.
  EXPECT_EQ(QSettings().value("items").toStringList(), QStringList({earlier, earlier, earlier}));
}

TEST_F(TransportsTest, NoticesReachThePageSnackBarTranslated) {
  // Stored before start(), so that the app comes up in Chinese and does not have to switch.
  QSettings().setValue("locale", "zh_CN");
  start();
  // Handlers bound the way the page frame calls them, with the page's own snack bars.
  qm::BuildTransports own(app->page().context());
  // These actions are bound to own, which has had no sink or platform set. Its notices therefore
  // go the way they do in the app, to the page's snack bar, and not into the notices list.
  qm::FrameActions actions;
  qm::bindFrameActions(actions, own);
  qm::SnackBarHost* snack = qm::SnackBarHost::of(&app->page());

  setClipboard("vqz");
  actions.pasteBuild();
  EXPECT_TRUE(state().spoilermode);
  EXPECT_EQ(snack->text(), "已开启未公开内容模式");
  EXPECT_TRUE(snack->isVisibleTo(app->page().window()));

  actions.saveBuild();
  EXPECT_EQ(QSettings().value("items").toStringList().size(), 1);
  EXPECT_EQ(snack->text(), "您的配装已保存。请在面板道场中查看已保存的配装");

  // The clipboard still holds the unreleased code from the first paste.
  actions.dialPasteBuild();  // the code is not a build code there
  EXPECT_EQ(snack->text(), "错误：这不是配装代码");
  // The default build has level 80, so this takes out exactly one required key, and the error must
  // name it.
  setClipboard(QString::fromStdString(qm::exportdata(qm::CalcState{})).replace("\"level\":80,", ""));
  actions.pasteBuild();
  EXPECT_EQ(snack->text(), "错误：配装代码已损坏：缺少“level”");
  // Hides through the page's own sink, which is the path an action uses to take its notice away.
  qm::pageNoticeSink(app->page().context()).hide();
  EXPECT_FALSE(snack->isVisibleTo(app->page().window()));
}

// A success of an action takes its own error away from the page's snack
// bar, and leaves any other notice where it is.
TEST_F(TransportsTest, ALaterSuccessOfAnActionTakesItsOwnErrorAway) {
  start();
  // Replaces the recording sink that makeTransports() set: from here on the snack bar is looked
  // at, and notices stays empty.
  transports->setNotices(qm::pageNoticeSink(app->page().context()));
  qm::SnackBarHost* snack = qm::SnackBarHost::of(&app->page());
  QTemporaryDir dir;
  const QString good = QString::fromStdString(qm::exportdata(qm::CalcState{}));
  const QString goodFile = dir.filePath("good.txt"), badFile = dir.filePath("bad.txt");
  // One file that loads and one that does not, for the import steps below.
  for (const auto& [path, text] : {std::pair{goodFile, good}, std::pair{badFile, QString("not a build")}}) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
  }
  auto paste = [&](const QString& text) {
    setClipboard(text);
    transports->onPasteBuild();
  };
  auto dialPaste = [&](const QString& text) {
    setClipboard(text);
    transports->onDialPasteBuild();
  };
  auto importFrom = [&](const QString& path) {
    openPath = path;
    transports->onImportData();
  };
  auto exportTo = [&](const QString& path) {
    savePath = path;
    transports->onExportData();
  };
  struct Step {
    const char* what;
    std::function<void()> act;
    const char* shownAfter;  // the start of the notice shown after it; null: none
  };
  // The order matters, since each step starts with the notice the one before it left. The error of
  // a bad import outlives a good paste and goes only with a good import. The two paste buttons
  // count as one action, so a good paste from either clears the other's error.
  const Step steps[] = {
      {"a bad paste", [&] { paste("not a build"); }, "Error: "},
      {"a good paste from the other button", [&] { dialPaste(good); }, nullptr},
      {"an empty clipboard",
       [&] {
         QGuiApplication::clipboard()->clear();
         transports->onPasteBuild();
       },
       "Error: "},
      {"a good paste", [&] { paste(good); }, nullptr},
      {"a bad import", [&] { importFrom(badFile); }, "Error: "},
      {"a good paste leaves the import's error", [&] { paste(good); }, "Error: "},
      {"a good import", [&] { importFrom(goodFile); }, nullptr},
      {"an export that cannot be written", [&] { exportTo(dir.filePath("no/such/folder/x.txt")); }, "Error: "},
      {"an export", [&] { exportTo(dir.filePath("out.txt")); }, nullptr},
      {"a saved build", [&] { transports->onSaveBuild(); }, "Your build is saved"},
      {"a good paste leaves the saved-build notice", [&] { paste(good); }, "Your build is saved"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    // With a null shownAfter the bar has to be hidden; its text is then not looked at, as it may
    // still be the old one.
    EXPECT_EQ(snack->isVisibleTo(app->page().window()), step.shownAfter != nullptr);
    if (step.shownAfter) {
      EXPECT_TRUE(snack->text().startsWith(step.shownAfter)) << snack->text().toStdString();
    }
  }
}

// ---- Share ----------------------------------------------------------------------------------
// ---- Share ----------------------------------------------------------------------------------

TEST_F(TransportsTest, ShareUploadsWithTheTokenAndShowsTheLink) {
  Server server;
  server.set("/api/dbuilds/", 200, R"({"data":{"id":4711,"attributes":{}},"meta":{}})");
  start(server.base());
  QDialog* dialog = nullptr;
  // Connected before the share starts, so that the dialog cannot open unnoticed. The test opens no
  // dialog itself; the transports do so when the reply is in.
  QObject::connect(transports.get(), &qm::BuildTransports::shareDialogOpened, [&](QDialog* d) { dialog = d; });
  transports->onShareBuild();
  // The loading notice is up as soon as the call returns, before any reply can have been handled.
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], qm::loadingNotice());
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog != nullptr; }, qmtest::kHangGuardMs));
  // The reply took the loading notice away exactly once.
  EXPECT_EQ(hides, 1);

  auto seen = server.seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].path, "/api/dbuilds/");
  EXPECT_EQ(seen[0].headers.find("Authorization")->second, std::string("Bearer ") + kToken);
  EXPECT_EQ(seen[0].headers.find("content-type")->second, "application/json; charset=UTF-8");
  auto body = nlohmann::json::parse(seen[0].body);
  EXPECT_EQ(body["data"]["character"], state().character);
  // The build travels as one string inside the JSON body, the same text that an export writes.
  EXPECT_EQ(body["data"]["buildinfo"], qm::exportdata(state()));

  auto* share = qobject_cast<qm::ShareLinkDialog*>(dialog);
  ASSERT_NE(share, nullptr);
  // The link is built from the web site setting and the id in the reply, not from the address of
  // the server that took the upload.
  EXPECT_EQ(share->link(), "https://quellmark.example/build.html?id=4711");
  EXPECT_EQ(share->findChild<QLabel*>("shareLink")->text(), share->link());
  share->copyLink();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), share->link());
  EXPECT_EQ(notices.back(), qm::copiedNotice());
  share->openLink();
  EXPECT_EQ(opened, QStringList{share->link()});
  // A link the platform cannot open says so.
  const std::size_t shown = notices.size();
  canOpen = false;
  share->openLink();
  ASSERT_EQ(notices.size(), shown + 1);
  EXPECT_EQ(notices.back(), qm::errorNotice("Could not launch " + share->link().toStdString()));
  share->reject();
  // The token went out in a request header; even the first part of it may not turn up in the
  // console.
  expectConsoleClean({QString(kToken).left(16)});
}

// Each failure follows the same course: the loading notice, one hide, then a red notice with the
// reason and no dialog. The dropped connection at the end stands outside the table because its
// reason is the network's own wording.
TEST_F(TransportsTest, ShareFailuresAreShownAndOpenNoDialog) {
  struct Case {
    const char* what;
    int status;
    std::string body;
    std::string text;
  };
  // Only status 200 counts as success: 201 is refused although its body has an id. A 200 without
  // an id is refused as well, with a text of its own.
  const Case cases[] = {
      {"created is not the answer", 201, R"({"data":{"id":1}})", "Failed to post 201"},
      {"refused", 401, "{}", "Failed to post 401"},
      {"no id", 200, R"({"data":{}})", "Error: the share reply holds no build id"},
  };
  for (const Case& c : cases) {
    Server server;
    server.set("/api/dbuilds/", c.status, c.body);
    start(server.base());
    notices.clear();
    hides = 0;
    bool dialogOpened = false;
    // Connected anew in each round, because start() has just replaced the transports.
    QObject::connect(transports.get(), &qm::BuildTransports::shareDialogOpened, [&] { dialogOpened = true; });
    transports->onShareBuild();
    // Two notices: the loading one and then the failure.
    ASSERT_TRUE(waitForNotice(2)) << c.what;
    EXPECT_EQ(hides, 1) << c.what;
    EXPECT_EQ(notices[1], qm::failureNotice(c.text)) << c.what;
    // Waits until nothing is in flight, so that a dialog opened by a late reply would be seen by
    // the next check.
    ASSERT_TRUE(requestsEnded()) << c.what;
    EXPECT_FALSE(dialogOpened) << c.what;
  }

  // A dropped connection hides "Loading....." and says so.
  DroppingServer dropping;
  start(dropping.base());
  notices.clear();
  hides = 0;
  transports->onShareBuild();
  ASSERT_TRUE(waitForNotice(2));
  EXPECT_EQ(hides, 1);
  EXPECT_TRUE(notices[1].text.starts_with("Failed to post ")) << notices[1].text;
  EXPECT_EQ(notices[1].colour, NoticeColour::Red);
}

// A second tap while the build is on its way (a double-click) sends nothing:
// the one upload opens the one link.
TEST_F(TransportsTest, ADoubleClickOnShareSendsOneUpload) {
  // This server leaves a request unanswered until answer() is called, so the further clicks are
  // sure to come while the upload is still under way.
  qmtest::HoldingServer server;
  start(server.base());
  // With the usual time-out a slow machine might end the held request by itself.
  app->page().context().http.setTimeoutMs(kNoDeadlineMs);
  app->window().resize(1280, 800);
  app->window().show();
  refresh();
  QAbstractButton* share = nullptr;
  // The button is found by its English caption, as it is looked up through the page's frame and
  // not through a member.
  for (auto* b : app->page().frame()->findChildren<QAbstractButton*>())
    if (b->text() == "Share Build") share = b;
  ASSERT_NE(share, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(share->window()));
  ASSERT_TRUE(share->isVisible());
  int clicks = 0;
  QObject::connect(share, &QAbstractButton::clicked, [&] { ++clicks; });
  // A double-click as the window system delivers it: a click, then a double-click press and its release.
  QTest::mouseClick(share, Qt::LeftButton);
  const QPointF at = QRectF(share->rect()).center();
  for (QEvent::Type type : {QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
    // The release says that no button is held: Qt's set of held buttons describes the moment after
    // the event.
    QMouseEvent e(type, at, share->mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(share, &e);
  }
  QTest::mouseClick(share, Qt::LeftButton);  // and once more while it waits
  // Proves that all three clicks reached the button. The single upload is then due to the app
  // turning two of them down, not to lost events.
  ASSERT_EQ(clicks, 3);
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests() == 1; }, qmtest::kHangGuardMs));
  server.answer(0, 200, R"({"data":{"id":4711}})");
  qm::ShareLinkDialog* dialog = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] { return (dialog = app->window().findChild<qm::ShareLinkDialog*>()) != nullptr; },
                              qmtest::kHangGuardMs));
  EXPECT_TRUE(dialog->link().endsWith("id=4711"));
  ASSERT_TRUE(requestsEnded());  // nothing else is on its way
  // Counts connections and not just requests, so a second upload that was opened and dropped would
  // show too.
  EXPECT_EQ(server.connections(), 1);
  // Of three clicks the first sends and the other two are turned down, each with a line in the
  // console.
  EXPECT_EQ(console.filter("share not sent: this build is already being uploaded").size(), 2);
  dialog->reject();
}

// A tap after the build changed sends the newer build and ends the upload on
// its way: its connection is closed at once, and only the newer link opens.
TEST_F(TransportsTest, AChangedBuildSupersedesTheUploadOnItsWay) {
  // Both uploads are held open here, so the second share surely meets the first one on its way.
  qmtest::HoldingServer server;
  start(server.base());
  app->page().context().http.setTimeoutMs(kNoDeadlineMs);
  std::vector<QDialog*> dialogs;
  QObject::connect(transports.get(), &qm::BuildTransports::shareDialogOpened,
                   [&](QDialog* d) { dialogs.push_back(d); });
  state().level = 70;
  transports->onShareBuild();
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests() == 1; }, qmtest::kHangGuardMs));
  // The quotes are escaped because the build code is a string inside the JSON body.
  EXPECT_TRUE(server.received(0).contains(R"(\"level\":70)")) << server.received(0).toStdString();
  state().level = 60;
  transports->onShareBuild();
  // Waits for both effects together, as the new request and the closing of the old connection may
  // reach the server in either order.
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return server.requests() == 2 && server.closedByClient(0); }, qmtest::kHangGuardMs));
  EXPECT_TRUE(server.received(1).contains(R"(\"level\":60)")) << server.received(1).toStdString();
  // Only the second request is answered; the id 2 in the link below shows which reply opened the
  // dialog.
  server.answer(1, 200, R"({"data":{"id":2}})");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.empty(); }, qmtest::kHangGuardMs));
  ASSERT_TRUE(requestsEnded());
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_TRUE(qobject_cast<qm::ShareLinkDialog*>(dialogs[0])->link().endsWith("id=2"));
  // One hide for two shares: the superseded upload does not take away the loading notice that now
  // belongs to the newer one.
  EXPECT_EQ(hides, 1);
  dialogs[0]->reject();
}

// The server's address is set and only the token is empty, so the refusal can come from nothing
// else. It has a notice of its own and shows no loading notice first.
TEST_F(TransportsTest, ShareWithoutTokenSendsNothing) {
  Server server;
  start(server.base(), "");
  transports->onShareBuild();
  ASSERT_TRUE(requestsEnded());
  EXPECT_TRUE(server.seen().empty());
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], qm::sharingNotSetUpNotice());
}

// ---- Showcase import ------------------------------------------------------------------------

TEST_F(TransportsTest, ShowcaseFetchFillsTheSlotsAndACardAppliesItsCharacter) {
  Server server;
  server.set("/api/uid/812345678/", 200, fixtureText());
  start(server.base());
  state().uid = "812345678";
  qm::ImportDialog* dlg = import->openImportDialog();
  ASSERT_NE(dlg, nullptr);
  // The hint about the cards stays hidden until a reply has put some there.
  EXPECT_FALSE(dlg->hint()->isVisibleTo(dlg));
  EXPECT_EQ(dlg->uidField()->text(), "812345678");

  // Ticks of a full second leave the count at its start value when it is read just below.
  dlg->importButton()->setTickIntervalMs(1000);
  import->onImportTap(*dlg->importButton(), dlg->importButton()->state());
  EXPECT_EQ(dlg->importButton()->state(), qm::ButtonState::Busy);
  EXPECT_EQ(dlg->importButton()->remaining(), qm::ShowcaseImport::kCountdownSeconds);
  // The id is stored with the tap and does not wait for the reply.
  EXPECT_EQ(QSettings().value("uid").toString(), "812345678");
  ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->cards().size() == 3; }, qmtest::kHangGuardMs));
  EXPECT_EQ(hides, 1);
  EXPECT_EQ(notices, std::vector<Notice>{qm::loadingNotice()});
  EXPECT_TRUE(dlg->hint()->isVisibleTo(dlg));
  std::vector<int> slotsShown;
  for (QToolButton* c : dlg->cards()) slotsShown.push_back(c->property("slot").toInt());
  // A card is made only for a slot that could be filled: slot 1 gives none with this reply. The
  // property on the card keeps the slot's number, so the third card still stands for slot 3.
  EXPECT_EQ(slotsShown, (std::vector<int>{0, 2, 3}));
  auto seen = server.seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].headers.find("User-Agent")->second, "Quellmark2.8linux");

  // A value that is not part of the import: applying a card must leave it at 4, which is checked
  // after the imported ones.
  state().fstar = 4;
  // Taken before the click, so that the wait further down is for a refresh which the import
  // caused.
  const int before = app->page().refresher().refreshCount();
  dlg->cards()[0]->click();
  EXPECT_EQ(state().character, "callisra");
  EXPECT_EQ(app->themes().currentIndex(), 1);
  EXPECT_EQ(state().level, 80);
  EXPECT_EQ(state().eskilllv, 12);
  EXPECT_EQ(state().eburstlv, 11);
  EXPECT_EQ(state().weapon, "aerlith");
  EXPECT_EQ(state().weaponref, 5);
  EXPECT_DOUBLE_EQ(state().stat1CDpercent, 21.8);
  EXPECT_EQ(state().artifactAselect, "pyrelle");
  EXPECT_EQ(state().artifactBselect, "ashvane");
  EXPECT_EQ(state().fstar, 4);

  // The page refresh keeps the imported weapon.
  ASSERT_TRUE(qmtest::refreshedSince(app->page().refresher(), before));
  EXPECT_EQ(state().weapon, "aerlith");
  dlg->reject();
}

// One good fetch fills the slots, then come an error status and replies that cannot be used. None
// of them may empty or change what the first one filled.
TEST_F(TransportsTest, ShowcaseFailuresKeepTheSlots) {
  Server server;
  server.set("/api/uid/812345678/", 200, fixtureText());
  server.set("/api/uid/700000001/", 404, "{}");
  start(server.base());
  state().uid = "812345678";
  import->fetch();
  ASSERT_TRUE(QTest::qWaitFor([&] { return import->reply().has_value(); }, qmtest::kHangGuardMs));
  // A copy of the slots as the good reply left them, for comparison after each failure.
  const qm::ShowcaseSlots filled = import->characterSlots();

  state().uid = "700000001";
  notices.clear();
  import->fetch();
  ASSERT_TRUE(waitForNotice(2));
  EXPECT_EQ(notices[1], qm::failureNotice("Failed to get 404"));
  EXPECT_EQ(import->characterSlots(), filled);

  // Replies of status 200 that cannot be used: each says why, and the slots stay.
  const std::pair<const char*, std::string> unusable[] = {
      {"700000002", "{\"avatarInfoList\":" + std::string(150000, '[') + std::string(150000, ']') + "}"},
      {"700000003", R"({"avatarInfoList":[]}<html>)"},
      {"700000004", "\x89PNG\r\n\x1a\n\x00\x00"},
  };
  // The three bodies fail in different ways: arrays nested 150000 deep, a complete object with
  // more text after it, and the start of an image. Each has an id and so a path of its own, which
  // keeps the replies apart.
  for (const auto& [uid, body] : unusable) {
    server.set("/api/uid/" + std::string(uid) + "/", 200, body);
    state().uid = uid;
    notices.clear();
    import->fetch();
    ASSERT_TRUE(waitForNotice(2)) << uid;
    EXPECT_TRUE(notices[1].text.starts_with("Error: ")) << notices[1].text;
    EXPECT_EQ(notices[1].colour, NoticeColour::Red);
    EXPECT_EQ(import->characterSlots(), filled) << uid;
    // The reply of the first, good fetch is kept along with its slots.
    EXPECT_TRUE(import->reply().has_value());
  }

  DroppingServer dropping;
  // A new app brings a new import object that has no reply yet; the last check shows that a
  // dropped connection leaves it so.
  start(dropping.base());
  state().uid = "812345678";
  notices.clear();
  hides = 0;
  import->fetch();
  ASSERT_TRUE(waitForNotice(2));
  EXPECT_EQ(hides, 1);
  EXPECT_TRUE(notices[1].text.starts_with("Failed to get ")) << notices[1].text;
  EXPECT_FALSE(import->reply().has_value());
}

// A newer fetch ends the one before it: its connection is closed at once,
// and only the newer reply fills the slots.
TEST_F(TransportsTest, ANewerShowcaseFetchEndsTheOlder) {
  qmtest::HoldingServer server;
  std::string one = fixtureText();
  // The newer request's player shows a single character.
  auto reply = nlohmann::ordered_json::parse(one);
  // Drops everything after the first entry, so the newer reply can be told from the full one by
  // its length.
  reply["avatarInfoList"].erase(reply["avatarInfoList"].begin() + 1, reply["avatarInfoList"].end());
  start(server.base());
  app->page().context().http.setTimeoutMs(kNoDeadlineMs);
  state().uid = "100000001";
  import->fetch();
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests() == 1; }, qmtest::kHangGuardMs));
  state().uid = "100000002";
  import->fetch();
  // The first connection must be closed by the app itself, as the server has sent nothing on it.
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return server.requests() == 2 && server.closedByClient(0); }, qmtest::kHangGuardMs));
  EXPECT_TRUE(server.received(0).startsWith("GET /api/uid/100000001/ "));
  EXPECT_TRUE(server.received(1).startsWith("GET /api/uid/100000002/ "));
  server.answer(1, 200, reply.dump());
  ASSERT_TRUE(QTest::qWaitFor([&] { return import->reply().has_value(); }, qmtest::kHangGuardMs));
  ASSERT_TRUE(requestsEnded());
  EXPECT_EQ(import->reply()->at("avatarInfoList").size(), 1u);
  // Slot 2 is filled by the full reply, as the test of the cards shows. Empty here means that only
  // the shortened reply was used.
  EXPECT_EQ(import->characterSlots()[2], std::nullopt);
  // The fetch that was replaced does not hide the loading notice; only the one that was answered
  // does.
  EXPECT_EQ(hides, 1);
}

// Closing the import dialog ends its fetch: the connection is closed at once,
// the loading notice goes, and nothing is told about a reply no one waits for.
TEST_F(TransportsTest, ClosingTheImportDialogEndsItsFetch) {
  qmtest::HoldingServer server;
  start(server.base());
  app->page().context().http.setTimeoutMs(kNoDeadlineMs);
  state().uid = "812345678";
  // Opened through the import object, which ties the fetch started from its button to the life of
  // this dialog.
  qm::ImportDialog* dlg = import->openImportDialog();
  ASSERT_NE(dlg, nullptr);
  import->onImportTap(*dlg->importButton(), dlg->importButton()->state());
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests() == 1; }, qmtest::kHangGuardMs));
  EXPECT_EQ(notices, std::vector<Notice>{qm::loadingNotice()});
  dlg->reject();
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.closedByClient(0); }, qmtest::kHangGuardMs));
  ASSERT_TRUE(requestsEnded());
  // This hide comes from closing the dialog, since no reply was sent.
  EXPECT_EQ(hides, 1);
  EXPECT_EQ(notices.size(), 1u);
  // A fetch ended on purpose is not reported as a failed one, neither as a notice nor in the
  // console.
  EXPECT_TRUE(console.filter("showcase fetch failed").isEmpty());
  EXPECT_FALSE(import->reply().has_value());

  // Without a dialog the fetch is the page's, and a reply still comes.
  import->fetch();
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests() == 2; }, qmtest::kHangGuardMs));
  // Index 1 is the second request; the first was ended with the dialog and gets no answer.
  server.answer(1, 200, fixtureText());
  ASSERT_TRUE(QTest::qWaitFor([&] { return import->reply().has_value(); }, qmtest::kHangGuardMs));
}

// An empty id is refused with an error before anything is sent. Other text is reduced to its
// digits, whichever way it comes in.
TEST_F(TransportsTest, ShowcaseIdIsDigitsOnlyAndEmptySendsNothing) {
  Server server;
  server.set("/api/uid/123/", 200, R"({"avatarInfoList":[]})");
  start(server.base());
  state().uid = "";
  import->fetch();
  ASSERT_TRUE(requestsEnded());
  EXPECT_TRUE(server.seen().empty());
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_TRUE(notices[0].text.starts_with("Error: ")) << notices[0].text;

  // An id from a deep link goes through the same filter.
  app->page().openAppImportUIDPage("12a/../3");
  ASSERT_NE(import->dialog(), nullptr);
  // Only the digits stay, so 12a/../3 becomes 123. The slashes and dots are gone before the id
  // becomes part of the request's path.
  EXPECT_EQ(import->dialog()->uidField()->text(), "123");
  import->fetch();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !server.seen().empty(); }, qmtest::kHangGuardMs));
  EXPECT_EQ(server.seen()[0].path, "/api/uid/123/");
  import->dialog()->reject();
}

// An import object registers itself in the page's context as what opens the dialog. When the older
// of two goes, it must leave the hook alone, because by then the hook belongs to the newer one.
TEST_F(TransportsTest, ANewerImportKeepsThePageHookWhenAnOlderOneGoes) {
  start();
  auto newer = std::make_unique<qm::ShowcaseImport>(app->page().context());
  import.reset();  // the older one, as an old frame is deleted after its successor is made
  // Checked before it is called, as calling an empty std::function throws.
  ASSERT_TRUE(app->page().context().openImportDialog);
  app->page().context().openImportDialog();
  ASSERT_NE(newer->dialog(), nullptr);
  newer->dialog()->reject();
  newer.reset();
  // Called without a check, so the hook has to stay callable after its import is gone; an empty
  // std::function would throw here.
  app->page().context().openImportDialog();  // nothing left to open it: does nothing
}

TEST_F(TransportsTest, DialogOpensWithTheLastFetchedId) {
  start();
  // Stored after start(): the id is read from the settings when the dialog opens, and it is put
  // into the state as well.
  QSettings().setValue("uid", "812345678");
  qm::ImportDialog* dlg = import->openImportDialog();
  EXPECT_EQ(dlg->uidField()->text(), "812345678");
  EXPECT_EQ(state().uid, "812345678");
  // The field takes digits only and keeps the state's id in step.
  dlg->uidField()->clear();
  // Typed key by key, so the filter works on each character: 9, 8 and 7 stay, the letter and the
  // dash are dropped.
  QTest::keyClicks(dlg->uidField(), "9a8-7");
  EXPECT_EQ(dlg->uidField()->text(), "987");
  EXPECT_EQ(state().uid, "987");
  dlg->reject();
}

// First checks the date rule alone against a fixed moment, then that the import applies it: of two
// fetches in a row only the first leads to a review request.
TEST_F(TransportsTest, StoreReviewAtMostOncePerYear) {
  const QDateTime now = QDateTime::fromString("2023-06-01T12:00:00", Qt::ISODate);
  struct Case {
    QString last;
    bool due;
  };
  // A year before now is 2022-06-01 at 12:00:00. That very second is due, and one second later is
  // not. An empty or unreadable date counts as due, a date in the future does not.
  for (const Case& c :
       {Case{"", true}, Case{"2000-01-01", true}, Case{"garbage", true}, Case{"2022-06-02T12:00:00", false},
        Case{"2022-06-01T12:00:00", true}, Case{"2022-06-01T12:00:01", false}, Case{"2024-01-01T00:00:00", false}})
    EXPECT_EQ(qm::ShowcaseImport::reviewDue(c.last, now), c.due) << c.last.toStdString();

  Server server;
  server.set("/api/uid/812345678/", 200, fixtureText());
  start(server.base());
  // The review's timer asks whether a review is possible before anything else.
  int asked = 0, requests = 0;
  import->setReview({[&] {
                      ++asked;
  return true;
}
, [&] { ++requests; }
}  // namespace
);
import->setReviewDelayMs(0);
state().uid = "812345678";
// Both rounds get as far as asking whether a review is possible. In the second the date stored by
// the first is less than a year old, so no request follows.
for (int i = 0; i < 2; ++i) {
  import->fetch();
  // The question comes from a timer after the fetch, so each round waits for its own before the
  // next begins.
  ASSERT_TRUE(QTest::qWaitFor([&] { return asked == i + 1; }, qmtest::kHangGuardMs));
}
EXPECT_EQ(requests, 1);
EXPECT_TRUE(QSettings().contains("last_review_date"));
}

// ---- Countdown button and swipe detector ------------------------------------------------------

TEST(TransportsWidgets, CountdownButtonCountsDownAndWidensBack) {
  qm::CountdownButton b;
  b.setTickIntervalMs(10);
  b.setAnimationMs(30);
  std::vector<qm::ButtonState> taps;
  // The handler hears taps in either state and decides for itself: it starts the count only from
  // Idle, so a tap while busy is recorded but does not start it again.
  b.setOnTap([&](qm::CountdownButton& self, qm::ButtonState s) {
    taps.push_back(s);
    if (s == qm::ButtonState::Idle) self.startTimer(3);
  });
  b.show();
  QString error;
  // A count of zero is refused with a message, and the button stays idle.
  EXPECT_FALSE(b.startTimer(0, &error));
  EXPECT_EQ(error, "Count Down Time can not be null");
  EXPECT_EQ(b.state(), qm::ButtonState::Idle);

  QTest::mouseClick(&b, Qt::LeftButton);
  EXPECT_EQ(b.state(), qm::ButtonState::Busy);
  // Read right after the click, before the event loop has run a tick.
  EXPECT_EQ(b.remaining(), 3);
  QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(10, 10));  // reaches the handler while busy
  // While it counts, the button shrinks until it is as wide as it is high.
  ASSERT_TRUE(QTest::qWaitFor([&] { return b.width() == qm::CountdownButton::kHeight; }, 10000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return b.state() == qm::ButtonState::Idle; }, 10000));
  EXPECT_EQ(b.remaining(), 0);
  // Checked without a wait: the button may call itself idle only once it is back at its full
  // width.
  EXPECT_EQ(b.width(), qm::CountdownButton::kWidth);
  EXPECT_EQ(taps, (std::vector<qm::ButtonState>{qm::ButtonState::Idle, qm::ButtonState::Busy}));
  EXPECT_EQ(qm::toString(qm::ButtonState::Busy), "ButtonState.Busy");
}

TEST(TransportsWidgets, SwipeOverThePageButNotOverItsControls) {
  auto* content = new QWidget;
  auto* layout = new QVBoxLayout(content);
  auto* slider = new QSlider(Qt::Horizontal);
  layout->addWidget(slider);
  // This gap is the empty part of the page: the drags at y = 250 begin in it, well below the
  // slider.
  layout->addSpacing(200);
  std::vector<bool> heard;
  // The sequence asked for is right and then left within one drag. The handler gets true when it
  // was completed, and false when the button was released before that.
  qm::CustomGestureDetector detector(content, {qm::SwipeDirection::Right, qm::SwipeDirection::Left},
                                     [&](bool done) { heard.push_back(done); });
  detector.resize(400, 300);
  detector.show();
  // The drags are sent to the native window, which has to be on screen to pass them on.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&detector));

  // One drag through the window, so presses reach whatever lies under them.
  QWindow* window = detector.windowHandle();
  // Presses at from, visits each x in turn at the same height and releases at the last one.
  auto drag = [&](QPoint from, std::initializer_list<int> xs) {
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    QPoint p = from;
    for (int x : xs) {
      while (p.x() != x) {
        // Moves by at most 10 pixels, as a hand would: 100 to 230 takes 13 moves. The last one is
        // cut to what is left, so the loop meets x exactly and ends.
        p.rx() += x > p.x() ? std::min(10, x - p.x()) : std::max(-10, x - p.x());
        QTest::mouseMove(window, p);
      }
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, p);
  };
  // Empty page area: right 130 then left 130.
  drag(QPoint(100, 250), {230, 100});
  // Exactly one report for the whole drag, not one for each direction.
  EXPECT_EQ(heard, std::vector<bool>{true});

  // Right only: the drag ends before the sequence does.
  heard.clear();
  drag(QPoint(100, 250), {230});
  EXPECT_EQ(heard, std::vector<bool>{false});

  // A drag that begins on the slider belongs to the slider.
  heard.clear();
  const QPoint onSlider = slider->mapTo(&detector, slider->rect().center());
  // The same way right and back as the drag that counted above, so only the starting point makes
  // the difference.
  drag(onSlider, {onSlider.x() + 130, onSlider.x()});
  EXPECT_NE(slider->value(), 0);  // the slider had the drag
  EXPECT_TRUE(heard.empty());
  // The detector must not be left following a drag that it gave up to the slider.
  EXPECT_FALSE(detector.tracking());
}

}  // namespace

// Export's dialog starts in the documents folder, or at home without one.
TEST(ExportFolder, DocumentsThenHome) {
  QTemporaryDir home;
  // HOME is changed for the whole process, so the old value is kept and put back at the end for
  // the tests that follow.
  const QByteArray oldHome = qgetenv("HOME");
  qputenv("HOME", home.path().toUtf8());
  EXPECT_EQ(QDir(qm::exportFolder()), QDir(home.path()));
  ASSERT_TRUE(QDir(home.path()).mkdir("Documents"));
  // The same call gives another answer once the folder exists, so the place is looked up each time
  // and not remembered.
  EXPECT_EQ(QDir(qm::exportFolder()), QDir(home.filePath("Documents")));
  qputenv("HOME", oldHome);
}

// A file dialog is as large as its columns need where the screen has room,
// and fits a small screen.
TEST(FileDialogSize, FitsItsColumnsAndTheScreen) {
  struct Case {
    const char* name;
    QSize available, minimum;
    QSize expected;
  };
  // With room enough the size is 1024 by 640. Otherwise it is the screen less 48 each way: 1024 by
  // 600 gives 976 by 552. For 300 by 200 that would be 252 by 152, which is under the dialog's
  // minimum, so the minimum wins even though it is larger than the screen.
  const Case cases[] = {
      {"full HD", {1920, 1080}, {400, 300}, {1024, 640}},
      {"small screen", {1024, 600}, {400, 300}, {976, 552}},
      {"tiny screen", {640, 480}, {400, 300}, {592, 432}},
      {"smaller than the dialog's minimum", {300, 200}, {400, 300}, {400, 300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(qm::fileDialogSize(c.available, c.minimum), c.expected);
  }
}
