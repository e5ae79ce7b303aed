/*
 * Builds the objects the main page shares and hands them round in context_. Start-up tasks call
 * back into the page for deep links, which first close what the navigator has on top and then turn
 * to the drawer or the import dialog. The frame arrives later through setFrame.
 */
#include "mainpage/homepage.h"

#include <QVBoxLayout>

#include "app/http.h"
#include "app/navigator.h"
#include "widgets/translator.h"

namespace qm {

// Members initialise in declaration order: context_ dereferences http_ and refresher_, and
// drawerHost_ takes *startup_, so those must stay declared first.
HomePageState::HomePageState(CalcState& s, ThemeStore& themes, Translator& translator, const AppSettings& settings,
                             StartupTimings timings, QWidget* parent)
    : QWidget(parent),
      settings_(settings),
      http_(new HttpClient(settings.httpTimeoutMs, "Quellmark/" + QString::fromStdString(s.appversion), this)),
      model_(s),
      refresher_(new PageRefresher(s, themes, this)),
      context_{s, model_, *refresher_, themes, translator, settings_, *http_, *this},
      startup_(new StartupTasks(context_, *refresher_, timings, this)),
      drawerHost_(new DrawerHost(context_, *startup_, *this)) {
  setObjectName("homePage");
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  context_.openDrawer = [this] { drawerHost_->openDrawer(); };
  startup_->openAppWidgetPage = [this] { openAppWidgetPage(); };
  startup_->openAppImportUIDPage = [this](const QString& uid) { openAppImportUIDPage(uid); };
  connect(&translator, &Translator::localeChanged, refresher_, &PageRefresher::scheduleRefresh);
}

HomePageState::~HomePageState() {
  // The frame's panels go after this object's members: none may reach the
  // model or the refresh on its way out.
  delete frame_;
}

void HomePageState::setFrame(QWidget* frame) {
  // Without this return, setting the same frame again would schedule it for deletion while frame_
  // still points to it.
  if (frame_ == frame) return;
  if (frame_) {
    layout()->removeWidget(frame_);
    frame_->deleteLater();
  }
  frame_ = frame;
  if (frame_) layout()->addWidget(frame_);
  // The frame just added is stacked above its siblings and would cover the drawer.
  drawerHost_->raise();
}

void HomePageState::openAppWidgetPage() {
  if (context_.navigator) context_.navigator->popToFirst();
  drawerHost_->openCompanion(CompanionPage::AppWidget);
}

void HomePageState::openAppImportUIDPage(const QString& uid) {
  if (uid.isEmpty()) return;
  // Set before the dialog opens, and kept even when openImportDialog is empty.
  context_.state.uid = uid.toStdString();
  model_.field("uid").setText(uid);
  if (context_.navigator) context_.navigator->popToFirst();
  drawerHost_->closeDrawer();
  if (context_.openImportDialog) context_.openImportDialog();
}

}  // namespace qm
