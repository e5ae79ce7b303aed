// A settings store is the whole new file or the file before, byte for byte,
// whatever cuts its write short, and leaves nothing else beside it. The
// cuts are made by a file-size limit on this process: Qt's writer then
// reports no error, as on a full disk.
#include <unistd.h>

#include <functional>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include "tests/ui/file_state.h"
#include "tests/ui/size_limit.h"
#include "widgets/wholefile.h"

namespace {

using qmtest::bytesOf;
using qmtest::entries;
using qmtest::FileSizeLimit;

// A file of a few keys, as the preferences hold a build and window state.
void writeEarlier(const QString& path) {
  QSettings s(path, QSettings::IniFormat);
  s.setValue("savedstate", QString(1500, 'b'));
  s.setValue("window/geometry", QByteArray(60, 'g'));
  s.setValue("selectedThemeId", 3);
  s.sync();
  ASSERT_EQ(s.status(), QSettings::NoError);
}

// A folder of its own holding such a file, and the file's bytes.
struct EarlierFile {
  EarlierFile() : path(dir.filePath("p.ini")) {
    writeEarlier(path);
    before = bytesOf(path);
  }
  QTemporaryDir dir;
  QString path;
  QByteArray before;
};

// Half the file's size: above what the settings' lock file takes, below any
// new file of these keys.
constexpr rlim_t kCutAt = 800;

TEST(WholeFile, ASettingsStoreCutShortLeavesTheFileBeforeByteForByte) {
  struct Case {
    const char* name;
    bool earlier;  // a file there before
    bool linked;   // the file a link to one in another folder
    int stored;    // the size of the value stored
  };
  const Case cases[] = {
      {"a file before", true, false, 1600},
      {"no file before", false, false, 1600},
      {"the file a link to another folder's", true, true, 1600},
      {"a file larger than the writer's buffer", true, false, 40000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("prefs") && QDir(dir.path()).mkpath("real"));
    const QString path = dir.filePath("prefs/p.ini");
    const QString written = c.linked ? dir.filePath("real/p.ini") : path;
    if (c.earlier) writeEarlier(written);
    if (c.linked) {
      ASSERT_TRUE(QFile::link(written, path));
    }
    const QByteArray before = bytesOf(written);
    const QStringList beside = entries(dir.filePath("prefs")), besideWritten = entries(dir.filePath("real"));

    {
      QSettings s(path, QSettings::IniFormat);
      s.setValue("savedstate", QString(c.stored, 'n'));
      FileSizeLimit limit(kCutAt);
      EXPECT_FALSE(qm::syncWhole(s));
    }
    EXPECT_EQ(bytesOf(written), before);
    EXPECT_EQ(QFileInfo::exists(written), c.earlier);
    EXPECT_EQ(entries(dir.filePath("prefs")), beside);
    EXPECT_EQ(entries(dir.filePath("real")), besideWritten);

    // With room, stored; a link stays a link.
    {
      QSettings s(path, QSettings::IniFormat);
      s.setValue("savedstate", QString(c.stored, 'n'));
      EXPECT_TRUE(qm::syncWhole(s));
    }
    EXPECT_EQ(QSettings(written, QSettings::IniFormat).value("savedstate").toString(), QString(c.stored, 'n'));
    EXPECT_EQ(QFileInfo(path).isSymLink(), c.linked);
    EXPECT_EQ(entries(dir.filePath("prefs")), QStringList{"p.ini"});
  }
}

// Where Qt reports the failure itself (here its lock file cannot be
// written), it keeps the changes and writes them with the next QSettings
// made, which only reads: that write, cut short, is undone by the next
// store or at the end.
TEST(WholeFile, ChangesQtKeepsAfterItsOwnFailureNeverLeaveACutFile) {
  struct Case {
    const char* name;
    std::function<void(const QString& path)> then;
    bool changed;  // the later store's change is there
  };
  const Case cases[] = {
      {"the end", [](const QString& path) { qm::settleKeptFile(path); }, false},
      {"a later store, cut short too",
       [](const QString& path) {
         QSettings s(path, QSettings::IniFormat);
         s.setValue("selectedThemeId", 4);
         FileSizeLimit limit(kCutAt);
         EXPECT_FALSE(qm::syncWhole(s));
       },
       false},
      {"a later store with room",
       [](const QString& path) {
         QSettings s(path, QSettings::IniFormat);
         s.setValue("selectedThemeId", 4);
         EXPECT_TRUE(qm::syncWhole(s));
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EarlierFile earlier;
    const QString& path = earlier.path;
    const QByteArray& before = earlier.before;
    {
      QSettings s(path, QSettings::IniFormat);
      s.setValue("savedstate", QString(1600, 'n'));
      FileSizeLimit limit(1);
      EXPECT_FALSE(qm::syncWhole(s));
      EXPECT_EQ(s.status(), QSettings::AccessError);
    }
    EXPECT_EQ(bytesOf(path), before);
    {
      FileSizeLimit limit(kCutAt);
      const QSettings reader(path, QSettings::IniFormat);
    }
    ASSERT_NE(bytesOf(path), before) << "Qt no longer writes what it kept: nothing to test";
    c.then(path);
    EXPECT_EQ(entries(earlier.dir.path()), QStringList{"p.ini"});
    if (c.changed) {
      const QSettings after(path, QSettings::IniFormat);
      EXPECT_EQ(after.value("savedstate").toString(), QString(1600, 'n'));
      EXPECT_EQ(after.value("selectedThemeId").toInt(), 4);
      EXPECT_EQ(after.value("window/geometry").toByteArray(), QByteArray(60, 'g'));
    } else {
      EXPECT_EQ(bytesOf(path), before);
    }
  }
}

// A store that a crash or a kill cut short left the file before as a second
// link: the start puts it back, whatever is in the file's place.
TEST(WholeFile, AStoreCutShortByACrashIsUndoneAtTheStart) {
  struct Case {
    const char* name;
    QByteArray inPlace;  // none: the link itself, untouched
  };
  const Case cases[] = {
      {"before anything was written", {}},
      {"after a cut file was renamed into place", "[General]\nsavedstate=nn"},
      {"after a whole file was renamed into place", "[General]\nsavedstate=n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EarlierFile earlier;
    const QString& path = earlier.path;
    const QByteArray& before = earlier.before;
    ASSERT_EQ(link(QFile::encodeName(path).constData(), QFile::encodeName(path + ".kept").constData()), 0);
    if (!c.inPlace.isNull()) {
      QFile next(path + ".new");
      ASSERT_TRUE(next.open(QIODevice::WriteOnly));
      next.write(c.inPlace);
      next.close();
      ASSERT_TRUE(QFile::remove(path) && QFile::rename(path + ".new", path));
    }
    qm::settleKeptFile(path);
    EXPECT_EQ(bytesOf(path), before);
    EXPECT_EQ(entries(earlier.dir.path()), QStringList{"p.ini"});
  }
}

}  // namespace
