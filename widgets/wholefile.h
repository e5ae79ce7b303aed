#pragma once
// Every file the app writes is the whole new file or, byte for byte, the file
// before, whatever stops the write: no room, a quota, a file-size limit, an
// I/O error. Qt 6.4 does not promise that by itself: QSaveFile's commit()
// renames its temporary into place even when its last flush failed, and a
// file smaller than its buffer meets the disk only in that flush; QSettings
// writes its file through one and then reports no error.
#include <optional>

#include <QString>

class QByteArray;
class QSettings;

namespace qm {

// Writes `bytes` to `path` through a save file, flushed and synced before it
// is renamed into place. None when the file is there whole; else the reason,
// and the file before is as it was.
std::optional<QString> saveWhole(const QString& path, const QByteArray& bytes);

// Writes what was set through `settings` (no group open), as sync() does,
// and true once the new file reads back whole. Until then the file before is
// kept beside it as a second link (no room needed), and put back when the
// new one is cut; a first file that is cut goes. (Where the file system
// takes no second link, a cut file can only be told.) Where Qt itself reported
// the failure, the file is untouched but Qt still holds the changes and
// writes them with the next QSettings made: the link stays until a store
// succeeds or settleKeptFile puts it back.
bool syncWhole(QSettings& settings);

// Puts back the file before a store that did not finish: one a crash or a
// kill cut short, or one whose changes Qt still holds. At the start, before
// the settings are read, and at the end, after the last store.
void settleKeptFile(const QString& settingsFile);

}  // namespace qm
