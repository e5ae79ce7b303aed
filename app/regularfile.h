#pragma once
// Reading a file the user or the environment names, which may be anything:
// only a regular file is read, and it is opened without waiting, so a FIFO
// cannot hold the app and a device cannot be read for ever.
#include <QByteArray>
#include <QString>

namespace qm {

struct RegularFileRead {
  enum class Status { Read, Unreadable, NotRegular, TooLarge };
  Status status = Status::Unreadable;
  QByteArray bytes;  // the whole file, when read; nothing otherwise
  QString error;     // why it could not be read, when it could not
};

// Reads the whole file when it holds at most `maxBytes`; a larger one is not
// read but told TooLarge, never handed on cut.
RegularFileRead readRegularFile(const QString& path, qint64 maxBytes);

}  // namespace qm
