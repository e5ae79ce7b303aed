/*
 * Shows verified builds, the user's saved builds and community builds under one character filter.
 * A change of filter or page ends in request, which asks the content server for one page and fills
 * that section's band when the reply arrives. Saved builds are read from QSettings by loadSaved,
 * and a deletion rewrites that list and shows it again. Each remote section has its own pager and
 * serial number, so the two load independently of each other.
 */
#include "companions/buildbrowser.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QVBoxLayout>

#include "appcore/buildexchange.h"
#include "appcore/savedbuilds.h"
#include "appcore/urls.h"
#include "app/pagecontext.h"
#include "app/http.h"
#include "app/themestore.h"
#include "calc/tables.h"
#include "companions/buildcards.h"
#include "companions/companionkit.h"
#include "widgets/captionedcombobox.h"
#include "widgets/console.h"
#include "widgets/translator.h"
#include "widgets/wholefile.h"

namespace qm {

namespace {

constexpr const char* kItemsKey = "items";

QString fromStd(const std::string& s) { return QString::fromStdString(s); }

// The list is read from the settings on each call, so a caller sees what is stored at that moment.
// A missing key gives an empty list.
std::vector<std::string> readItems() {
  std::vector<std::string> items;
  for (const QString& s : QSettings().value(kItemsKey).toStringList()) items.push_back(s.toStdString());
  return items;
}

bool askDelete(QWidget* parent, int number, const Translator& tr) {
  QMessageBox box(QMessageBox::Question, tr.T("Delete Panel"),
                  tr.T("Delete this saved build?") + QString(" (#%1)").arg(number), QMessageBox::NoButton, parent);
  QPushButton* yes = box.addButton(tr.T("Delete"), QMessageBox::DestructiveRole);
  box.addButton(tr.T("Cancel"), QMessageBox::RejectRole);
  box.exec();
  // Only the Delete button counts as consent; leaving the box with Cancel or the Escape key gives
  // false.
  return box.clickedButton() == yes;
}

}  // namespace

BuildBrowserPage::BuildBrowserPage(PageContext& home, QWidget* parent) : QWidget(parent), home_(home) {
  setObjectName("buildBrowserPage");
  // The question is held in a replaceable function. onDeletePanel deletes without asking when it
  // is empty.
  confirmDelete = [this](QWidget* owner, int number) { return askDelete(owner, number, home_.translator); };
  // These flags tell request which list to fetch and setPage which section to turn, so they are
  // set before the first request.
  community_.verified = false;
  verified_.verified = true;
  const QColor accent = home_.themes.current().primary;

  QScrollArea* scroll = fillWithScrollArea(this);
  auto* body = new QWidget;
  scroll->setWidget(body);
  auto* col = new QVBoxLayout(body);
  col->setContentsMargins(0, 0, 0, 16);
  col->setSpacing(0);
  col->setAlignment(Qt::AlignTop);

  // Filter strip: "ALL" and every roster key, diy and the unreleased ones too.
  auto* strip = new QWidget;
  strip->setFixedHeight(40);
  auto* stripRow = new QHBoxLayout(strip);
  stripRow->setContentsMargins(0, 0, 0, 0);
  filter_ = new CaptionedComboBox;
  filter_->setObjectName("characterFilter");
  // The item's data holds the untranslated key and its text starts out empty. retranslate fills in
  // the texts, and lookups go by the data, so a change of language does not affect the filter.
  filter_->addItem(QString(), QStringLiteral("ALL"));
  for (const CharacterInfo& c : characterinfo()) filter_->addItem(QString(), fromStd(std::string(c.key)));
  stripRow->addWidget(filter_, 0, Qt::AlignCenter);
  col->addWidget(strip);
  // activated fires on a choice by the user only, so the setCurrentIndex call in selectCharacter
  // does not come back here.
  connect(filter_, &QComboBox::activated, this,
          [this](int i) { selectCharacter(filter_->itemData(i).toString().toStdString()); });

  auto addSection = [&](Section& s, QLabel*& heading, int height) {
    heading = makeHeading({});
    col->addWidget(heading);
    s.band = new CardBand(height, true, home_.translator);
    s.box = new LoadingBox(s.band, accent, home_.translator);
    // The box takes the band's fixed height, so switching between loading, message and cards does
    // not move the sections below.
    s.box->setFixedHeight(s.band->height());
    col->addWidget(s.box);
    s.pagerBar = new PagerBar(320);
    col->addWidget(s.pagerBar, 0, Qt::AlignHCenter);
    // The pointer leads to the member section, so the handlers read the page number at the time of
    // the press, not the one at construction.
    Section* sp = &s;
    connect(s.pagerBar, &PagerBar::previousPressed, this, [this, sp] { setPage(sp->verified, sp->pager.page - 1); });
    connect(s.pagerBar, &PagerBar::nextPressed, this, [this, sp] { setPage(sp->verified, sp->pager.page + 1); });
    connect(s.band, &CardBand::openLinkPressed, this, &BuildBrowserPage::onOpenLink);
    connect(s.band, &CardBand::copyPressed, this,
            [this](BuildCard* card, const QString& code) { onCopyPanel(card, code); });
  };
  // The order of these blocks is the order on the screen: verified, saved, community.
  addSection(verified_, verifiedHeading_, kVerifiedBandHeight);

  savedSection_ = new QWidget;
  savedSection_->setObjectName("savedSection");
  auto* savedCol = new QVBoxLayout(savedSection_);
  savedCol->setContentsMargins(0, 0, 0, 0);
  savedCol->setSpacing(0);
  savedHeading_ = makeHeading({});
  savedCol->addWidget(savedHeading_);
  savedBand_ = new CardBand(kCommunityBandHeight, false, home_.translator);
  savedCol->addWidget(savedBand_);
  col->addWidget(savedSection_);
  connect(savedBand_, &CardBand::copyPressed, this,
          [this](BuildCard* card, const QString& code) { onCopyPanel(card, code); });
  connect(savedBand_, &CardBand::deletePressed, this, &BuildBrowserPage::onDeletePanel);

  addSection(community_, communityHeading_, kCommunityBandHeight);

  connect(&home_.translator, &Translator::localeChanged, this, &BuildBrowserPage::retranslate);
  // The headings and filter items were created without text, so this call supplies their first
  // texts as well.
  retranslate();
  request(verified_);
  loadSaved();
  request(community_);
}

void BuildBrowserPage::retranslate() {
  QStringList names;
  // The names are collected by item index, so each one lines up with the item whose data it
  // translates.
  for (int i = 0; i < filter_->count(); ++i) names << home_.T(filter_->itemData(i).toString());
  // Its item alone ("ALL") would not say what it chooses.
  static_cast<CaptionedComboBox*>(filter_)->setTexts(home_.T("Character filter:"), names);
  filter_->setMinimumContentsLength(0);
  filter_->adjustSize();
  verifiedHeading_->setText(home_.T("See verified builds"));
  savedHeading_->setText(home_.T("See Your Saved builds"));
  communityHeading_->setText(home_.T("See how everyone builds their characters"));
  for (CardBand* b : {verified_.band, community_.band, savedBand_}) b->retranslate();
  community_.box->retranslate();
  verified_.box->retranslate();
}

void BuildBrowserPage::selectCharacter(const std::string& key) {
  selectedcharacter_ = key;
  const int i = filter_->findData(fromStd(key));
  // A key that is not in the filter leaves the box as it is, but the lists are still narrowed to
  // that key.
  if (i >= 0 && filter_->currentIndex() != i) filter_->setCurrentIndex(i);
  // A new filter starts both lists at their first page: the page shown
  // before may not exist for this character.
  community_.pager.page = 1;
  verified_.pager.page = 1;
  request(verified_);
  loadSaved();
  request(community_);
}

void BuildBrowserPage::setPage(bool verified, int page) {
  Section& s = verified ? verified_ : community_;
  // Pages count from 1, so "previous" on the first page asks for 0 and is ignored. There is no
  // upper check here: request corrects a page past the end once the reply brings the page count.
  if (page < 1 || page == s.pager.page) return;
  s.pager.page = page;
  request(s);
}

void BuildBrowserPage::request(Section& s) {
  // The bar shows the new page number at once, before the reply is there.
  s.pagerBar->show(s.pager);
  // Each request makes the earlier ones of its section out of date. If two quick presses get
  // serials 4 and 5 and the reply to 4 comes last, 4 no longer matches 5 and is dropped, so it
  // cannot replace the newer cards.
  const quint64 serial = ++s.serial;
  const char* which = s.verified ? "verified" : "community";
  if (!home_.settings.hasContentServer()) {
    s.box->showMessage(QM_KEY("The build lists are not set up: no content server is configured"));
    // Without a server the signal is sent during the call itself, not from a later reply.
    emit listSettled(s.verified);
    return;
  }
  s.box->showLoading();
  const ContentList list = s.verified ? ContentList::Verified : ContentList::Community;
  const std::string url =
      joinUrl(home_.settings.contentServer, contentListPath(list, s.pager.page, selectedcharacter_));
  Section* sp = &s;
  home_.http.get(fromStd(url), this, [this, sp, serial, which](const HttpReply& r) {
    Section& section = *sp;
    if (serial != section.serial) {
      consoleLine(QString("%1 builds: a reply for an older request dropped").arg(which));
      return;
    }
    BuildListReply reply = parseBuildListReply(r);
    // A failure leaves the band's cards and the page number as they were; only the box changes to
    // the message.
    if (!reply.ok) {
      consoleLine(QString("%1 builds page %2: failed (%3)")
                      .arg(which)
                      .arg(section.pager.page)
                      .arg(r.status ? QString("status %1").arg(r.status) : QString::fromStdString(failureReason(r))));
      section.box->showMessage(QM_KEY("Failed to load"));
      emit listSettled(section.verified);
      return;
    }
    consoleLine(QString("%1 builds page %2: %3 builds, %4 skipped, %5 pages")
                    .arg(which)
                    .arg(section.pager.page)
                    .arg(reply.items.size())
                    .arg(reply.skipped)
                    .arg(reply.pageCount) +
                droppedNote(reply.dropped));
    // If page 5 is shown and the reply counts 3 pages, this reply's cards are discarded and page 3
    // is requested. listSettled waits for that second reply.
    if (section.pager.setCount(reply.pageCount)) {
      // The page shown lies past the new end: show the last page instead.
      request(section);
      return;
    }
    section.pagerBar->show(section.pager);
    std::vector<CardData> cards;
    // Builds that buildCardShown turns down are left out here, so the band can hold fewer cards
    // than the number logged above.
    for (const SharedBuild& b : reply.items)
      if (buildCardShown(b)) cards.push_back(cardOf(b, section.verified));
    section.band->setCards(std::move(cards));
    section.box->showContent();
    emit listSettled(section.verified);
  });
}

void BuildBrowserPage::loadSaved() {
  const std::vector<std::string> items = readItems();
  std::vector<SavedCard> cards = savedCards(items, selectedcharacter_);
  int unreadable = 0;
  // An entry without a build adds 1 to the count, yet it still gets a card below.
  for (const SavedCard& c : cards) unreadable += !c.build;
  consoleLine(
      QString("saved builds: %1 stored, %2 shown, %3 unreadable").arg(items.size()).arg(cards.size()).arg(unreadable));
  std::vector<CardData> shown;
  shown.reserve(cards.size());
  for (const SavedCard& c : cards) shown.push_back(cardOf(c));
  savedBand_->setCards(std::move(shown));
  // The test is on `cards` because `shown` has been moved from. With nothing to show, the heading
  // disappears together with the band.
  savedSection_->setVisible(!cards.empty());
}

void BuildBrowserPage::onOpenLink(const QString& id) {
  const std::string base = shareLinkPrefix(home_.settings.webSite);
  if (base.empty()) {
    consoleLine("share links are not set up: no web site is configured");
    return;
  }
  // Each language may name its own build page: the base is a translation key.
  openOutsideLink(home_.T(fromStd(base)) + id, true);
}

void BuildBrowserPage::onCopyPanel(QWidget* context, const QString& code) {
  copyToClipboard(context, code, home_.translator);
}

void BuildBrowserPage::onDeletePanel(int number, const QString& code) {
  if (confirmDelete && !confirmDelete(this, number)) return;
  // The list is read again after the question, since it may have changed while the box was open.
  std::vector<std::string> items = readItems();
  // Number and code are both passed, so that an entry that has changed since its card was drawn is
  // kept and not deleted by its number alone.
  if (deleteSavedItem(items, number, code.toStdString())) {
    QStringList out;
    for (const std::string& s : items) out << fromStd(s);
    QSettings prefs;
    prefs.setValue(kItemsKey, out);
    if (syncWhole(prefs))
      consoleLine(QString("saved build #%1 deleted").arg(number));
    else
      consoleLine(QString("saved build #%1 not deleted: the saved builds could not be written").arg(number));
  } else {
    consoleLine(QString("saved build #%1 changed since it was shown: nothing deleted").arg(number));
  }
  ++savedRefreshes_;
  // The band is rebuilt whether or not the deletion worked, so its numbers and codes match the
  // list as it is now read.
  loadSaved();
}

}  // namespace qm
