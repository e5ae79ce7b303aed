#pragma once
// The import of a player's showcase characters by in-game id: the fetch, the
// eight slots, applying one slot's character and the store-review prompt.
// The "Import from uid" dialog shows it.
#include <functional>
#include <optional>

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <nlohmann/json.hpp>

#include "appcore/showcase.h"
#include "app/transports.h"
#include "platform/storereview.h"
#include "widgets/countdownbutton.h"

namespace qm {

struct PageContext;
class ImportDialog;

class ShowcaseImport : public QObject {
  Q_OBJECT
 public:
  // Becomes the page's way to open the import dialog (page.openImportDialog)
  // until a newer import replaces it.
  explicit ShowcaseImport(PageContext& page, QObject* parent = nullptr);
  ~ShowcaseImport() override;

  void setNotices(NoticeSink sink) { notices_ = std::move(sink); }

  // Opens the dialog with the id of the state, or else the last id fetched with.
  ImportDialog* openImportDialog();
  ImportDialog* dialog() const { return dialog_; }

  // The import button's tap: starts the 100-second countdown when idle, then fetches.
  void onImportTap(CountdownButton& button, ButtonState state);
  // Sends the request for the state's id; an id without digits sends nothing.
  // The request goes with the dialog that asked for it (with this import
  // while none is open): closing the dialog, or a newer fetch, ends it and
  // closes its connection.
  void fetch();
  // Applies the character of one slot; false (and nothing changed) when it cannot be read.
  bool applySlot(int index);

  // The reply of the last successful fetch, its key order kept.
  const std::optional<nlohmann::ordered_json>& reply() const { return reply_; }
  const ShowcaseSlots& characterSlots() const;

  // ---- Store review ----
  struct Review {
    std::function<bool()> isAvailable;
    std::function<void()> request;
  };
  // The platform's prompt by default; tests replace it.
  void setReview(Review r) { review_ = std::move(r); }
  void setReviewDelayMs(int ms) { reviewDelayMs_ = ms; }
  void inappreview();
  // More than 364 whole days since the stored time (absent or unreadable: long ago).
  static bool reviewDue(const QString& lastReviewIso, const QDateTime& now);

  static constexpr int kCountdownSeconds = 100;

 signals:
  // The slots or the reply changed: the dialog rebuilds its cards.
  void changed();

 private:
  PageContext& page_;
  platform::StoreReview reviewClient_;
  NoticeSink notices_;
  Review review_;
  int reviewDelayMs_ = 10000;
  std::optional<nlohmann::ordered_json> reply_;
  QPointer<ImportDialog> dialog_;
  // Each fetch gets a number; the context of the one in flight ends it when it goes.
  quint64 request_ = 0;
  QPointer<QObject> fetchContext_;
};

}  // namespace qm
