#pragma once
// The main page widget: it owns the page's model and refresh, hands its
// views a PageContext, and runs the drawer, the deep links and the start-up
// tasks.
#include <string>

#include <QString>
#include <QTimer>
#include <QWidget>

#include "app/companionpages.h"
#include "app/core/settings.h"
#include "app/core/startupreplies.h"
#include "app/pagecontext.h"
#include "app/pagemodel.h"
#include "app/pagerefresher.h"
#include "calc/state.h"
#include "platform/deeplinks.h"

namespace qm {

class Drawer;
class HttpClient;
class Navigator;
class ThemeStore;
class Translator;

struct StartupTimings {
  int autosaveDelayMs = 10000;  // first tick comes delay + period after start
  int autosavePeriodMs = 5000;
};

// What the drawer may say about the app's version.
enum class VersionCheck { NotConfigured, Pending, Failed, Known };

class HomePageState : public QWidget {
  Q_OBJECT
 public:
  HomePageState(CalcState& state, ThemeStore& themes, Translator& translator,
                const AppSettings& settings, StartupTimings timings, QWidget* parent = nullptr);
  ~HomePageState() override;  // cancels linkSubscription

  PageModel& model() { return model_; }
  PageRefresher& refresher() { return *refresher_; }
  // What the page's views, handlers and dialogs are given.
  PageContext& context() { return context_; }

  // ---- Page frame and navigation -----------------------------------------------
  // Puts the page frame (app bar, columns, speed dial) in the page's central
  // area, replacing the one before.
  void setFrame(QWidget* frame);
  QWidget* frame() const { return frame_; }
  void setNavigator(Navigator* navigator) { context_.navigator = navigator; }
  Drawer* drawer() const { return drawer_; }
  void openDrawer();
  void closeDrawer();
  bool isDrawerOpen() const;
  ThemeStore& themes() { return themes_; }
  Translator& translator() { return translator_; }

  // ---- Start-up tasks ------------------------------------------------------------
  // Starts, in this order and without waiting: fetchserverversion,
  // initUniLinks, fetchsavedstate, counter; then schedules the autosave.
  void initState();
  void fetchserverversion();
  void fetchsavedstate();
  void counter();
  VersionCheck versionCheck() const { return versionCheck_; }
  // Writes the build code under "savedstate" unless a broken stored build is
  // being kept (see fetchsavedstate).
  void autosave();

  // ---- Drawer actions -----------------------------------------------------------
  void onNotifications();
  void onOfficialWebsite();
  void onRecommendedVideo();
  void onPanelDojo();
  void onToolbox();
  void onSelectCharacter(const std::string& key);
  void onLanguageEn();
  void onLanguageZhCN();
  void onLanguageJa();
  void onAppIcon();
  void onSetupWidget();
  // The notifications dialog; opens and returns at once.
  void openNotifications();

  // ---- Deep links -----------------------------------------------------------------
  void initUniLinks();
  void handleUniLink(const QString& link);
  void openAppWidgetPage();
  // Sets `uid` to the id, closes what is above the page and opens the import dialog.
  void openAppImportUIDPage(const QString& uid);

  QMetaObject::Connection linkSubscription;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void applyStartupReplies(const HttpReply& version, const HttpReply& notice);
  void openCompanion(CompanionPage which);
  void placeDrawer();

  CalcState& state_;
  ThemeStore& themes_;
  Translator& translator_;
  AppSettings settings_;
  StartupTimings timings_;
  HttpClient* http_;
  PageModel model_;
  PageRefresher* refresher_;
  PageContext context_;
  platform::DeepLinkSource linkSource_;

  QWidget* frame_ = nullptr;
  QWidget* scrim_ = nullptr;
  Drawer* drawer_ = nullptr;

  VersionCheck versionCheck_ = VersionCheck::NotConfigured;
  // Set when the stored build could not be read: it stays stored until the
  // user changes something, so a bad restore never overwrites it.
  bool keepStoredBuild_ = false;
  QTimer autosaveTimer_;
};

}  // namespace qm
