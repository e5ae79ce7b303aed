#include "widgets/wholefile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>

namespace qm {

namespace {

// The file a save file writes for `name`, and what it is now: a link is
// followed as QSaveFile follows it, so that it stays a link.
struct Written {
  QByteArray path;
  struct stat now = {};
  bool exists = false;
};
Written writtenFile(const QString& name) {
  Written w{QFile::encodeName(name)};
  w.exists = lstat(w.path.constData(), &w.now) == 0;
  if (w.exists && S_ISLNK(w.now.st_mode)) {
    QFileInfo info(name);
    int depth = 128;
    while (--depth && info.isSymLink()) info.setFile(info.symLinkTarget());
    if (depth > 0) w.path = QFile::encodeName(info.filePath());
    w.exists = stat(w.path.constData(), &w.now) == 0;
  }
  return w;
}

// The keys of the settings' own file, not of the files it falls back on.
qsizetype ownKeyCount(QSettings& settings) {
  const bool fallbacks = settings.fallbacksEnabled();
  settings.setFallbacksEnabled(false);
  const qsizetype keys = settings.allKeys().size();
  settings.setFallbacksEnabled(fallbacks);
  return keys;
}

// Whether `path` is a file other than `before`, or gone where it was.
bool replaced(const Written& before) {
  struct stat now = {};
  if (stat(before.path.constData(), &now) != 0) return before.exists;
  return !before.exists || now.st_dev != before.now.st_dev || now.st_ino != before.now.st_ino;
}

// Whether `path` holds all that the settings' writer wrote for their keys.
// It ends every line, writes one line a key and a section's name in brackets
// before its keys: a file cut short lacks the end of its last line, or whole
// lines, the last a key's.
bool readsBackWhole(const QByteArray& path, QSettings& settings) {
  const int fd = open(path.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // A page or two as a rule: read without asking its size first.
  QByteArray bytes(16 * 1024, Qt::Uninitialized);
  qsizetype got = 0;
  ssize_t n = 0;
  while ((n = read(fd, bytes.data() + got, static_cast<std::size_t>(bytes.size() - got))) > 0 ||
         (n < 0 && errno == EINTR))
    if (n > 0 && (got += n) == bytes.size()) bytes.resize(bytes.size() * 2);
  close(fd);
  if (n < 0) return false;
  bytes.truncate(got);
  const qsizetype keys = ownKeyCount(settings);
  if (bytes.isEmpty() || !bytes.endsWith('\n')) return bytes.isEmpty() && keys == 0;
  qsizetype lines = 0;
  for (qsizetype at = 0; at < bytes.size();) {
    const qsizetype end = bytes.indexOf('\n', at);
    if (end > at && bytes[at] != '[') ++lines;
    at = end + 1;
  }
  return lines == keys;
}

}  // namespace

std::optional<QString> saveWhole(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  // A write below the buffer's size meets the disk only in a flush, and
  // commit() renames the file whatever its last flush said: so it is flushed
  // and synced here, and a failure of either is the reason. A write cut
  // short gives no reason; the rest, tried again, fails with it.
  qint64 written = 0;
  for (qint64 n = 0;
       written < bytes.size() && (n = file.write(bytes.constData() + written, bytes.size() - written)) > 0;)
    written += n;
  QString failure;
  if (written != bytes.size() || !(file.flush() || file.flush()))
    failure = file.errorString();
  else if (fsync(file.handle()) != 0 && errno != EINVAL && errno != EROFS)  // those cannot sync, and lose nothing
    failure = QString::fromLocal8Bit(std::strerror(errno));
  if (!failure.isEmpty()) {
    file.cancelWriting();
    return failure;
  }
  if (!file.commit()) return file.errorString();
  return std::nullopt;
}

bool syncWhole(QSettings& settings) {
  // Never written in place: the kept link shares the old file's bytes.
  settings.setAtomicSyncRequired(true);
  const Written before = writtenFile(settings.fileName());
  const QByteArray kept = before.path + ".kept";
  enum class Kept { Yes, NoFile, No };
  Kept state = before.exists ? Kept::Yes : Kept::NoFile;
  // A link there already is the file before an earlier failed store, which
  // Qt may have written over since: the last file known whole.
  if (before.exists && link(before.path.constData(), kept.constData()) != 0 && errno != EEXIST) state = Kept::No;
  settings.sync();
  const bool ok = settings.status() == QSettings::NoError;
  // Qt's own failure: the file as it was, its changes still pending.
  if (!ok && !replaced(before)) return false;
  if (readsBackWhole(before.path, settings)) {
    if (state == Kept::Yes) unlink(kept.constData());
    return ok;
  }
  if (state == Kept::Yes)
    rename(kept.constData(), before.path.constData());
  else if (state == Kept::NoFile)
    unlink(before.path.constData());
  return false;
}

void settleKeptFile(const QString& settingsFile) {
  const Written file = writtenFile(settingsFile);
  const QByteArray kept = file.path + ".kept";
  struct stat k = {};
  if (stat(kept.constData(), &k) != 0) return;
  // rename() between two links of one file leaves both.
  if (file.exists && k.st_dev == file.now.st_dev && k.st_ino == file.now.st_ino)
    unlink(kept.constData());
  else
    rename(kept.constData(), file.path.constData());
}

}  // namespace qm
