/*
 * Shows a shared link with buttons to open and to copy it. The constructor reduces the link once
 * into link_, and the label, openLink and copyLink all work from that form, so what is read is
 * also what is opened or copied. Outcomes leave through the callbacks, and an empty callback is
 * skipped.
 */
#include "dialogs/sharedialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "appcore/urls.h"
#include "app/pagecontext.h"
#include "app/transports.h"
#include "widgets/console.h"
#include "widgets/translator.h"

namespace qm {

void registerShareDialog(PageContext& page) {
  // The factory captures nothing: all it needs arrives in the arguments, and the parent passed in
  // owns the dialog.
  page.makeShareDialog = [](const ShareDialogArgs& a, QWidget* parent) -> QDialog* {
    return new ShareLinkDialog(a.translator, a.link, a.buttonColor, a.openUrl, a.copied, a.failed, parent);
  };
}

namespace {
QPushButton* actionButton(const QString& text, const QString& icon, const QColor& color) {
  auto* b = new QPushButton(QIcon::fromTheme(icon), text);
  b->setCursor(Qt::PointingHandCursor);
  // name() gives the colour as #rrggbb without its alpha, so a half-transparent red still yields
  // the opaque #ff0000.
  b->setStyleSheet(QString("QPushButton { color: white; background: %1; border: none;"
                           " border-radius: 4px; padding: 6px 14px; }")
                       .arg(color.name()));
  return b;
}
}  // namespace

ShareLinkDialog::ShareLinkDialog(const Translator& tr, const QString& link, const QColor& buttonColor,
                                 std::function<bool(const QUrl&)> openUrl, std::function<void()> copied,
                                 std::function<void(const QString&)> failed, QWidget* parent)
    : InWindowDialog(parent),
      // Shown, copied and opened without its user information.
      link_(QString::fromStdString(printableUrl(link.toStdString(), true))),
      openUrl_(std::move(openUrl)),
      copied_(std::move(copied)),
      failed_(std::move(failed)) {
  setObjectName("shareLinkDialog");
  setWindowTitle(tr.T("Share Link:"));
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(24, 20, 24, 16);
  col->setSpacing(12);

  auto* title = new QLabel(tr.T("Share Link:"));
  title->setObjectName("shareTitle");
  QFont tf = title->font();
  tf.setPixelSize(22);
  title->setFont(tf);
  col->addWidget(title);

  auto* text = new QLabel(link_);
  text->setObjectName("shareLink");
  // Plain text keeps characters in the link that look like markup from being rendered as such.
  text->setTextFormat(Qt::PlainText);
  text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  text->setWordWrap(true);
  QFont lf = text->font();
  lf.setPixelSize(15);
  text->setFont(lf);
  text->setStyleSheet("color: black; line-height: 110%;");
  col->addWidget(text);

  auto* row = new QHBoxLayout;
  auto* open = actionButton(tr.T("Open Link"), "insert-link", buttonColor);
  open->setObjectName("openLinkButton");
  auto* copy = actionButton(tr.T("Copy Link"), "edit-copy", buttonColor);
  copy->setObjectName("copyLinkButton");
  row->addWidget(open);
  row->addWidget(copy);
  row->addStretch();
  col->addLayout(row);

  connect(open, &QPushButton::clicked, this, &ShareLinkDialog::openLink);
  connect(copy, &QPushButton::clicked, this, &ShareLinkDialog::copyLink);
}

// The tests run left to right: the address must be a web one, a callback must be set, and it must
// return true. Failing any of them leads to the same message, and the dialog stays open either
// way.
void ShareLinkDialog::openLink() {
  // Only web addresses are handed to the browser.
  if (isWebUrl(link_.toStdString()) && openUrl_ && openUrl_(QUrl(link_))) return;
  const std::string link = link_.toStdString();
  // The console and the user get different forms of the link; only the call for the user passes
  // the flag that keeps the query.
  consoleLine("Could not launch " + QString::fromStdString(printableUrl(link)));
  // On screen the build's id stays: the query shows, the user information not.
  if (failed_) failed_("Could not launch " + QString::fromStdString(printableUrl(link, true)));
}

void ShareLinkDialog::copyLink() {
  QGuiApplication::clipboard()->setText(link_);
  // Runs after the clipboard is set, so the callback can announce a finished copy.
  if (copied_) copied_();
}

}  // namespace qm
