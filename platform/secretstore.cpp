/*
 * Read, write and remove all pass through run(), which starts a keychain job or, once memoryOnly_
 * is set, works on the map. A job that finds no keyring sets memoryOnly_ and is repeated on the
 * map, so its caller gets an ordinary answer instead of an error. Nothing sets the flag back.
 */
#include "platform/secretstore.h"

#include <QTimer>
#include <qt6keychain/keychain.h>

#include "platform/diagnostic.h"

namespace qm::platform {

namespace {
constexpr const char* kService = "Quellmark";

// Errors that mean there is no keyring to talk to, as opposed to one that
// answered (no entry, access refused).
bool noKeyring(QKeychain::Error e) {
  // OtherError counts as well, so a failure the back end does not explain also moves the session
  // to memory.
  return e == QKeychain::NoBackendAvailable || e == QKeychain::NotImplemented || e == QKeychain::OtherError;
}
}  // namespace

SecretStore& SecretStore::instance() {
  // Never deleted, so the store is not torn down among the static objects at exit.
  static SecretStore* store = new SecretStore;
  return *store;
}

void SecretStore::useMemoryOnly() {
  memoryOnly_ = true;
  memory_.clear();
}

void SecretStore::read(const QString& key, QObject* context, ReadDone done) {
  run(Op::Read, key, {}, context, std::move(done));
}

void SecretStore::write(const QString& key, const QString& value, QObject* context, Done done) {
  run(Op::Write, key, value, context, [done](std::optional<QString>, QString error) { done(error); });
}

void SecretStore::remove(const QString& key, QObject* context, Done done) {
  run(Op::Remove, key, {}, context, [done](std::optional<QString>, QString error) { done(error); });
}

void SecretStore::runInMemory(Op op, const QString& key, const QString& value, QPointer<QObject> context,
                              ReadDone done) {
  std::optional<QString> result;
  switch (op) {
    case Op::Read:
      if (auto it = memory_.find(key); it != memory_.end()) result = it->second;
      break;
    case Op::Write: memory_[key] = value; break;
    case Op::Remove: memory_.erase(key); break;
  }
  // The map is read or changed at once and only the answer waits for the event loop: a read
  // followed directly by a write of the same key still reports the old value.
  QTimer::singleShot(0, this, [context, done, result] {
    if (context) done(result, {});
  });
}

void SecretStore::fallBackToMemory(const QString& why) {
  // Several jobs can be under way when the first one fails; the later ones stop here, so the line
  // is printed once.
  if (memoryOnly_) return;
  memoryOnly_ = true;
  diagnostic("no keyring service (" + why + "): secrets are kept in memory for this session only");
}

void SecretStore::run(Op op, const QString& key, const QString& value, QPointer<QObject> context, ReadDone done) {
  if (memoryOnly_) {
    runInMemory(op, key, value, context, std::move(done));
    return;
  }
  QKeychain::Job* job = nullptr;
  if (op == Op::Read) {
    job = new QKeychain::ReadPasswordJob(kService, this);
  } else if (op == Op::Write) {
    auto* w = new QKeychain::WritePasswordJob(kService, this);
    w->setTextData(value);
    job = w;
  } else {
    job = new QKeychain::DeletePasswordJob(kService, this);
  }
  job->setAutoDelete(true);
  job->setInsecureFallback(false);
  job->setKey(key);
  connect(job, &QKeychain::Job::finished, this, [this, op, key, value, context, done](QKeychain::Job* j) {
    const QKeychain::Error e = j->error();
    // Tested before the context: a write whose caller has gone is still kept in memory, and only
    // its answer is dropped.
    if (noKeyring(e)) {
      // The job's message names the back end, never the value.
      fallBackToMemory(j->errorString());
      runInMemory(op, key, value, context, done);
      return;
    }
    if (!context) return;
    // A missing entry is no error: a read answers nullopt with an empty error, and removing an
    // absent key succeeds.
    if (e == QKeychain::EntryNotFound) {
      done(std::nullopt, {});
      return;
    }
    if (e != QKeychain::NoError) {
      done(std::nullopt, j->errorString());
      return;
    }
    if (op == Op::Read)
      done(static_cast<QKeychain::ReadPasswordJob*>(j)->textData(), {});
    else
      done(std::nullopt, {});
  });
  job->start();
}

}  // namespace qm::platform
