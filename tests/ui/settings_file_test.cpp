// Where the settings file is read from: the place the README names,
// ~/.config/Quellmark/settings.json, with the app's own names and a home of
// the test's own.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/appsettings.h"
#include "app/regularfile.h"
#include "tests/ui/app_fixture.h"
#include "widgets/console.h"

namespace {

class SettingsFileTest : public qmtest::IsolatedTest {
 protected:
  void SetUp() override {
    IsolatedTest::SetUp();
    ASSERT_TRUE(home.isValid());
    saved = {qgetenv("HOME"), qgetenv("XDG_CONFIG_HOME"), qgetenv(qm::kSettingsFileEnv),
             QCoreApplication::organizationName(), QCoreApplication::applicationName()};
    qputenv("HOME", home.path().toLocal8Bit());
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv(qm::kSettingsFileEnv);
    QStandardPaths::setTestModeEnabled(false);
    QCoreApplication::setOrganizationName("Quellmark");
    QCoreApplication::setApplicationName("Quellmark");
  }
  void TearDown() override {
    QCoreApplication::setOrganizationName(saved.org);
    QCoreApplication::setApplicationName(saved.app);
    QStandardPaths::setTestModeEnabled(true);
    auto restore = [](const char* name, const QByteArray& v) {
      if (v.isNull())
        qunsetenv(name);
      else
        qputenv(name, v);
    };
    restore("HOME", saved.home);
    restore("XDG_CONFIG_HOME", saved.xdg);
    restore(qm::kSettingsFileEnv, saved.file);
    IsolatedTest::TearDown();
  }
  void write(const QString& path, const QByteArray& text) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }

  QTemporaryDir home;
  struct {
    QByteArray home, xdg, file;
    QString org, app;
  } saved;
};

TEST_F(SettingsFileTest, IsReadFromTheDocumentedPlaceOnly) {
  const QString documented = home.path() + "/.config/Quellmark/settings.json";
  const QString deeper = home.path() + "/.config/Quellmark/Quellmark/settings.json";
  EXPECT_EQ(qm::settingsFilePath(), documented);
  write(documented, R"({"contentServer":"https://documented.example"})");
  write(deeper, R"({"contentServer":"https://deeper.example"})");
  const qm::AppSettings s = qm::loadAppSettings();
  EXPECT_EQ(s.contentServer, "https://documented.example");
  // The other file is named on the console, not read.
  EXPECT_EQ(console.filter("settings file not read: " + deeper).size(), 1) << console.join("\n").toStdString();

  // The environment's file still wins over both.
  const QString own = home.path() + "/own.json";
  write(own, R"({"contentServer":"https://own.example"})");
  qputenv(qm::kSettingsFileEnv, own.toLocal8Bit());
  EXPECT_EQ(qm::loadAppSettings().contentServer, "https://own.example");
}

// A hostile file of 10 MB is refused by its size, not parsed; a value over
// its cap in a file of normal size is refused alone.
TEST_F(SettingsFileTest, AHugeFileOrAnOverlongValueIsRefusedWithAWarning) {
  const QString path = home.path() + "/.config/Quellmark/settings.json";
  write(path, R"({"contentServer":"https://file.example","trackerName":")" + QByteArray(10 * 1024 * 1024, 'n') + "\"}");
  qm::AppSettings s = qm::loadAppSettings();
  EXPECT_EQ(s.contentServer, "");
  EXPECT_EQ(s.trackerName, qm::AppSettings{}.trackerName);
  EXPECT_EQ(console.filter("settings: settings file is larger than 262144 bytes; ignored").size(), 1)
      << console.join("\n").toStdString();

  write(path, R"({"contentServer":"https://file.example","trackerName":")" + QByteArray(65, 'n') + "\"}");
  s = qm::loadAppSettings();
  EXPECT_EQ(s.contentServer, "https://file.example");
  EXPECT_EQ(s.trackerName, qm::AppSettings{}.trackerName);
  EXPECT_EQ(console.filter("settings: file trackerName is longer than 64 characters; ignored").size(), 1);
}

// Only a regular file is read: a FIFO would hold the start until something
// wrote to it. Each of these is named on the console and the defaults stand.
TEST_F(SettingsFileTest, WhatIsNotARegularFileIsNotRead) {
  const QString fifo = home.path() + "/fifo.json", folder = home.path() + "/folder.json";
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  ASSERT_TRUE(QDir().mkpath(folder));
  for (const QString& path : {fifo, folder, QString("/dev/zero")}) {
    SCOPED_TRACE(path.toStdString());
    console.clear();
    qputenv(qm::kSettingsFileEnv, path.toLocal8Bit());
    qputenv("QM_TRACKER_NAME", "From the environment");
    // Should the read wait on the FIFO, a writer that comes and goes after
    // ten seconds ends it, and the test fails on the writer having come.
    std::atomic<bool> done = false, writerCame = false;
    std::thread unblock([&] {
      for (int i = 0; i < 1000 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (done) return;
      writerCame = true;
      if (const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK); fd >= 0) ::close(fd);
    });
    const qm::AppSettings s = qm::loadAppSettings();
    done = true;
    unblock.join();
    qunsetenv("QM_TRACKER_NAME");
    EXPECT_FALSE(writerCame) << "the read waited for a writer";
    EXPECT_EQ(s.contentServer, "");
    EXPECT_EQ(s.trackerName, "From the environment");
    EXPECT_EQ(console.filter("settings file not read: it is not a regular file: " + path).size(), 1)
        << console.join("\n").toStdString();
  }
}

// A file is read whole or not at all: one past the cap is told too large,
// with none of its bytes, so that no caller takes its start for the file.
TEST(RegularFile, AFilePastTheCapIsToldTooLargeNotReadCut) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  using Status = qm::RegularFileRead::Status;
  constexpr qint64 kCap = 8;
  const std::pair<qint64, Status> cases[] = {
      {0, Status::Read}, {kCap, Status::Read}, {kCap + 1, Status::TooLarge}, {100 * kCap, Status::TooLarge}};
  for (const auto& [size, status] : cases) {
    SCOPED_TRACE(size);
    const QString path = dir.filePath(QString("f%1").arg(size));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray bytes;
    for (qint64 i = 0; i < size; ++i) bytes += static_cast<char>('a' + i % 26);
    f.write(bytes);
    f.close();
    const qm::RegularFileRead read = qm::readRegularFile(path, kCap);
    EXPECT_EQ(read.status, status);
    EXPECT_EQ(read.bytes, status == Status::Read ? bytes : QByteArray());
  }
}

}  // namespace
