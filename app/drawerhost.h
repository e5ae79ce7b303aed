#pragma once
// The main page's drawer over its host widget: the drawer and the scrim
// beside it, their placing, opening and closing, and what the drawer's
// entries do. Opened, the focus goes to its first entry and Tab goes round
// its entries; closed, the focus goes back to where it was.
#include <string>

#include <QObject>

#include "app/companionpages.h"
#include "app/startuptasks.h"
#include "widgets/focusreturn.h"

class QWidget;

namespace qm {

class Drawer;
struct PageContext;

class DrawerHost : public QObject {
  Q_OBJECT
 public:
  // Places the drawer over `host` and registers it with the page's refresh.
  DrawerHost(PageContext& page, const StartupTasks& startup, QWidget& host);

  // The drawer, built when it is first needed: most starts never open it.
  Drawer* drawer();
  void openDrawer();
  void closeDrawer();
  bool isDrawerOpen() const;
  // Puts the scrim and the drawer back above a frame put in after them.
  void raise();

  PageContext& page() { return page_; }
  VersionCheck versionCheck() const { return startup_.versionCheck(); }

  // ---- The drawer's entries -----------------------------------------------------
  void onNotifications();
  void onOfficialWebsite();
  void onRecommendedVideo();
  void onBuildBrowser();
  void onToolbox();
  void onSelectCharacter(const std::string& key);
  void onLanguageEn();
  void onLanguageZhCN();
  void onLanguageJa();
  void onAppIcon();
  void onSetupWidget();
  // Closes the drawer and pushes the companion page over the main page.
  void openCompanion(CompanionPage which);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void placeDrawer();

  PageContext& page_;
  const StartupTasks& startup_;
  QWidget& host_;
  QWidget* scrim_;
  Drawer* drawer_ = nullptr;
  // Where the focus goes back to when the drawer closes.
  FocusReturn return_;
};

}  // namespace qm
