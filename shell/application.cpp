#include "shell/application.h"

#include <QCoreApplication>
#include <QSettings>
#include <QEvent>
#include <QLocale>
#include <QPointer>
#include <QTimer>

#include "app/appsettings.h"
#include "app/assets.h"
#include "app/http.h"
#include "app/mainwindow.h"
#include "app/navigator.h"
#include "app/themestore.h"
#include "dialogs/notificationsdialog.h"
#include "dialogs/sharedialog.h"
#include "mainpage/frame.h"
#include "mainpage/mainpage.h"
#include "companions/companionfactory.h"
#include "platform/diagnostic.h"
#include "platform/windowmanager.h"
#include "widgets/console.h"
#include "widgets/scrollbehavior.h"
#include "widgets/translator.h"
#include "widgets/modalbackdrop.h"
#include "widgets/wheelguard.h"

namespace qm {

namespace {

// A window that is not painted within this lets the network library load all the same.
constexpr int kLongestTransportHoldMs = 2000;

// Lets the client's transport load once the window has first painted.
class ReleaseAfterFirstPaint : public QObject {
 public:
  ReleaseAfterFirstPaint(QWidget* window, HttpClient* http) : QObject(window), http_(http) {
    window->installEventFilter(this);
    QTimer::singleShot(kLongestTransportHoldMs, this, &ReleaseAfterFirstPaint::release);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    // Once the paint is through.
    if (e->type() == QEvent::Paint) QTimer::singleShot(0, this, &ReleaseAfterFirstPaint::release);
    return QObject::eventFilter(watched, e);
  }

 private:
  void release() {
    if (http_) http_->releaseTransport();
    deleteLater();
  }

  QPointer<HttpClient> http_;
};

}  // namespace

AppOptions defaultAppOptions() {
  AppOptions o;
  o.settings = loadAppSettings();
  o.systemLocale = QLocale::system().name();
  o.assetDir = assetDir();
  return o;
}

Application::Application(const AppOptions& options, QObject* parent)
    : QObject(parent),
      qtTranslationsDir_(options.qtTranslationsDir),
      state_(std::make_unique<CalcState>()),
      translator_(std::make_unique<Translator>(options.assetDir, options.systemLocale)),
      themes_(std::make_unique<ThemeStore>()),
      window_(std::make_unique<MainWindow>()) {
  themes_->apply();
  loadQtTranslations();
  connect(translator_.get(), &Translator::localeChanged, this, &Application::loadQtTranslations);
  platform::setDiagnosticSink([](const QString& line) { consoleLine(line); });
  new DragScrollBehavior(this);
  new WheelGuard(this);
  new ModalBackdrop(this);
  page_ = new HomePageState(*state_, *themes_, *translator_, options.settings, options.timings);
  page_->setNavigator(window_->navigator());
  page_->context().openNotifications = [ctx = &page_->context()] { openNotifications(*ctx); };
  registerCompanionPages(page_->context());
  registerShareDialog(page_->context());
  window_->navigator()->setRoot(page_);
  page_->setFrame(makeMainPage(page_->context()));
  // Every end of the event loop (a closed window, a quit, a signal) comes
  // here while the page is whole.
  connect(qApp, &QCoreApplication::aboutToQuit, this, &Application::storeAtEnd);
}

Application::~Application() {
  storeAtEnd();
  QCoreApplication::removeTranslator(&qtTranslator_);
}

void Application::storeAtEnd() {
  // Tried once: a store that failed at the end of the loop fails again here,
  // and would be told twice.
  if (storedAtEnd_) return;
  storedAtEnd_ = true;
  // One store for all the end keeps: the window's place and the build.
  QSettings prefs;
  const bool place = window_->writePlace(prefs);
  page_->startup().storeIfChanged(prefs, place);
}

void Application::loadQtTranslations() {
  QCoreApplication::removeTranslator(&qtTranslator_);
  const std::string& language = translator_->locale().language;
  QString file;
  if (language == "zh")
    file = QStringLiteral("qtbase_zh_CN");
  else if (language == "ja")
    file = QStringLiteral("qtbase_ja");
  if (file.isEmpty()) return;  // English: Qt's own texts
  if (!qtTranslator_.load(file, qtTranslationsDir_)) {
    consoleLine(QStringLiteral("Qt's translation missing: %1/%2.qm").arg(qtTranslationsDir_, file));
    return;
  }
  QCoreApplication::installTranslator(&qtTranslator_);
}

void Application::start(bool show) {
  if (show) {
    // Loading the network library waits for the window's first paint.
    page_->context().http.holdTransport();
    new ReleaseAfterFirstPaint(window_.get(), &page_->context().http);
  }
  page_->startup().initState();
  if (!show) return;
  platform::WindowManager::ensureInitialized();
  QWidget* w = window_.get();
  platform::WindowManager::waitUntilReadyToShow(w, [this] { window_->showWhereItWas(); });
}

}  // namespace qm
