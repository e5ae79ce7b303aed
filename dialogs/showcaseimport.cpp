/*
 * Fetches a player's showcase by id, keeps the reply and applies a chosen slot to the page's
 * state. openImportDialog settles the id, onImportTap leads to fetch, and a good reply fills the
 * page's slots and reply_, which applySlot later reads together. One fetch counts at a time: a
 * context object ties it to the dialog or the import, and request_ tells a replaced fetch from an
 * ended one.
 */
#include "dialogs/showcaseimport.h"

#include <QSettings>

#include "app/pagecontext.h"
#include "app/http.h"
#include "app/themestore.h"
#include "dialogs/importdialog.h"
#include "platform/platforminfo.h"
#include "widgets/console.h"
#include "widgets/wholefile.h"

namespace qm {

namespace {
constexpr const char* kUidKey = "uid";
constexpr const char* kLastReviewKey = "last_review_date";
constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;

QString fromStd(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

ShowcaseImport::ShowcaseImport(PageContext& page, QObject* parent) : QObject(parent), page_(page) {
  review_.isAvailable = [this] { return reviewClient_.isAvailable(); };
  review_.request = [this] { reviewClient_.requestReview(); };
  // The newest import serves the page; one that is gone does nothing, so an
  // old frame deleted after its successor never takes the hook away.
  QPointer<ShowcaseImport> self(this);
  page_.openImportDialog = [self] {
    if (self) self->openImportDialog();
  };
  notices_ = pageNoticeSink(page);
}

ShowcaseImport::~ShowcaseImport() {
  // Whatever ends the fetch now is no news for the page.
  if (fetchContext_) fetchContext_->disconnect(this);
  // The fetch context may be a child of this dialog and go with it, which is why its signal had to
  // be disconnected first.
  if (dialog_) delete dialog_;
}

const ShowcaseSlots& ShowcaseImport::characterSlots() const { return page_.model.showcaseCharacters; }

ImportDialog* ShowcaseImport::openImportDialog() {
  // The id of the state wins; the stored one is used only when the state has none. Both are
  // sanitized, and the state and the field end up with the same text.
  if (page_.state.uid.empty()) {
    const std::string stored = sanitizeUid(QSettings().value(kUidKey).toString().toStdString());
    page_.state.uid = stored;
    page_.model.field("uid").setText(fromStd(stored));
  } else {
    // An id from a deep link is kept as the field would take it.
    page_.state.uid = sanitizeUid(page_.state.uid);
    page_.model.field("uid").setText(fromStd(page_.state.uid));
  }
  if (dialog_) dialog_->close();
  dialog_ = new ImportDialog(page_, *this, page_.dialogParent());
  // The handler hangs on the page's host and captures only the page, so it does not depend on this
  // import still being alive.
  connect(dialog_, &QDialog::finished, &page_.host, [page = &page_] { page->setLabelAndRefresh(std::nullopt); });
  dialog_->open();
  return dialog_;
}

// A tap 40 seconds into the countdown fetches again but leaves the 100-second count running.
void ShowcaseImport::onImportTap(CountdownButton& button, ButtonState state) {
  // The countdown does not block repeated fetches.
  if (state == ButtonState::Idle) button.startTimer(kCountdownSeconds);
  fetch();
}

void ShowcaseImport::fetch() {
  const std::string uid = sanitizeUid(page_.state.uid);
  // The id is stored before the server and address checks, so it is remembered even when nothing
  // is sent.
  if (!uid.empty()) {
    QSettings prefs;
    prefs.setValue(kUidKey, fromStd(uid));
    syncWhole(prefs);
  }
  const AppSettings& s = page_.settings;
  if (s.showcaseServer.empty()) {
    consoleLine("showcase service not set: nothing sent");
    showNotice(notices_, importNotSetUpNotice());
    return;
  }
  const auto url = showcaseUrl(s.showcaseServer, uid);
  if (!url) {
    consoleLine("no id to fetch: nothing sent");
    showNotice(notices_, errorNotice("enter a UID first"));
    return;
  }
  // The number must go up before the old context is deleted. With fetch 1 in flight, request_
  // becomes 2, the deletion runs the handler of fetch 1, and 1 != 2 makes it return without hiding
  // a notice.
  const quint64 id = ++request_;
  // A newer fetch ends the one before it, whose reply no one would read.
  delete fetchContext_.data();
  // The parent decides how long the request lives: the open dialog if there is one, otherwise this
  // import.
  auto* context = new QObject(dialog_ ? static_cast<QObject*>(dialog_.data()) : this);
  fetchContext_ = context;
  connect(context, &QObject::destroyed, this, [this, id] {
    if (id != request_) return;
    consoleLine("showcase fetch ended: its dialog closed");
    hideNotice(notices_);
  });
  showNotice(notices_, loadingNotice());
  HttpOptions options;
  options.userAgent = fromStd(showcaseUserAgent(page_.state.appversion, osName(platform::currentOs())));
  page_.http.get(
      fromStd(*url), context,
      [this, context](const HttpReply& r) {
        // Answered: its context going later says nothing.
        context->disconnect(this);
        // Deleted later, not at once, because this callback is still running on behalf of the
        // context.
        context->deleteLater();
        hideNotice(notices_);
        ShowcaseFetch f = parseShowcaseReply(r);
        if (!f.ok) {
          consoleLine("showcase fetch failed: " + fromStd(f.error));
          // Slots and reply of an earlier successful fetch are kept on failure.
          emit changed();
          showNotice(notices_, failureNotice(f.error));
          return;
        }
        page_.model.showcaseFetched = true;
        // The slots are read from f.data before it is moved into reply_, and both are set before
        // changed(), so listeners see a matching pair.
        page_.model.showcaseCharacters = showcaseSlots(f.data);
        reply_ = std::move(f.data);
        emit changed();
        inappreview();
      },
      options);
}

bool ShowcaseImport::applySlot(int index) {
  ShowcaseApply r;
  if (reply_)
    r = setpanelfromuid(page_.state, page_.model.showcaseCharacters, index, *reply_);
  else
    r.error = "Error: no showcase has been fetched";
  // Written before the result is checked, so a failed attempt leaves its log too.
  for (const std::string& line : r.log) debugLine(fromStd(line));
  if (!r.ok) {
    consoleLine(fromStd(r.error));
    showNotice(notices_, errorNotice(r.error));
    return false;
  }
  page_.themes.setTheme(r.theme);
  page_.refresher.requestRefresh();
  emit changed();
  return true;
}

bool ShowcaseImport::reviewDue(const QString& lastReviewIso, const QDateTime& now) {
  QDateTime last = QDateTime::fromString(lastReviewIso, Qt::ISODateWithMs);
  if (!last.isValid()) last = QDateTime::fromString("2000-01-01", Qt::ISODate);
  // Integer division counts whole days: 364 days and 23 hours give 364, not yet due, while 365
  // days are. A stored time in the future gives a negative count and is not due.
  return last.msecsTo(now) / kDayMs > 364;
}

void ShowcaseImport::inappreview() {
  QPointer<ShowcaseImport> self(this);
  QTimer::singleShot(reviewDelayMs_, this, [self] {
    if (!self) return;
    // Read when the timer fires, not when it is started: after two fetches within the delay, the
    // first timer stores the date and the second finds the review no longer due.
    const QString last = QSettings().value(kLastReviewKey, "2000-01-01").toString();
    if (!self->review_.isAvailable || !self->review_.isAvailable()) return;
    const QDateTime now = QDateTime::currentDateTime();
    if (!reviewDue(last, now)) return;
    if (self->review_.request) self->review_.request();
    QSettings prefs;
    // Stored whatever comes of the request; the earlier returns leave the date alone, so a later
    // fetch tries again.
    prefs.setValue(kLastReviewKey, now.toString(Qt::ISODateWithMs));
    syncWhole(prefs);
  });
}

}  // namespace qm
