/*
 * Opens the damage card behind a rating request, and a failed request delays it but does not stop
 * it. openCard raises the pending flag and gives fetchstat a callback; fetchstat stores the
 * resulting texts in the page state before it runs that callback, so the dialog built by showCard
 * already finds them there.
 */
#include "dialogs/damagecard.h"

#include <QTimer>

#include "appcore/rating.h"
#include "app/http.h"
#include "app/pagecontext.h"
#include "widgets/console.h"

namespace qm {

namespace {
QString qs(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

DamageCard::DamageCard(PageContext& page, QObject* parent) : QObject(parent), page_(page) {
  platform_ = desktopCardPlatform(&page.host, page.translator);
  notices_ = pageNoticeSink(page);
}

void DamageCard::setPending(bool p) {
  if (pending_ == p) return;
  pending_ = p;
  emit pendingChanged(p);
}

void DamageCard::openCard() {
  // One request at a time: taps during the wait open no second card.
  if (pending_) return;
  setPending(true);
  fetchstat([this] {
    setPending(false);
    showCard();
  });
}

void DamageCard::fetchstat(std::function<void()> done) {
  const std::string& server = page_.settings.ratingServer;
  const RatingTexts before = ratingTexts(page_.state);
  if (server.empty()) {
    consoleLine("rating: no rating service is set");
    storeRatingTexts(page_.state, applyRatingReply(before, HttpReply{0, {}, "no rating service"}).texts);
    // The callback still goes through the event loop here, so openCard returns before the card
    // opens, with or without a rating service.
    QTimer::singleShot(0, this, std::move(done));
    return;
  }
  const std::string url = ratingUrl(server, page_.state);
  page_.http.get(qs(url), this, [this, url, done = std::move(done)](const HttpReply& reply) {
    consoleLine(qs(ratingConsoleLine(url, reply)));
    // The texts are read from the state again, since it may have changed during the wait.
    const RatingOutcome o = applyRatingReply(ratingTexts(page_.state), reply);
    if (!o.rated) consoleLine(qs("rating: " + o.problem));
    storeRatingTexts(page_.state, o.texts);
    if (o.rated) page_.refresher.requestRefresh();
    done();
  });
}

void DamageCard::showCard() {
  auto* d = new DamageCardDialog(page_, platform_, notices_, page_.dialogParent());
  dialog_ = d;
  d->setModal(true);
  connect(d, &QDialog::finished, &page_.host, [page = &page_] { page->setLabelAndRefresh(std::nullopt); });
  d->open();
  emit cardOpened(d);
}

}  // namespace qm
