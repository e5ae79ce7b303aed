#pragma once
// The companion pages the drawer and the deep links open. A page the page
// context's maker does not make shows its title.
#include <functional>

class QWidget;

namespace qm {

struct PageContext;

enum class CompanionPage { BuildBrowser, Video, Website, AppWidget, AppIcon };

// Translation key of the page's title.
const char* companionPageTitle(CompanionPage page);

QWidget* makeCompanionPage(CompanionPage page, PageContext& home);

}  // namespace qm
