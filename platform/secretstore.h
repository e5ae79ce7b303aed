#pragma once
// Storage for secrets (the widget page's cookie): the desktop's keyring
// through QtKeychain. Where no keyring service runs, the store keeps secrets
// in memory for the session and says so once; a secret is never written to
// disk in the clear. Calls answer asynchronously, on the UI thread.
#include <functional>
#include <map>
#include <optional>

#include <QObject>
#include <QPointer>
#include <QString>

namespace qm::platform {

class SecretStore : public QObject {
  Q_OBJECT
 public:
  // value: nullopt when nothing is stored; error: empty on success.
  using ReadDone = std::function<void(std::optional<QString> value, QString error)>;
  using Done = std::function<void(QString error)>;

  static SecretStore& instance();
  // From now on the session keeps secrets in memory only, starting empty
  // (tests; a session without a keyring ends up here by itself).
  void useMemoryOnly();
  bool persistent() const { return !memoryOnly_; }

  // `done` runs later (never inside the call) and not once `context` is gone.
  void read(const QString& key, QObject* context, ReadDone done);
  void write(const QString& key, const QString& value, QObject* context, Done done);
  void remove(const QString& key, QObject* context, Done done);

 private:
  SecretStore() = default;
  enum class Op { Read, Write, Remove };
  void run(Op op, const QString& key, const QString& value, QPointer<QObject> context, ReadDone done);
  void runInMemory(Op op, const QString& key, const QString& value, QPointer<QObject> context, ReadDone done);
  void fallBackToMemory(const QString& why);

  bool memoryOnly_ = false;
  std::map<QString, QString> memory_;
};

}  // namespace qm::platform
