#pragma once
// Reading a file the user or the environment names, which may be anything:
// only a regular file is read, and it is opened without waiting, so a FIFO
// cannot hold the app and a device cannot be read for ever.
#include <QByteArray>
#include <QString>

namespace qm {

struct RegularFileRead {
  enum class Status { Read, Unreadable, NotRegular };
  Status status = Status::Unreadable;
  QByteArray bytes;  // the first `maxBytes` bytes, when read
  QString error;     // why it could not be opened, when it could not
};

RegularFileRead readRegularFile(const QString& path, qint64 maxBytes);

}  // namespace qm
