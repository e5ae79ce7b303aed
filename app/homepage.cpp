/*
 * Holds the main page together: the calculator's state, a replaceable frame, the drawer with its
 * scrim, the start-up tasks and the actions behind the drawer's entries. Handlers change the
 * shared state and then ask the refresher to bring the panels up to date, so data goes from an
 * action or a reply into the state and from there to the screen. The owner must call initState()
 * once after construction, since the constructor starts no request and no timer. A stored build is
 * restored there before the first refresh, and a timer later writes the state back to the
 * settings.
 */
#include "app/homepage.h"

#include <QDesktopServices>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QSettings>
#include <QUrl>
#include <QVBoxLayout>

#include "app/companionpages.h"
#include "app/core/buildcode.h"
#include "app/core/deeplink.h"
#include "app/core/urls.h"
#include "app/drawer.h"
#include "app/http.h"
#include "app/navigator.h"
#include "app/themestore.h"
#include "app/transports.h"
#include "calc/engine.h"
#include "calc/tables.h"
#include "platform/platforminfo.h"
#include "widgets/console.h"
#include "widgets/translator.h"

namespace qm {

namespace {

constexpr const char* kSavedStateKey = "savedstate";
// The stored text that stands for "nothing saved".
constexpr const char* kNothingSaved = "999";

QString fromStd(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// The context hands out references to the state, the model, the refresher and the client, so those
// must exist before it is built. The client and the refresher are children of this page and are
// deleted with it.
HomePageState::HomePageState(CalcState& s, ThemeStore& themes, Translator& translator,
                             const AppSettings& settings, StartupTimings timings, QWidget* parent)
    : QWidget(parent), state_(s), themes_(themes), translator_(translator), settings_(settings),
      timings_(timings),
      http_(new HttpClient(settings.httpTimeoutMs, "Quellmark/" + fromStd(s.appversion), this)),
      model_(s), refresher_(new PageRefresher(s, themes, this)),
      context_{s, model_, *refresher_, themes, translator, settings_, *http_, *this} {
  setObjectName("homePage");
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  context_.openDrawer = [this] { openDrawer(); };

  scrim_ = new QWidget(this);
  scrim_->setObjectName("drawerScrim");
  scrim_->setAttribute(Qt::WA_StyledBackground);
  scrim_->setStyleSheet("background: rgba(0,0,0,0.45);");
  scrim_->hide();
  // The scrim is a plain widget without a click handler, so its presses are caught in
  // eventFilter().
  scrim_->installEventFilter(this);
  drawer_ = new Drawer(*this, this);
  drawer_->hide();
  refresher_->addPanel(drawer_, drawer_);

  // A new locale changes texts but no build input, so it goes straight to scheduleRefresh() and
  // leaves keepStoredBuild_ as it is.
  connect(&translator_, &Translator::localeChanged, refresher_, &PageRefresher::scheduleRefresh);
  // Every request of a handler is a change by the user: from now on the
  // autosave may replace a stored build that could not be read.
  connect(refresher_, &PageRefresher::changeRequested, this, [this] { keepStoredBuild_ = false; });
  // Only the period is set here. initState() starts the timer after its own delay.
  autosaveTimer_.setInterval(timings_.autosavePeriodMs);
  connect(&autosaveTimer_, &QTimer::timeout, this, &HomePageState::autosave);
}

HomePageState::~HomePageState() {
  // The connection is made in initUniLinks() on iOS only; elsewhere it stays empty and tests
  // false.
  if (linkSubscription) disconnect(linkSubscription);
}

// ---- Frame and drawer --------------------------------------------------------------

void HomePageState::setFrame(QWidget* frame) {
  // Setting the same frame again must do nothing: the steps below would schedule it for deletion
  // and then keep using it.
  if (frame_ == frame) return;
  if (frame_) {
    layout()->removeWidget(frame_);
    // Deleted from the event loop, not at once, so a handler of the old frame that is still
    // running can return first.
    frame_->deleteLater();
  }
  frame_ = frame;
  if (frame_) layout()->addWidget(frame_);
  // A widget added later lies above its older siblings. The scrim is raised first and the drawer
  // second, which leaves the drawer on top of both.
  scrim_->raise();
  drawer_->raise();
}

void HomePageState::openDrawer() {
  // Placed again before showing, so both match the page's present size.
  placeDrawer();
  scrim_->show();
  drawer_->show();
  scrim_->raise();
  drawer_->raise();
}

void HomePageState::closeDrawer() {
  drawer_->hide();
  scrim_->hide();
}

// Asks whether the drawer would show if the page did, so the answer holds even while the page
// itself is hidden or not yet shown. The cast is needed because isVisibleTo() takes a non-const
// ancestor.
bool HomePageState::isDrawerOpen() const { return drawer_->isVisibleTo(const_cast<HomePageState*>(this)); }

// Neither widget is in the layout, so both are sized by hand: the scrim covers the whole page, and
// the drawer keeps its width and takes the full height.
void HomePageState::placeDrawer() {
  scrim_->setGeometry(rect());
  drawer_->setGeometry(0, 0, drawer_->width(), height());
}

void HomePageState::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  placeDrawer();
}

bool HomePageState::eventFilter(QObject* watched, QEvent* e) {
  if (watched == scrim_ && e->type() == QEvent::MouseButtonPress) {
    closeDrawer();
    // The press is used up here and goes no further than closing the drawer.
    return true;
  }
  return QWidget::eventFilter(watched, e);
}

// The drawer closes even when there is no navigator to push a page on.
void HomePageState::openCompanion(CompanionPage which) {
  closeDrawer();
  if (!context_.navigator) return;
  context_.navigator->push(makeCompanionPage(which, context_), T(companionPageTitle(which)));
}

// ---- Start-up tasks -----------------------------------------------------------------

void HomePageState::initState() {
  // The network replies arrive later through callbacks, while the saved build is read before this
  // function returns. That is why the refresh at the end can already show it.
  fetchserverversion();
  initUniLinks();
  fetchsavedstate();
  counter();
  QTimer::singleShot(timings_.autosaveDelayMs, this, [this] { autosaveTimer_.start(); });
  // Build the page once now so that the first frame shows the restored build.
  refresher_->refreshNow();
}

void HomePageState::fetchserverversion() {
  if (!settings_.hasContentServer()) {
    versionCheck_ = VersionCheck::NotConfigured;
    debugLine("content server not set: no version check");
    return;
  }
  versionCheck_ = VersionCheck::Pending;
  struct Pending {
    std::optional<HttpReply> version, notice;
  };
  // Both callbacks share this record, and it lives as long as either of them does. The replies may
  // come in any order: if the notice comes first, finish() sees no version and does nothing, and
  // the version's own callback then applies both.
  auto pending = std::make_shared<Pending>();
  auto finish = [this, pending] {
    if (pending->version && pending->notice) applyStartupReplies(*pending->version, *pending->notice);
  };
  const std::string& base = settings_.contentServer;
  http_->get(fromStd(joinUrl(base, "/api/version")), this, [pending, finish](const HttpReply& r) {
    pending->version = r;
    finish();
  });
  http_->get(fromStd(joinUrl(base, "/api/notificaiton")), this, [pending, finish](const HttpReply& r) {
    pending->notice = r;
    finish();
  });
}

void HomePageState::applyStartupReplies(const HttpReply& version, const HttpReply& notice) {
  // The version decides for both replies: when it cannot be read, the notice is dropped too and
  // the earlier texts stay.
  VersionInfo v = parseVersionReply(version, state_.appversion);
  if (!v.ok) {
    versionCheck_ = VersionCheck::Failed;
    consoleLine("version check failed: " + fromStd(v.error));
    refresher_->scheduleRefresh();
    return;
  }
  consoleLine(consoleSafe(v.serverversion));
  state_.serverversion = v.serverversion;
  state_.newversionOn = v.newversionOn;
  versionCheck_ = VersionCheck::Known;
  // The language of the notice is picked by how "Star" is translated at this moment. Without a
  // suffix for it, the notice texts are left alone and the version still counts.
  if (auto suffix = noticeSuffix(T("Star").toStdString())) {
    NoticeTexts n = parseNoticeReply(notice, *suffix);
    if (n.ok) {
      consoleLine(consoleSafe(n.emergencytext));
      state_.emergencytext = n.emergencytext;
      state_.historytext = n.historytext;
    } else {
      consoleLine("notice not read: " + fromStd(n.error));
    }
  }
  refresher_->scheduleRefresh();
}

void HomePageState::fetchsavedstate() {
  QSettings settings;
  QVariant stored = settings.value(kSavedStateKey);
  // A missing key and the marker are treated alike: the start values stay and autosave remains
  // free to write.
  QString text = stored.isValid() ? stored.toString() : QString(kNothingSaved);
  if (text == kNothingSaved) return;
  BuildResult r = setbuild(state_, text.toStdString());
  for (const std::string& line : r.log) debugLine(fromStd(line));
  if (!r.ok) {
    // The inputs keep their start values; the stored text is kept for the
    // user until a change of theirs is autosaved.
    keepStoredBuild_ = true;
    consoleLine("saved build not restored: " + fromStd(r.error));
    return;
  }
  themes_.setTheme(r.theme);
  // The input fields hold their own text, so each restored field is also put into its controller;
  // keys without one are skipped.
  for (const BuildField& f : r.fields)
    if (TextController* c = model_.controller(f.key)) c->setText(fromStd(f.text));
  refresher_->scheduleRefresh();
}

void HomePageState::counter() {
  if (settings_.hitCounter.empty()) return;
  auto path = counterPath(settings_.hitCounterNamespace, platform::currentOs());
  if (!path) return;
  http_->get(fromStd(joinUrl(settings_.hitCounter, *path)), this, [](const HttpReply& r) {
    // The reply is not used: only written out, made safe for one line.
    consoleLine("hit counter: " + (r.status ? consoleSafe(r.body) : fromStd(r.error)));
  });
}

void HomePageState::autosave() {
  // Holds back every tick until the user changes something, so an unreadable stored build is not
  // overwritten with start values.
  if (keepStoredBuild_) return;
  QSettings prefs;
  // Written through a save file: flushed to disk, then renamed over the old
  // one, so a crash leaves the previous build or the new one, never half.
  prefs.setAtomicSyncRequired(true);
  prefs.setValue(kSavedStateKey, fromStd(exportdata(state_)));
  // Forces the write now, so that the status read next tells whether this save reached the disk.
  prefs.sync();
  if (prefs.status() == QSettings::NoError)
    debugLine("saved");
  else
    consoleLine("autosave failed");
}

// ---- Drawer actions ------------------------------------------------------------------

void HomePageState::onNotifications() { openNotifications(); }

void HomePageState::onOfficialWebsite() {
  if (settings_.webSite.empty()) {
    consoleLine("web site not set");
    showNotice(pageNoticeSink(context_), webSiteNotSetUpNotice());
    return;
  }
  // Each language may name its own page: the address is a translation key.
  QString url = T(settings_.webSite);
  // The check is made on the translated text, since that is what gets opened. A text that is no
  // web address never reaches the desktop's handler.
  if (!isWebUrl(url.toStdString()) || !QDesktopServices::openUrl(QUrl(url)))
    consoleLine("Could not launch " + url);
}

void HomePageState::onRecommendedVideo() { openCompanion(CompanionPage::Video); }
void HomePageState::onPanelDojo() { openCompanion(CompanionPage::PanelDojo); }
void HomePageState::onToolbox() { openCompanion(CompanionPage::Website); }
void HomePageState::onAppIcon() { openCompanion(CompanionPage::AppIcon); }
void HomePageState::onSetupWidget() { openCompanion(CompanionPage::AppWidget); }

void HomePageState::onSelectCharacter(const std::string& key) {
  const CharacterInfo* info = findCharacter(key);
  // An unknown key changes neither the character nor the theme.
  if (!info) return;
  state_.character = key;
  themes_.setTheme(info->color);
  refresher_->requestRefresh();
}

// The three language entries need no refresh of their own: localeChanged is connected to the
// refresher in the constructor.
void HomePageState::onLanguageEn() { translator_.setLocale({"en", ""}); }
void HomePageState::onLanguageZhCN() { translator_.setLocale({"zh", "CN"}); }
void HomePageState::onLanguageJa() { translator_.setLocale({"ja", ""}); }

void HomePageState::openNotifications() {
  auto* dlg = new QDialog(window());
  dlg->setObjectName("notificationsDialog");
  dlg->setAttribute(Qt::WA_DeleteOnClose);
  dlg->setWindowTitle(T("Notifications"));
  dlg->setMinimumWidth(420);
  auto* col = new QVBoxLayout(dlg);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  auto* title = new QLabel(T("Notifications"));
  title->setTextFormat(Qt::PlainText);
  title->setContentsMargins(24, 20, 24, 12);
  QFont tf = title->font();
  tf.setPointSize(16);
  title->setFont(tf);
  col->addWidget(title);
  if (!state_.emergencytext.empty()) {
    auto* bar = new QLabel(fromStd(state_.emergencytext));
    bar->setObjectName("noticeBar");
    // Text from the server is shown as written, so markup in it is not interpreted.
    bar->setTextFormat(Qt::PlainText);
    bar->setProperty("qmRole", "noticeBar");
    bar->setAlignment(Qt::AlignCenter);
    bar->setWordWrap(true);
    bar->setFixedHeight(50);
    col->addWidget(bar);
  }
  auto* box = new QScrollArea;
  box->setObjectName("historyBox");
  box->setFixedHeight(100);
  box->setWidgetResizable(true);
  box->setFrameShape(QFrame::NoFrame);
  // An empty box looks broken: say that there is nothing to read.
  const bool none = state_.emergencytext.empty() && state_.historytext.empty();
  // Three cases: with no text at all the box says so; with only an emergency text, "none" is false
  // and the box stays empty below the bar; otherwise it shows the history.
  auto* history = new QLabel(none ? T("No notices") : fromStd(state_.historytext));
  if (none) history->setAlignment(Qt::AlignCenter);
  history->setObjectName("historyText");
  history->setTextFormat(Qt::PlainText);
  history->setWordWrap(true);
  if (!none) history->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  history->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  history->setContentsMargins(12, 8, 12, 8);
  box->setWidget(history);
  col->addWidget(box);
  col->addSpacing(10);
  // A simple dialog closes without a result: the label setter does nothing.
  connect(dlg, &QDialog::finished, this, [this] { context_.setLabelAndRefresh(std::nullopt); });
  // Returns at once without waiting for the dialog, which is why the refresh hangs on finished()
  // and the dialog deletes itself.
  dlg->open();
}

// ---- Deep links ------------------------------------------------------------------------

void HomePageState::initUniLinks() {
  if (!platform::isIOS()) return;
  // A link that launched the app is handled before the subscription for later ones is made.
  if (auto first = linkSource_.initialLink()) handleUniLink(*first);
  linkSubscription = connect(&linkSource_, &platform::DeepLinkSource::linkReceived, this,
                             &HomePageState::handleUniLink);
  connect(&linkSource_, &platform::DeepLinkSource::errorReceived, this,
          [](const QString& err) { consoleLine("got err: " + err); });
}

void HomePageState::handleUniLink(const QString& link) {
  // The qualifier picks the free function, which only parses the link. Without it the name would
  // find this member instead.
  LinkAction a = qm::handleUniLink(link.toStdString());
  if (!a.console.empty())
    for (const QString& line : fromStd(a.console).split('\n')) consoleLine(line);
  if (a.kind == LinkAction::OpenWidgetPage) openAppWidgetPage();
  if (a.kind == LinkAction::OpenImport) openAppImportUIDPage(fromStd(a.uid));
}

void HomePageState::openAppWidgetPage() {
  // Pages already open are popped first, so the widget page lies directly over the main page.
  if (context_.navigator) context_.navigator->popToFirst();
  openCompanion(CompanionPage::AppWidget);
}

void HomePageState::openAppImportUIDPage(const QString& uid) {
  // An empty id leaves the present one and the open pages untouched.
  if (uid.isEmpty()) return;
  state_.uid = uid.toStdString();
  // The state and the input field each hold the id, so both are set before the import dialog
  // opens.
  model_.uidController.setText(uid);
  if (context_.navigator) context_.navigator->popToFirst();
  closeDrawer();
  if (context_.openImportDialog) context_.openImportDialog();
}

}  // namespace qm
