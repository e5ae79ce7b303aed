/*
 * Stores in the page context a function that makes a new companion page for each listed enum
 * value, handing it that same context.
 */
#include "companions/companionfactory.h"

#include "app/companionpages.h"
#include "app/pagecontext.h"
#include "companions/app_icon_page.h"
#include "companions/app_widget_page.h"
#include "companions/buildbrowser.h"
#include "companions/videopage.h"
#include "companions/websitepage.h"

namespace qm {

void registerCompanionPages(PageContext& home) {
  // The closure holds a reference to home, so no copy of it may be called after home is gone.
  home.makeCompanionPage = [&home](CompanionPage page) -> QWidget* {
    switch (page) {
      case CompanionPage::BuildBrowser: return new BuildBrowserPage(home);
      case CompanionPage::Video: return new VideoPage(home);
      case CompanionPage::Website: return new WebsitePage(home);
      case CompanionPage::AppWidget: return new AppWidgetPage(home);
      case CompanionPage::AppIcon: return new AppIconPage(home);
    }
    return nullptr;
  };
}

}  // namespace qm
