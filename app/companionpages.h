#pragma once
// The companion pages the drawer and the deep links open. Until a page of its
// own is registered, each shows its title.
#include <functional>

class QWidget;

namespace qm {

struct PageContext;

enum class CompanionPage { BuildBrowser, Video, Website, AppWidget, AppIcon };

// Translation key of the page's title.
const char* companionPageTitle(CompanionPage page);

using CompanionPageFactory = std::function<QWidget*(CompanionPage, PageContext&)>;
// A factory answers nullptr for the pages it does not make.
void setCompanionPageFactory(CompanionPageFactory factory);
QWidget* makeCompanionPage(CompanionPage page, PageContext& home);

}  // namespace qm
