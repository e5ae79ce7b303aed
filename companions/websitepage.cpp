/*
 * Builds three tabs from a fixed table, each with a button that opens an address from the settings
 * and a picture downloaded in the background. The tab's index ties everything together: the table
 * row, the stored view and the width rule of the picture. Pictures arrive in their own time, are
 * kept at full size and are fitted to the page again on each resize. Texts are set apart from the
 * building, so a change of language only has to run that step.
 */
#include "companions/websitepage.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "appcore/companionsetup.h"
#include "appcore/contrast.h"
#include "appcore/materialcolors.h"
#include "appcore/urls.h"
#include "app/pagecontext.h"
#include "app/http.h"
#include "companions/companionkit.h"
#include "widgets/console.h"
#include "widgets/translator.h"

namespace qm {

namespace {

// The addresses are pointers to members of AppSettings, so the table can be constant while the
// values are read from the page's own settings when the tabs are built.
struct ToolTab {
  const char* titleKey;
  Hue background;
  std::string AppSettings::*address;
  std::string AppSettings::*picture;
};

// The order counts: retranslate() names the buttons by index and webToolPictureWidth() gets the
// same index. A fourth row also needs a larger tabViews_ and new limits in the loops that stop at
// 3.
const ToolTab kTabs[] = {
    {QM_KEY("Orvanta Wiki"), Hue::Red, &AppSettings::wikiTool, &AppSettings::wikiPicture},
    {QM_KEY("Summon Tracker"), Hue::Blue, &AppSettings::trackerTool, &AppSettings::trackerPicture},
    {QM_KEY("Noctavel Statistics"), Hue::LightGreen, &AppSettings::statsTool, &AppSettings::statsPicture},
};

constexpr int kMaxPictureBytes = 4 * 1024 * 1024;

}  // namespace

WebsitePage::WebsitePage(PageContext& home, QWidget* parent) : QWidget(parent), home_(home) {
  setObjectName("websitePage");
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  tabs_ = new QTabWidget;
  tabs_->setDocumentMode(true);
  tabs_->tabBar()->setExpanding(true);
  col->addWidget(tabs_);
  for (int i = 0; i < 3; ++i) {
    const ToolTab& t = kTabs[i];
    auto* area = new QWidget;
    // Has this plain widget paint the background its style sheet gives.
    area->setAttribute(Qt::WA_StyledBackground);
    // The white 30 px bold name reads on the tab's ground: a pale hue takes a deeper shade.
    const std::uint32_t ground = readableOn(materialPrimary(t.background), 0xFFFFFF, neededContrast(30, true));
    area->setStyleSheet(QString("background: %1;").arg(QColor::fromRgb(ground).name()));
    auto* v = new QVBoxLayout(area);
    v->setAlignment(Qt::AlignCenter);
    v->setSpacing(16);
    TabView& view = tabViews_[static_cast<std::size_t>(i)];
    view.picture = new QLabel;
    view.picture->setAlignment(Qt::AlignCenter);
    view.picture->setObjectName("toolPicture");
    // Hidden until placePictures() has something to show, so a missing or failed picture leaves
    // just the button in the middle.
    view.picture->hide();
    v->addWidget(view.picture, 0, Qt::AlignHCenter);
    view.button = new QPushButton;
    view.button->setObjectName("toolButton");
    view.button->setCursor(Qt::PointingHandCursor);
    // The area's style sheet has no selector and so reaches its children too; the button sets its
    // own transparent background against that.
    view.button->setStyleSheet(
        "QPushButton { color: white; font-weight: 700; font-size: 30px; padding: 8px; background: transparent;"
        " border: 1px solid rgba(255,255,255,0.8); border-radius: 4px; }"
        "QPushButton:disabled { color: rgba(255,255,255,0.5); border-color: rgba(255,255,255,0.4); }");
    // The click handler keeps its own copy, so the button opens the address that was set when the
    // page was built.
    const std::string address = home_.settings.*t.address;
    view.button->setEnabled(!address.empty());
    if (address.empty()) view.button->setToolTip(home_.T("This link is not set up"));
    v->addWidget(view.button, 0, Qt::AlignHCenter);
    connect(view.button, &QPushButton::clicked, this, [address] {
      // The web-links buttons do not ask the launcher first.
      openOutsideLink(QString::fromStdString(address), false);
    });
    // The title stays empty until retranslate() runs at the end of the constructor, when all three
    // tabs and buttons exist.
    tabs_->addTab(area, QString());
    loadPicture(i, home_.settings.*t.picture);
  }
  tabs_->setCurrentIndex(0);
  connect(&home_.translator, &Translator::localeChanged, this, &WebsitePage::retranslate);
  retranslate();
}

void WebsitePage::retranslate() {
  for (int i = 0; i < 3; ++i) tabs_->setTabText(i, home_.T(kTabs[i].titleKey));
  // The first two buttons carry the tools' own names in every language.
  tabViews_[0].button->setText(QStringLiteral("Bramwen project"));
  // Read from the settings on each call, unlike the fixed name above and the translated one below.
  tabViews_[1].button->setText(QString::fromStdString(home_.settings.trackerName));
  tabViews_[2].button->setText(home_.T("Vennoth Database"));
}

// An empty address means no picture is wanted and is passed over in silence; one that is not http
// or https leaves a console line.
void WebsitePage::loadPicture(int tab, const std::string& address) {
  if (address.empty()) return;
  if (!isWebUrl(address)) {
    consoleLine(QString("web links: picture %1 not loaded: not an http or https address").arg(tab + 1));
    return;
  }
  HttpOptions o;
  o.maxBytes = kMaxPictureBytes;
  o.maxJsonDepth = 0;
  home_.http.get(
      QString::fromStdString(address), this,
      [this, tab](const HttpReply& r) {
        QString why;
        QImage img;
        // In the first two cases img stays null, and decodePicture() returns a null image when it
        // refuses the bytes, so the one check below covers all three failures, with the reason in
        // why.
        if (r.status == 0)
          why = QString::fromStdString(failureReason(r)).remove(QRegularExpression("^Error: "));
        else if (r.status != 200)
          why = QString("status %1").arg(r.status);
        else
          img = decodePicture(r.body, &why);
        if (img.isNull()) {
          consoleLine(QString("web links: picture %1 not loaded: %2").arg(tab + 1).arg(why));
          return;
        }
        // Kept as decoded, so each resize scales from the full picture and not from an already
        // scaled copy.
        tabViews_[static_cast<std::size_t>(tab)].loaded = QPixmap::fromImage(img);
        // The reply may come after the last resize, so the picture has to be placed now.
        placePictures();
      },
      o);
}

// Fits each loaded picture into a box of width w and height room, keeping its shape. With w 300
// and a page 700 high under a 40 px tab bar, room is 540: a picture of 800 x 400 becomes 300 x
// 150, while one of 400 x 800 would be 600 high at full width and becomes 270 x 540. The lower
// limits of 1 and 40 keep the box from being empty in a very small window.
void WebsitePage::placePictures() {
  // The window's height, not its width, sets the pictures' widths.
  const int h = window() ? window()->height() : height();
  for (int i = 0; i < 3; ++i) {
    TabView& v = tabViews_[static_cast<std::size_t>(i)];
    if (v.loaded.isNull()) continue;
    const int w = webToolPictureWidth(i, h);
    // Room left under the app bar, the tabs and the button.
    const int room = std::max(40, height() - tabs_->tabBar()->height() - 120);
    // The width, or the room's height when the picture would be taller: one
    // scaling to the size shown, never through a larger picture.
    const QPixmap pm = v.loaded.scaled(QSize(std::max(1, w), room), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    v.picture->setPixmap(pm);
    v.picture->show();
  }
}

void WebsitePage::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  placePictures();
}

}  // namespace qm
