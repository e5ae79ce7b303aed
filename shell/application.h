#pragma once
// The application object: settings, translation layer, themes, the
// calculation state and the window with the main page.
#include <memory>

#include <QObject>
#include <QString>

#include "app/core/settings.h"
#include "page/homepage.h"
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
};

// Settings from the environment and the settings file, the system locale and
// the assets folder.
AppOptions defaultAppOptions();

class Application : public QObject {
  Q_OBJECT
 public:
  explicit Application(const AppOptions& options, QObject* parent = nullptr);
  ~Application() override;

  // Starts the page's start-up tasks; with show, opens the window maximised.
  void start(bool show = true);

  CalcState& state() { return *state_; }
  ThemeStore& themes() { return *themes_; }
  Translator& translator() { return *translator_; }
  MainWindow& window() { return *window_; }
  HomePageState& page() { return *page_; }

 private:
  std::unique_ptr<CalcState> state_;
  std::unique_ptr<Translator> translator_;
  std::unique_ptr<ThemeStore> themes_;
  std::unique_ptr<MainWindow> window_;
  HomePageState* page_;
};

}  // namespace qm
