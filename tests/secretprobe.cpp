// Runs secret-store calls in a process of its own, so that a test can give it
// the environment of a desktop with or without a keyring service:
//   qm_secret_probe write KEY VALUE | read KEY | remove KEY ...
// One line per call on stdout ("read KEY=VALUE", "read KEY absent",
// "wrote KEY", "removed KEY", or the call and "error: ..."), then "persistent"
// or "memory"; the store's own diagnostic lines go to stderr.
#include <cstdio>
#include <optional>

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include "platform/diagnostic.h"
#include "platform/secretstore.h"

namespace {

using qm::platform::SecretStore;

QTextStream& out() {
  static QTextStream s(stdout);
  return s;
}

// Runs the calls from `args` one after another, each after the last answered.
void next(QStringList args) {
  if (args.isEmpty()) {
    out() << (SecretStore::instance().persistent() ? "persistent" : "memory") << Qt::endl;
    QCoreApplication::exit(0);
    return;
  }
  const QString op = args.takeFirst();
  const QString key = args.isEmpty() ? QString() : args.takeFirst();
  auto* app = QCoreApplication::instance();
  if (op == "read") {
    SecretStore::instance().read(key, app, [key, args](std::optional<QString> v, QString error) {
      if (!error.isEmpty())
        out() << "read " << key << " error: " << error << Qt::endl;
      else if (v)
        out() << "read " << key << "=" << *v << Qt::endl;
      else
        out() << "read " << key << " absent" << Qt::endl;
      next(args);
    });
  } else if (op == "write" && !args.isEmpty()) {
    const QString value = args.takeFirst();
    SecretStore::instance().write(key, value, app, [key, args](QString error) {
      out() << "wrote " << key << (error.isEmpty() ? "" : " error: " + error) << Qt::endl;
      next(args);
    });
  } else if (op == "remove") {
    SecretStore::instance().remove(key, app, [key, args](QString error) {
      out() << "removed " << key << (error.isEmpty() ? "" : " error: " + error) << Qt::endl;
      next(args);
    });
  } else {
    std::fprintf(stderr, "usage: qm_secret_probe write KEY VALUE | read KEY | remove KEY ...\n");
    QCoreApplication::exit(2);
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setOrganizationName("QuellmarkTests");
  QCoreApplication::setApplicationName("QuellmarkTests");
  qm::platform::setDiagnosticSink(
      [](const QString& line) { std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData()); });
  QStringList args = app.arguments().mid(1);
  QMetaObject::invokeMethod(
      &app, [args] { next(args); }, Qt::QueuedConnection);
  return app.exec();
}
