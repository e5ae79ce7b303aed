/*
 * Shows the damage card in a dialog with an editable note and saves it as a PNG. The constructor
 * builds the widgets and fills the card from the page state; a note edit then goes to the state,
 * the page's field and the card together. Saving renders the card afresh, encodes it and hands the
 * bytes to exportCardImage. The file chooser and the clock come through CardPlatform, so neither
 * is tied to the desktop.
 */
#include "dialogs/damagecarddialog.h"

#include <algorithm>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <QVBoxLayout>

#include "app/pagecontext.h"
#include "app/themestore.h"
#include "calc/card.h"
#include "dialogs/cardpaintkit.h"
#include "widgets/console.h"
#include "widgets/filedialog.h"
#include "widgets/scrollstops.h"
#include "widgets/texts.h"
#include "widgets/translator.h"
#include "widgets/wholefile.h"

namespace qm {

namespace {
// PNG is lossless, so this trades file size against speed and leaves the pixels alone.
constexpr int kPngQuality = 50;
}  // namespace

using cardkit::downloadIcon;
using cardkit::qs;

// Walks the text boundary by boundary, with `end` trailing at the last one inside the limit. For
// "abc" and a limit of 2 the third boundary makes count 3, and left(2) gives "ab". Cutting at a
// boundary keeps a character made of several code units whole.
QString limitGraphemes(const QString& text, int limit, bool* cut) {
  QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, text);
  int count = 0;
  qsizetype end = 0;
  while (f.toNextBoundary() != -1) {
    if (++count > limit) {
      if (cut) *cut = true;
      return text.left(end);
    }
    end = f.position();
  }
  if (cut) *cut = false;
  return text;
}

// A null image cannot be saved and leaves the array empty, which exportCardImage takes as nothing
// to export.
QByteArray encodeCardPng(const QImage& image) {
  QByteArray png;
  QBuffer buf(&png);
  buf.open(QIODevice::WriteOnly);
  // A lighter compression than the default: the encoding is most of a save's time.
  image.save(&buf, "PNG", kPngQuality);
  return png;
}

QString cardSaveFolder() {
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  // The system can name a pictures folder that does not exist, hence the check on disk.
  if (!pictures.isEmpty() && QFileInfo(pictures).isDir()) return pictures;
  return QDir::homePath();
}

CardPlatform desktopCardPlatform(QWidget* dialogParent, const Translator& tr) {
  QPointer<QWidget> parent(dialogParent);
  CardPlatform p;
  // The parent is held weakly and reads as null once destroyed. The translator is held by
  // reference, so it must outlive each copy of this platform.
  p.chooseSaveFile = [parent, &tr](const QString& name) {
    return chooseSaveFileName(parent, tr.T("Save Card"), QDir(cardSaveFolder()).filePath(name),
                              QStringLiteral("PNG (*.png)"));
  };
  p.now = [] { return QDateTime::currentDateTime(); };
  return p;
}

