/*
 * Makes the widget for a companion page: the page context's own maker is asked first, and a
 * centred, translated title stands in when it yields nothing.
 */
#include "app/companionpages.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "app/pagecontext.h"
#include "widgets/translator.h"

namespace qm {

const char* companionPageTitle(CompanionPage page) {
  switch (page) {
    case CompanionPage::BuildBrowser: return QM_KEY("Panel Dojo");
    case CompanionPage::Video: return QM_KEY("Recommended Video");
    case CompanionPage::Website: return QM_KEY("Orvanta toolbox");
    case CompanionPage::AppWidget: return QM_KEY("Setup Widget");
    case CompanionPage::AppIcon: return QM_KEY("Change App Icon");
  }
  // Reached only by a value outside the enumeration, since each enumerator returns above.
  return "";
}

QWidget* makeCompanionPage(CompanionPage page, PageContext& home) {
  if (home.makeCompanionPage)
    if (QWidget* w = home.makeCompanionPage(page)) return w;
  // The widget has no parent, so the caller must give it one or delete it.
  auto* w = new QWidget;
  w->setObjectName("companionPage");
  auto* col = new QVBoxLayout(w);
  auto* title = new QLabel(home.T(companionPageTitle(page)));
  title->setTextFormat(Qt::PlainText);
  title->setAlignment(Qt::AlignCenter);
  QFont f = title->font();
  f.setPointSize(20);
  title->setFont(f);
  col->addWidget(title, 1);
  return w;
}

}  // namespace qm
