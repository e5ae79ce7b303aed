#pragma once
// The main page widget. It composes the page's model, its refresh, the
// start-up tasks and the drawer, hands its views a PageContext and holds the
// page frame; what a deep link opens is decided here, where the navigator,
// the drawer and the import dialog meet.
#include <QString>
#include <QWidget>

#include "appcore/settings.h"
#include "app/drawerhost.h"
#include "app/pagecontext.h"
#include "app/pagemodel.h"
#include "app/pagerefresher.h"
#include "app/startuptasks.h"
#include "calc/state.h"

namespace qm {

class HttpClient;
class Navigator;
class ThemeStore;
class Translator;

class HomePageState : public QWidget {
  Q_OBJECT
 public:
  HomePageState(CalcState& state, ThemeStore& themes, Translator& translator, const AppSettings& settings,
                StartupTimings timings, QWidget* parent = nullptr);
  ~HomePageState() override;

  PageModel& model() { return model_; }
  PageRefresher& refresher() { return *refresher_; }
  // What the page's views, handlers and dialogs are given.
  PageContext& context() { return context_; }
  StartupTasks& startup() { return *startup_; }
  DrawerHost& drawerHost() { return *drawerHost_; }

  // Puts the page frame (app bar, columns, speed dial) in the page's central
  // area, replacing the one before.
  void setFrame(QWidget* frame);
  QWidget* frame() const { return frame_; }
  void setNavigator(Navigator* navigator) { context_.navigator = navigator; }

  // Deep links: the widget page, or the import dialog with an id set in
  // `uid` after what is above the page is closed.
  void openAppWidgetPage();
  void openAppImportUIDPage(const QString& uid);

 private:
  AppSettings settings_;
  HttpClient* http_;
  PageModel model_;
  PageRefresher* refresher_;
  PageContext context_;
  StartupTasks* startup_;
  DrawerHost* drawerHost_;
  QWidget* frame_ = nullptr;
};

}  // namespace qm