DamageCardDialog::DamageCardDialog(PageContext& page, CardPlatform platform, NoticeSink notices, QWidget* parent)
    : InWindowDialog(parent), page_(page), platform_(std::move(platform)), notices_(std::move(notices)) {
  setWindowTitle(page_.T("Character Damage Card"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* pageScroll = new ScrollPane(this);
  pageScroll->setWidgetResizable(true);
  pageScroll->setFrameShape(QFrame::NoFrame);
  outer->addWidget(pageScroll);

  auto* content = new QWidget;
  auto* col = new QVBoxLayout(content);
  col->setContentsMargins(8, 8, 8, 18);
  col->setSpacing(10);
  auto* title = new QLabel(page_.T("Character Damage Card"), content);
  QFont tf = title->font();
  tf.setPixelSize(20);
  title->setFont(tf);
  col->addWidget(title);

  scroller_ = new ScrollPane(content);
  scroller_->setFrameShape(QFrame::NoFrame);
  scroller_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // A stop that scrolls the picture sideways; the title names the pane around it all.
  scroller_->setAccessibleName(page_.T("Card picture"));
  card_ = new DamageCardView;
  card_->setAccessibleName(page_.T("Character Damage Card"));
  scroller_->setWidget(card_);
  // Room for the sideways scroll bar is added to the card's height. Without it the bar would cover
  // the card's bottom edge, which cannot be scrolled into view by a vertical bar.
  scroller_->setFixedHeight(DamageCardView::kHeight + scroller_->horizontalScrollBar()->sizeHint().height());
  scroller_->setMaximumWidth(DamageCardView::kWidth + 2);
  col->addWidget(scroller_);

  note_ = new QLineEdit(content);
  note_->setFixedSize(200, 50);
  note_->setPlaceholderText(page_.T("Anything to Note:"));
  note_->setAccessibleName(withoutColon(page_.T("Note:")));
  note_->setTextMargins(5, 5, 5, 5);
  QFont nf = note_->font();
  nf.setPixelSize(15);
  note_->setFont(nf);
  col->addWidget(note_, 0, Qt::AlignHCenter);

  save_ = new QPushButton(page_.T("Save Card"), content);
  save_->setMinimumSize(200, 40);
  save_->setIcon(downloadIcon(Qt::white, 24));
  save_->setIconSize(QSize(24, 24));
  save_->setProperty("qmRole", "primaryButton");
  save_->setCursor(Qt::PointingHandCursor);
  page_.themes.style(save_, "primaryButton");
  col->addWidget(save_, 0, Qt::AlignHCenter);
  col->addStretch(1);
  pageScroll->setWidget(content);
  page_.model.saveCardButtonKey.widget = save_;
  page_.model.cardCaptureController.key.widget = card_;

  const Theme& theme = page_.themes.current();
  card_->setModel(
      makeCardModel(page_.state, theme.onError, theme.primary, qs(page_.settings.webSite), page_.translator));
  // Set before the signal is connected, so filling in the stored note does not run the edit
  // handler.
  note_->setText(page_.model.field("cardnote").text());
  connect(note_, &QLineEdit::textChanged, this, &DamageCardDialog::onCardNoteChanged);
  connect(save_, &QPushButton::clicked, this, &DamageCardDialog::onSaveCard);
  // A parent narrower than the card's width plus 40 limits the dialog to its own width, and the
  // card then scrolls sideways.
  resize(std::min(DamageCardView::kWidth + 40, parent ? parent->width() : DamageCardView::kWidth + 40),
         std::min(DamageCardView::kHeight + 200, parent ? parent->height() : DamageCardView::kHeight + 200));
}

void DamageCardDialog::onCardNoteChanged(const QString& text) {
  bool cut = false;
  const QString kept = limitGraphemes(text, kNoteLimit, &cut);
  if (cut) {
    // setText moves the cursor to the end, so its place is read first. Typing inside a full note
    // drops the last character and leaves the cursor where the user was typing. The blocker keeps
    // setText from calling this handler again.
    const int pos = std::min(note_->cursorPosition(), static_cast<int>(kept.size()));
    const QSignalBlocker block(note_);
    note_->setText(kept);
    note_->setCursorPosition(pos);
  }
  page_.state.cardnote = kept.toStdString();
  page_.model.field("cardnote").setText(kept);
  card_->setNote(kept);
}

void DamageCardDialog::onSaveCard() {
  QPointer<DamageCardDialog> self(this);
  QTimer::singleShot(10, this, [self] {
    if (!self) return;
    const qreal ratio = self->card_->devicePixelRatioF();
    self->exportCardImage(encodeCardPng(self->card_->renderImage(ratio > 0 ? ratio : 1.0)));
  });
}

void DamageCardDialog::exportCardImage(const QByteArray& png) {
  if (png.isEmpty()) return;
  // One reading of the clock serves both the console line and the file name, so the two agree.
  const QDateTime now = platform_.now ? platform_.now() : QDateTime::currentDateTime();
  const QDate d = now.date();
  const QTime t = now.time();
  consoleLine(now.toString("yyyyMMdd") + " " + now.toString("HHmmss"));
  const LocalTime lt{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
  const QString name = qs(cardFileName(page_.state.character, lt));
  const QString path = platform_.chooseSaveFile ? platform_.chooseSaveFile(name) : QString();
  // An empty path means the user cancelled or no chooser is set; it ends the export without a
  // notice.
  if (path.isEmpty()) return;
  if (const std::optional<QString> failure = saveWhole(path, png)) {
    consoleLine("card export failed: " + *failure);
    showNotice(notices_, errorNotice(failure->toStdString()));
    return;
  }
  consoleLine(QString("card saved: %1 bytes").arg(png.size()));
  emit exported(path);
}

}  // namespace qm
