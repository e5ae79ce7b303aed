#pragma once
// The application object: settings, translation layer, themes, the
// calculation state and the window with the main page.
#include <memory>

#include <QLibraryInfo>
#include <QObject>
#include <QString>
#include <QTranslator>

#include "appcore/settings.h"
#include "mainpage/homepage.h"
#include "calc/state.h"

namespace qm {

class MainWindow;
class ThemeStore;
class Translator;

struct AppOptions {
  AppSettings settings;
  QString systemLocale;  // e.g. "zh_CN"; decides the language of a first start
  QString assetDir;
  StartupTimings timings;
  // Where Qt's own translations are (qtbase_ja.qm, ...): the texts of Qt's
  // file dialogs and standard buttons.
  QString qtTranslationsDir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
};

// Settings from the environment and the settings file, the system locale and
// the assets folder.
AppOptions defaultAppOptions();

class Application : public QObject {
  Q_OBJECT
 public:
  explicit Application(const AppOptions& options, QObject* parent = nullptr);
  // Stores a changed build first, if the end of the event loop has not.
  ~Application() override;

  // Starts the page's start-up tasks; with show, opens the window maximised.
  void start(bool show = true);

  CalcState& state() { return *state_; }
  ThemeStore& themes() { return *themes_; }
  Translator& translator() { return *translator_; }
  MainWindow& window() { return *window_; }
  HomePageState& page() { return *page_; }

 private:
  // Qt's own texts in the app's language, where Qt ships them.
  void loadQtTranslations();
  // A changed build, stored at the end of the event loop or, with no loop
  // run, when the application goes; whichever comes first.
  void storeAtEnd();

  QString qtTranslationsDir_;
  QTranslator qtTranslator_;
  std::unique_ptr<CalcState> state_;
  std::unique_ptr<Translator> translator_;
  std::unique_ptr<ThemeStore> themes_;
  std::unique_ptr<MainWindow> window_;
  HomePageState* page_;
  bool storedAtEnd_ = false;
};

}  // namespace qm
