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

// The file a save file writes for `name`: a link is followed as QSaveFile
// follows it, so that it stays a link.
QByteArray writtenFile(const QString& name) {
  QFileInfo info(name);
  int depth = 128;
  while (--depth && info.isSymLink()) info.setFile(info.symLinkTarget());
  return QFile::encodeName(depth > 0 ? info.filePath() : name);
}

QByteArray keptFile(const QByteArray& file) { return file + ".kept"; }

bool sameFile(const QByteArray& a, const QByteArray& b) {
  struct stat x = {}, y = {};
  return stat(a.constData(), &x) == 0 && stat(b.constData(), &y) == 0 && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

// The keys of the settings' own file, not of the files it falls back on.
qsizetype ownKeyCount(QSettings& settings) {
  const bool fallbacks = settings.fallbacksEnabled();
  settings.setFallbacksEnabled(false);
  const qsizetype keys = settings.allKeys().size();
  settings.setFallbacksEnabled(fallbacks);
  return keys;
}

// Whether `file` is all that the settings' writer wrote for `keys` keys. It
// ends every line, writes one line a key and a section's name in brackets
// before its keys: a file cut short lacks the end of its last line, or whole
// lines, the last a key's.
bool readsBackWhole(const QByteArray& file, qsizetype keys) {
  QFile in(QFile::decodeName(file));
  if (!in.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = in.readAll();
  if (in.error() != QFileDevice::NoError) return false;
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
  const QByteArray file = writtenFile(settings.fileName());
  const QByteArray kept = keptFile(file);
  enum class Before { Kept, None, Unkept };
  Before before = Before::Kept;
  // A link there already is the file before an earlier failed store, which
  // Qt may have written over since: the last file known whole.
  if (link(file.constData(), kept.constData()) != 0 && errno != EEXIST)
    before = errno == ENOENT ? Before::None : Before::Unkept;
  settings.sync();
  const bool ok = settings.status() == QSettings::NoError;
  const bool untouched = before == Before::Kept   ? sameFile(file, kept)
                         : before == Before::None ? access(file.constData(), F_OK) != 0
                                                  : false;
  // Qt's own failure: the file as it was, its changes still pending.
  if (untouched && !ok) return false;
  if (untouched || readsBackWhole(file, ownKeyCount(settings))) {
    if (before == Before::Kept) unlink(kept.constData());
    return ok;
  }
  if (before == Before::Kept)
    rename(kept.constData(), file.constData());
  else if (before == Before::None)
    unlink(file.constData());
  return false;
}

void settleKeptFile(const QString& settingsFile) {
  const QByteArray file = writtenFile(settingsFile);
  const QByteArray kept = keptFile(file);
  // rename() between two links of one file leaves both.
  if (sameFile(file, kept))
    unlink(kept.constData());
  else
    rename(kept.constData(), file.constData());
}

}  // namespace qm
