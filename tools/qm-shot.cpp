// qm-shot: a developer tool that opens the main window offscreen at a given
// size, optionally with a character and language, and saves a screenshot.
//   qm-shot OUT.png [WIDTH HEIGHT] [THEME_INDEX] [LOCALE]
#include <QApplication>
#include <QPixmap>
#include <QTimer>

#include "app/application.h"
#include "app/core/translations.h"
#include "app/mainwindow.h"
#include "app/themestore.h"
#include "app/translator.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setStyle("Fusion");
  if (argc < 2) {
    fprintf(stderr, "usage: qm-shot OUT.png [WIDTH HEIGHT] [THEME_INDEX] [LOCALE]\n");
    return 2;
  }
  const QString out = argv[1];
  const int w = argc > 3 ? atoi(argv[2]) : 1600;
  const int h = argc > 3 ? atoi(argv[3]) : 1000;
  qm::AppOptions options = qm::defaultAppOptions();
  qm::Application shell(options);
  shell.start(false);
  if (argc > 4) shell.themes().setTheme(atoi(argv[4]));
  if (argc > 5) {
    if (auto loc = qm::parseSavedLocale(argv[5])) shell.translator().setLocale(*loc);
  }
  shell.page().requestRefresh();
  shell.window().resize(w, h);
  shell.window().show();
  QTimer::singleShot(1500, [&] {
    shell.window().grab().save(out);
    app.quit();
  });
  return app.exec();
}
