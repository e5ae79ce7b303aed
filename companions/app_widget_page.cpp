/*
 * Lets the user enter the account cookie and choose a game server, and stores both on Save. The
 * cookie belongs in the secret store, the server index in QSettings. The constructor builds the
 * widgets with the first server chosen, then fetchServerStatus fills in the stored values from a
 * callback that ends with loaded(). save writes the server and then the cookie, reports the result
 * through saved(), and on iOS passes both values to the native widget.
 */
#include "companions/app_widget_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QVBoxLayout>

#include "appcore/urls.h"
#include "app/pagecontext.h"
#include "app/navigator.h"
#include "app/themestore.h"
#include "companions/companionkit.h"
#include "companions/wheelpicker.h"
#include "platform/nativechannel.h"
#include "platform/platforminfo.h"
#include "platform/secretstore.h"
#include "widgets/console.h"
#include "widgets/translator.h"
#include "widgets/wholefile.h"

namespace qm {

namespace {
// The same key names the cookie in the secret store and in the plain preferences it is moved out
// of.
constexpr const char* kCookieKey = "cookie";
constexpr const char* kServerKey = "server";
}  // namespace

AppWidgetPage::AppWidgetPage(PageContext& home, QWidget* parent)
    : QWidget(parent), home_(home), selectedserver_(serverTable()[0]) {
  setObjectName("appWidgetPage");
  QScrollArea* scroll = fillWithScrollArea(this);
  auto* body = new QWidget;
  scroll->setWidget(body);
  auto* col = new QVBoxLayout(body);
  col->setContentsMargins(16, 16, 16, 16);
  col->setSpacing(0);
  col->setAlignment(Qt::AlignTop);

  // The cookie is a secret: masked, never logged, stored in the secret store.
  auto* label = new QLabel(QStringLiteral("Cookie"));
  col->addWidget(label);
  col->addSpacing(4);
  cookieField_ = new QLineEdit;
  cookieField_->setObjectName("cookieField");
  cookieField_->setEchoMode(QLineEdit::Password);
  cookieField_->setMinimumHeight(44);
  cookieField_->setStyleSheet("QLineEdit { border: 1px solid #9e9e9e; border-radius: 4px; padding: 4px 8px; }");
  col->addWidget(cookieField_);
  // cookietext_ follows the field on each change, and save reads that copy rather than the field.
  connect(cookieField_, &QLineEdit::textChanged, this, [this](const QString& t) { cookietext_ = t; });

  col->addSpacing(10);
  serverButton_ = new QPushButton;
  serverButton_->setObjectName("serverButton");
  serverButton_->setStyleSheet(
      "QPushButton { border: 1px solid #9e9e9e; border-radius: 4px; padding: 8px 16px; background: transparent; }");
  col->addWidget(serverButton_, 0, Qt::AlignLeft);
  connect(serverButton_, &QPushButton::clicked, this, [this] { showPicker(); });
  col->addSpacing(40);

  help_ = makeFilledButton("help", {}, home_.themes.current().primary);
  help_->setObjectName("cookieHelp");
  help_->setMinimumHeight(44);
  col->addWidget(help_);
  connect(help_, &QPushButton::clicked, this, &AppWidgetPage::openHelp);

  // "Save" at the right end of the app bar.
  saveAction_ = new QPushButton;
  saveAction_->setObjectName("saveAction");
  saveAction_->setFlat(true);
  saveAction_->setCursor(Qt::PointingHandCursor);
  saveAction_->setStyleSheet(
      "QPushButton { font-size: 16px; font-weight: 500; border: none; padding: 4px 20px 4px 8px; }");
  connect(saveAction_, &QPushButton::clicked, this, &AppWidgetPage::save);
  // The button is in none of this page's layouts; the property offers it as a plain QWidget
  // pointer to the code that fills the app bar.
  setProperty("qmAppBarAction", QVariant::fromValue(static_cast<QWidget*>(saveAction_)));

  connect(&home_.translator, &Translator::localeChanged, this, &AppWidgetPage::retranslate);
  // The default choice gives the button a text before the store answers. It has to come before
  // fetchServerStatus, or it could overwrite the stored choice.
  selectServer(0);
  retranslate();
  fetchServerStatus();
}

void AppWidgetPage::retranslate() {
  help_->setText(home_.T("How to obtain cookie"));
  saveAction_->setText(home_.T("Save"));
}

void AppWidgetPage::selectServer(int index) {
  // The index is not checked here, so it must be a valid row of serverTable(). Index, server entry
  // and button text change together in this method and must stay in step.
  serverindex_ = index;
  selectedserver_ = serverTable()[static_cast<std::size_t>(index)];
  serverButton_->setText(QString::fromUtf8(selectedserver_.serverlabel.data(),
                                           static_cast<qsizetype>(selectedserver_.serverlabel.size())));
}

void AppWidgetPage::fetchServerStatus() {
  platform::SecretStore::instance().read(kCookieKey, this, [this](std::optional<QString> stored, QString error) {
    if (!error.isEmpty()) consoleLine("the cookie could not be read from the secret store: " + error);
    QSettings prefs;
    QString cookie = stored.value_or(QString());
    // Only a missing value leads to the old copy. An empty cookie in the store counts as stored,
    // so a cookie the user has cleared does not come back from the preferences.
    if (!stored && prefs.contains(kCookieKey)) {
      // An earlier version kept the cookie in the plain preferences: move it.
      cookie = prefs.value(kCookieKey).toString();
      platform::SecretStore::instance().write(kCookieKey, cookie, this, [](QString writeError) {
        // The old copy is removed only after the write has succeeded. On failure it stays in the
        // preferences, and the next start can try the move again.
        if (!writeError.isEmpty()) {
          consoleLine("the cookie could not be moved to the secret store: " + writeError);
          return;
        }
        // A settings object of its own is needed, because `prefs` belongs to the outer callback
        // and may be gone by the time this one runs.
        QSettings stale;
        stale.remove(kCookieKey);
        syncWhole(stale);
        consoleLine("the cookie moved from the preferences to the secret store");
      });
    }
    cookietext_ = cookie;
    cookieField_->setText(cookie);
    // Anything but "0" to "5" reads as the first server.
    const QVariant v = prefs.value(kServerKey);
    // The named string keeps the characters alive for the string_view passed in the next
    // statement.
    const std::string server = v.toString().toStdString();
    selectServer(readServerIndex(v.isValid() ? std::optional<std::string_view>(server) : std::nullopt));
    emit loaded();
  });
}

// The popup deletes itself on closing and takes the wheel with it, so the returned pointer must
// not be kept beyond that.
WheelPicker* AppWidgetPage::showPicker() {
  QWidget* win = window();
  auto* popup = new QWidget(win, Qt::Popup);
  popup->setAttribute(Qt::WA_DeleteOnClose);
  popup->setObjectName("serverPicker");
  popup->setAutoFillBackground(true);
  QPalette pal = popup->palette();
  pal.setColor(QPalette::Window, Qt::white);
  popup->setPalette(pal);
  auto* col = new QVBoxLayout(popup);
  col->setContentsMargins(0, 0, 0, 0);
  QStringList labels;
  for (const OrvantaServer& s : serverTable())
    labels << QString::fromUtf8(s.serverlabel.data(), static_cast<qsizetype>(s.serverlabel.size()));
  // The wheel starts on the first row, whichever server is chosen.
  auto* wheel = new WheelPicker(labels);
  col->addWidget(wheel);
  // The labels were added in the order of serverTable(), so a wheel row is also a valid server
  // index.
  connect(wheel, &WheelPicker::restedOn, this, [this](int row) { selectServer(row); });
  // A quarter of the window's height, but never less than three rows: a window 800 high gives 200
  // unless the rows need more.
  const int h = std::max(WheelPicker::kRowHeight * 3, win->height() / 4);
  // A popup is a top-level window, so the lower edge of the main window has to be turned into
  // screen coordinates.
  const QPoint topLeft = win->mapToGlobal(QPoint(0, win->height() - h));
  popup->setGeometry(QRect(topLeft, QSize(win->width(), h)));
  popup->show();
  return wheel;
}

void AppWidgetPage::save() {
  consoleLine("Server: " + serverButton_->text());
  QSettings prefs;
  // The index is stored as text, server 2 as "2", which is the form fetchServerStatus reads back.
  prefs.setValue(kServerKey, QString::number(serverindex_));
  // If the server cannot be written, the cookie is not attempted and saved(false) is the only
  // signal.
  if (!syncWhole(prefs)) {
    consoleLine("the server could not be stored");
    emit saved(false);
    return;
  }
  // The callback gets copies of the cookie and the server id, so changes made while the write is
  // running cannot reach the native widget without having been stored.
  const QString cookie = cookietext_;
  const QString serverid =
      QString::fromUtf8(selectedserver_.serverid.data(), static_cast<qsizetype>(selectedserver_.serverid.size()));
  platform::SecretStore::instance().write(kCookieKey, cookie, this, [this, cookie, serverid](QString error) {
    if (!error.isEmpty()) {
      consoleLine("the cookie could not be stored: " + error);
      emit saved(false);
      return;
    }
    emit saved(true);
    if (!platform::isIOS()) return;
    const platform::MethodChannel channel(QStringLiteral("AppWidgetChannel"));
    channel.invokeMethod(QStringLiteral("setAppWidgetCookie"), cookie);
    channel.invokeMethod(QStringLiteral("setAppWidgetServer"), serverid);
    // The first page of the navigator is never popped. Leaving comes last, after the page's
    // members have been used; on other platforms the page stays open.
    if (Navigator* nav = home_.navigator; nav && nav->depth() > 1) nav->pop();
  });
}

void AppWidgetPage::openHelp() {
  const std::string site = home_.settings.webSite;
  if (site.empty()) {
    consoleLine("the cookie help page is not set up: no web site is configured");
    return;
  }
  // Each language may name its own help page: the address is a translation key.
  openOutsideLink(home_.T(QString::fromStdString(joinUrl(site, "/cookie.html"))), true);
}

}  // namespace qm
