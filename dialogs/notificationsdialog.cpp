/*
 * Builds the notices dialog from two texts in the page's state, opens it without blocking and
 * gives the pointer back to the caller. The texts are read once, while building, so later changes
 * to the state do not show in an open dialog.
 */
#include "dialogs/notificationsdialog.h"

#include <QDialog>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/pagecontext.h"
#include "widgets/inwindowdialog.h"
#include "widgets/scrollstops.h"
#include "widgets/translator.h"

namespace qm {

QDialog* openNotifications(PageContext& page) {
  const CalcState& state = page.state;
  auto* dlg = new InWindowDialog(page.dialogParent());
  dlg->setObjectName("notificationsDialog");
  // The dialog deletes itself on closing, so the returned pointer must not be used after that.
  dlg->setAttribute(Qt::WA_DeleteOnClose);
  dlg->setWindowTitle(page.T("Notifications"));
  dlg->setMinimumWidth(420);
  auto* col = new QVBoxLayout(dlg);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  auto* title = new QLabel(page.T("Notifications"));
  title->setTextFormat(Qt::PlainText);
  title->setContentsMargins(24, 20, 24, 12);
  QFont tf = title->font();
  tf.setPointSize(16);
  title->setFont(tf);
  col->addWidget(title);
  if (!state.emergencytext.empty()) {
    auto* bar = new QLabel(QString::fromStdString(state.emergencytext));
    bar->setObjectName("noticeBar");
    // Plain text keeps markup in a notice from being interpreted.
    bar->setTextFormat(Qt::PlainText);
    bar->setProperty("qmRole", "noticeBar");
    bar->setAlignment(Qt::AlignCenter);
    bar->setWordWrap(true);
    bar->setFixedHeight(50);
    col->addWidget(bar);
  }
  auto* box = new ScrollPane;
  box->setObjectName("historyBox");
  box->setFixedHeight(100);
  box->setWidgetResizable(true);
  box->setFrameShape(QFrame::NoFrame);
  // An empty box looks broken: say that there is nothing to read.
  const bool none = state.emergencytext.empty() && state.historytext.empty();
  auto* history = new QLabel(none ? page.T("No notices") : QString::fromStdString(state.historytext));
  if (none) history->setAlignment(Qt::AlignCenter);
  history->setObjectName("historyText");
  history->setTextFormat(Qt::PlainText);
  history->setWordWrap(true);
  if (!none) history->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  history->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  history->setContentsMargins(12, 8, 12, 8);
  box->setWidget(history);
  col->addWidget(box);
  col->addSpacing(10);
  // A simple dialog closes without a result: the label setter does nothing.
  QObject::connect(dlg, &QDialog::finished, &page.host, [p = &page] { p->setLabelAndRefresh(std::nullopt); });
  dlg->open();
  return dlg;
}

}  // namespace qm
