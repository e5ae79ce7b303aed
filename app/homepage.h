#pragma once
// The state object of the main page: the controllers, keys and small values
// the page's views keep between refreshes, the coalesced refresh, the label
// setter, the drawer's actions, the deep links and the start-up tasks.
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <nlohmann/json.hpp>

#include "app/companionpages.h"
#include "app/core/settings.h"
#include "app/core/startupreplies.h"
#include "app/pagefields.h"
#include "app/panel.h"
#include "calc/state.h"
#include "platform/deeplinks.h"
#include "platform/storereview.h"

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

  // The process-wide calculation state.
  CalcState& state;

  // ---- Fields, in declaration order -------------------------------------------
  platform::StoreReview reviewClient;
  QMetaObject::Connection linkSubscription;
  CaptureController cardCaptureController;
  ScrollController pageScrollController;
  GlobalKey moreFunctionsKey;
  GlobalKey basicPanelKey;
  GlobalKey optionsPanelKey;
  GlobalKey dmgPanelKey;
  GlobalKey saveCardButtonKey;
  // One controller per variable with a text field (variables.def), made from
  // its start value; the names below are views into the set.
  TextFieldSet textFields;
  TextController& holgarbasicatkController = textFields.at("holgarbasicatk");
  TextController& cardNoteController = textFields.at("cardnote");
  TextController& corvessabasicatkController = textFields.at("corvessabasicatk");
  TextController& ryndalemController = textFields.at("ryndalem");
  TextController& lommenhpController = textFields.at("lommenhp");
  TextController& isveltatkController = textFields.at("isveltatk");
  TextController& lirabeldefController = textFields.at("lirabeldef");
  TextController& tavizenbasicatkController = textFields.at("tavizenbasicatk");
  TextController& manualatkController = textFields.at("manualatk");
  TextController& manualbasicatkController = textFields.at("manualbasicatk");
  TextController& manualatkpercentController = textFields.at("manualatkpercent");
  TextController& manualhppercentController = textFields.at("manualhppercent");
  TextController& manualdefpercentController = textFields.at("manualdefpercent");
  TextController& manualERpercentController = textFields.at("manualERpercent");
  TextController& manualCRpercentController = textFields.at("manualCRpercent");
  TextController& uidController = textFields.at("uid");
  TextController& manualCDpercentController = textFields.at("manualCDpercent");
  TextController& manualEMController = textFields.at("manualEM");
  TextController& manualDMGpercentController = textFields.at("manualDMGpercent");
  TextController& manualresdebuffController = textFields.at("manualresdebuff");
  TextController& manualnormalatkController = textFields.at("manualnormalatk");
  TextController& manualchargedatkController = textFields.at("manualchargedatk");
  TextController& manualplungeatkController = textFields.at("manualplungeatk");
  TextController& manualelementalskillController = textFields.at("manualelementalskill");
  TextController& manualelementalburstController = textFields.at("manualelementalburst");
  QString label;
  std::optional<nlohmann::json> showcaseData;
  std::array<std::optional<std::string>, 8> showcaseCharacters;
  int dmgScale = 10;
  int statScale = 10;

  // The controller of a variable with a text field ("manualatk" ->
  // manualatkController), or nullptr.
  TextController* controller(std::string_view key) { return textFields.find(key); }

  // ---- Refresh ------------------------------------------------------------------
  // Every control handler writes the state and calls this. All requests of
  // one event-loop turn make one refresh: the character is taken from the
  // theme index, buildcalc runs, then every registered panel updates.
  void requestRefresh();
  // Registers a panel until removePanel or until `lifetime` is destroyed.
  void addPanel(Panel* panel, QObject* lifetime = nullptr);
  void removePanel(Panel* panel);
  int refreshCount() const { return refreshCount_; }

  // The label setter every dialog hands its result to: a text is stored in
  // `label` and refreshes the page; no text (a dismissed dialog) does nothing.
  void setLabelAndRefresh(const std::optional<QString>& text);

  // ---- Page frame and navigation -----------------------------------------------
  // Puts the page frame (app bar, columns, speed dial) in the page's central
  // area, replacing the one before.
  void setFrame(QWidget* frame);
  QWidget* frame() const { return frame_; }
  void setNavigator(Navigator* navigator) { navigator_ = navigator; }
  Navigator* navigator() const { return navigator_; }
  Drawer* drawer() const { return drawer_; }
  void openDrawer();
  void closeDrawer();
  bool isDrawerOpen() const;
  ThemeStore& themes() { return themes_; }
  Translator& translator() { return translator_; }
  const AppSettings& settings() const { return settings_; }
  HttpClient& http() { return *http_; }

  // Opens the import-by-id dialog; set by the showcase import.
  std::function<void()> openImportDialog;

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

 signals:
  void refreshed();

 protected:
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void scheduleRefresh();
  void refresh();
  void applyStartupReplies(const HttpReply& version, const HttpReply& notice);
  void openCompanion(CompanionPage which);
  void placeDrawer();

  ThemeStore& themes_;
  Translator& translator_;
  AppSettings settings_;
  StartupTimings timings_;
  HttpClient* http_;
  platform::DeepLinkSource linkSource_;
  Navigator* navigator_ = nullptr;

  QWidget* frame_ = nullptr;
  QWidget* scrim_ = nullptr;
  Drawer* drawer_ = nullptr;

  std::vector<Panel*> panels_;
  // The connections that remove a panel when its lifetime object goes.
  std::map<Panel*, QMetaObject::Connection> panelLifetimes_;
  bool refreshPending_ = false;
  int refreshCount_ = 0;

  VersionCheck versionCheck_ = VersionCheck::NotConfigured;
  // Set when the stored build could not be read: it stays stored until the
  // user changes something, so a bad restore never overwrites it.
  bool keepStoredBuild_ = false;
  QTimer autosaveTimer_;
};

}  // namespace qm
