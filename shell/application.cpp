#include "shell/application.h"

#include <QCoreApplication>
#include <QLocale>

#include "app/appsettings.h"
#include "app/assets.h"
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
}

Application::~Application() { QCoreApplication::removeTranslator(&qtTranslator_); }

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
  page_->startup().initState();
  if (!show) return;
  platform::WindowManager::ensureInitialized();
  QWidget* w = window_.get();
  platform::WindowManager::waitUntilReadyToShow(w, [this] { window_->showWhereItWas(); });
}

}  // namespace qm
