#pragma once
// The "Character Damage Card" speed-dial entry: the artifact-rating request,
// then the card dialog.
#include <functional>

#include <QObject>
#include <QPointer>

#include "app/transports.h"
#include "dialogs/damagecarddialog.h"

namespace qm {

struct PageContext;

// The speed-dial entry's handler: the rating request, then the card.
class DamageCard : public QObject {
  Q_OBJECT
 public:
  explicit DamageCard(PageContext& page, QObject* parent = nullptr);

  void setPlatform(CardPlatform p) { platform_ = std::move(p); }
  void setNotices(NoticeSink n) { notices_ = std::move(n); }

  // Sends the rating request (when a rating service is set) and opens the
  // card when it has ended, whatever the reply. Ignored while one is pending.
  void openCard();
  bool pending() const { return pending_; }
  DamageCardDialog* dialog() const { return dialog_; }

 signals:
  void pendingChanged(bool pending);
  void cardOpened(DamageCardDialog* dialog);

 private:
  // Stores the reply's texts (or the fallback) and then calls `done`.
  void fetchstat(std::function<void()> done);
  void showCard();
  void setPending(bool p);

  PageContext& page_;
  CardPlatform platform_;
  NoticeSink notices_;
  bool pending_ = false;
  QPointer<DamageCardDialog> dialog_;
};

}  // namespace qm
