#include "shell/application.h"

#include <QLocale>

#include "app/appsettings.h"
#include "app/assets.h"
#include "app/mainwindow.h"
#include "app/navigator.h"
#include "app/themestore.h"
#include "dialogs/notificationsdialog.h"
#include "dialogs/sharedialog.h"
#include "page/frame.h"
#include "page/mainpage.h"
#include "pages/companionfactory.h"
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
    : QObject(parent), state_(std::make_unique<CalcState>()),
      translator_(std::make_unique<Translator>(options.assetDir, options.systemLocale)),
      themes_(std::make_unique<ThemeStore>()), window_(std::make_unique<MainWindow>()) {
  themes_->apply();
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

Application::~Application() = default;

void Application::start(bool show) {
  page_->startup().initState();
  if (!show) return;
  platform::WindowManager::ensureInitialized();
  QWidget* w = window_.get();
  platform::WindowManager::waitUntilReadyToShow(w, [this] { window_->showWhereItWas(); });
}

}  // namespace qm
