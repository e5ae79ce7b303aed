/*
 * Builds a dialog that takes a player id, starts a showcase import and lets the user pick one of
 * the characters it brought back. Typed digits go to the page's state, a tap on the button goes to
 * the ShowcaseImport object, and that object's changed signal leads back to rebuildCards, which
 * replaces the card row from the slots. A click on a card hands its slot number to applySlot. The
 * dialog holds no import data of its own: it reads the slots and the fetched flag afresh at each
 * rebuild.
 */
#include "dialogs/importdialog.h"

#include <utility>

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/assets.h"
#include "appcore/showcase.h"
#include "app/pagecontext.h"
#include "app/themestore.h"
#include "calc/tables.h"
#include "dialogs/showcaseimport.h"
#include "widgets/countdownbutton.h"
#include "widgets/inputorigin.h"
#include "widgets/keyboardtap.h"
#include "widgets/scrollstops.h"
#include "widgets/translator.h"

namespace qm {

namespace {
// The whole text is what T is asked to translate, CRLF line ends included, so the constructor
// changes the line ends only after the lookup.
constexpr const char* kHelp =
    "Uid begins with 2 or 5 are not supported.\r\n"
    "Please make sure you have made your profiles public in the game.\r\n"
    "Only characters fully equiped and support by this app will be shown.\r\n"
    "Only characters and artifacts mainsstat and substats will be set.\r\n";

// A character card: a ring shows the one with the focus, as on the page's
// cards, and Enter picks it as Space does.
class ShowcaseCard : public QToolButton {
 protected:
  void paintEvent(QPaintEvent* e) override {
    QToolButton::paintEvent(e);
    if (!hasFocus()) return;
    QPainter p(this);
    paintFocusRing(p, this, 10);
  }
  // Returning without the base call leaves the event accepted. Otherwise the same Enter could
  // travel up to ImportDialog::keyPressEvent and start an import as well as picking the card.
  // Space keeps the base class's own press and release handling.
  void keyPressEvent(QKeyEvent* e) override {
    if (isTapKey(e) && e->key() != Qt::Key_Space) {
      click();
      return;
    }
    QToolButton::keyPressEvent(e);
  }
};

// Sizes are in logical pixels, as the page's texts are.
QFont sized(QFont f, int pixels, QFont::Weight weight = QFont::Normal) {
  f.setPixelSize(pixels);
  f.setWeight(weight);
  return f;
}
}  // namespace

// The page and the import are held by reference and must outlive the dialog, which deletes itself
// when closed.
ImportDialog::ImportDialog(PageContext& page, ShowcaseImport& import, QWidget* parent)
    : InWindowDialog(parent), page_(page), import_(import) {
  setObjectName("importDialog");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(page_.T("Import from uid"));
  setStyleSheet("QDialog#importDialog { background: white; }");
  const Theme& theme = page_.themes.current();

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto* col = new QVBoxLayout;
  col->setContentsMargins(24, 20, 24, 0);
  col->setSpacing(10);
  outer->addLayout(col);

  auto* title = new QLabel(page_.T("Import from uid"));
  title->setFont(sized(title->font(), 22));
  col->addWidget(title);

  // 1. The id: digits only, at most ten.
  auto* idBox = new QWidget;
  idBox->setFixedSize(100, 50);
  auto* idCol = new QVBoxLayout(idBox);
  idCol->setContentsMargins(0, 0, 0, 0);
  idCol->setSpacing(0);
  auto* idLabel = new QLabel(page_.T("UID:"));
  idCol->addWidget(idLabel);
  uid_ = new QLineEdit;
  uid_->setObjectName("uidField");
  uid_->setFont(sized(uid_->font(), 15));
  // The length limit and the validator work together: the first cuts a long paste, the second
  // refuses anything but digits. An empty field is accepted too.
  uid_->setMaxLength(static_cast<int>(kUidMaxDigits));
  uid_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,10}"), uid_));
  uid_->setInputMethodHints(Qt::ImhDigitsOnly);
  idLabel->setBuddy(uid_);
  bindLineEdit(uid_, &page_.model.field("uid"));
  // textEdited fires for the user's edits and not for setText, so a value put in by the program
  // does not come back through here.
  connect(uid_, &QLineEdit::textEdited, this,
          [this](const QString& t) { page_.state.uid = sanitizeUid(t.toStdString()); });
  idCol->addWidget(uid_);
  col->addWidget(idBox);

  // 2. The import button.
  button_ = new CountdownButton;
  button_->setText(page_.T("import"));
  button_->setTextFont(sized(button_->font(), 18, QFont::Light));
  button_->setLoaderFont(sized(button_->font(), 15, QFont::Light));
  button_->setColor(theme.primary);
  button_->setOnTap([this](CountdownButton& b, ButtonState s) { import_.onImportTap(b, s); });
  col->addWidget(button_);

  // 3. One card per filled slot.
  auto* scroll = new ScrollPane;
  scroll->setObjectName("showcaseCards");
  // The cards take the keys, and scroll into view as they take the focus.
  scroll->setFocusPolicy(Qt::NoFocus);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidgetResizable(true);
  cardRow_ = new QWidget;
  cardLayout_ = new QHBoxLayout(cardRow_);
  cardLayout_->setContentsMargins(4, 4, 4, 4);
  cardLayout_->setSpacing(8);
  // The trailing stretch keeps the cards at the left. rebuildCards inserts in front of it and so
  // relies on it being the last item.
  cardLayout_->addStretch();
  scroll->setWidget(cardRow_);
  // The height is fixed to hold a card, the row's margins of 4 above and below, and a horizontal
  // scroll bar, so that the bar does not cover the cards when it appears.
  scroll->setFixedHeight(kCardSize + 12 + scroll->horizontalScrollBar()->sizeHint().height());
  col->addWidget(scroll);
  cardScroll_ = scroll;

  // 4. Help.
  QString help = page_.T(kHelp);
  help.replace("\r\n", "\n");
  auto* helpLabel = new QLabel(help.trimmed());
  helpLabel->setObjectName("importHelp");
  helpLabel->setTextFormat(Qt::PlainText);
  helpLabel->setWordWrap(true);
  col->addWidget(helpLabel);

  // 5. Shown once a showcase was fetched.
  hint_ = new QLabel(page_.T("Click the character icon to set the stats"));
  hint_->setObjectName("importHint");
  hint_->setFont(sized(hint_->font(), 15));
  hint_->setStyleSheet(QString("color: %1;").arg(theme.primaryText.name()));
  col->addWidget(hint_);

  col->addSpacing(14);

  // 6. The full-width bar with the showcase service's logo fitted inside.
  auto* logoBar = new QLabel;
  logoBar->setObjectName("showcaseLogoBar");
  logoBar->setFixedHeight(kLogoBarHeight);
  logoBar->setAlignment(Qt::AlignCenter);
  // A label does not paint its palette's Window colour unless it fills its background, and the bar
  // keeps that colour even if the logo fails to load.
  logoBar->setAutoFillBackground(true);
  QPalette barPalette = logoBar->palette();
  barPalette.setColor(QPalette::Window, theme.primary);
  logoBar->setPalette(barPalette);
  const QPixmap logo = assetPixmap("images/showcaselogo.png");
  if (!logo.isNull()) {
    const qreal ratio = devicePixelRatioF();
    // Scaling is done in device pixels and the ratio is then set on the result. At a ratio of 2
    // the picture is made 100 pixels high and still takes 50 logical ones, so it stays sharp.
    QPixmap fitted = logo.scaledToHeight(qRound(kLogoBarHeight * ratio), Qt::SmoothTransformation);
    fitted.setDevicePixelRatio(ratio);
    logoBar->setPixmap(fitted);
  }
  logoBar->setAccessibleName(page_.T("Logo of the showcase service"));
  outer->addWidget(logoBar);

  connect(&import_, &ShowcaseImport::changed, this, &ImportDialog::rebuildCards);
  // Cards from an earlier fetch show at once, without waiting for a signal. The call has to come
  // after the row, the hint and the scroll pane exist, because it uses them.
  rebuildCards();
  setMinimumWidth(460);
}

// Return stops here when it starts the import, so QDialog's own Enter handling does not run for
// it. Other keys, Escape among them, go on to the base class.
void ImportDialog::keyPressEvent(QKeyEvent* e) {
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && isTapKey(e)) {
    button_->tap();
    return;
  }
  InWindowDialog::keyPressEvent(e);
}

// The new cards are made while the old ones still exist, so the focus can pass straight from one
// to the other. If the focused card's slot is now empty, no new card claims the focus and Qt moves
// it on when the old card is hidden.
void ImportDialog::rebuildCards() {
  // The card with the focus goes: its slot's new card takes it.
  const std::vector<QToolButton*> old = std::exchange(cards_, {});
  QToolButton* focused = nullptr;
  for (QToolButton* c : old)
    if (c->hasFocus()) focused = c;
  const ShowcaseSlots& filled = import_.characterSlots();
  for (int i = 0; i < kShowcaseSlotCount; ++i) {
    const auto& key = filled[static_cast<std::size_t>(i)];
    if (!key) continue;
    // A character missing from the tables still gets a card, with the placeholder picture and its
    // raw id as the name.
    const CharacterInfo* info = findCharacter(*key);
    auto* card = new ShowcaseCard;
    card->setObjectName(QString("showcaseCard%1").arg(i));
    card->setProperty("slot", i);
    card->setFixedSize(kCardSize, kCardSize);
    card->setIconSize(QSize(kCardSize - 8, kCardSize - 8));
    card->setIcon(QIcon(assetPixmap(info ? info->iconimage : kPlaceholderImage)));
    // Named by its character as the drawer names it (the language files key
    // characters by id), and by what a tap does, for screen readers.
    const QString name = info ? page_.T(info->key) : QString::fromStdString(*key);
    card->setToolTip(name);
    card->setAccessibleName(name);
    card->setAccessibleDescription(page_.T("Set the stats from this character"));
    card->setCursor(Qt::PointingHandCursor);
    card->setStyleSheet(
        "QToolButton { border: none; border-radius: 10px; background: white; }"
        "QToolButton:hover, QToolButton:pressed { background: rgba(33,150,243,30); }");
    auto* shadow = new QGraphicsDropShadowEffect(card);  // elevation 3
    shadow->setBlurRadius(6);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 70));
    card->setGraphicsEffect(shadow);
    // The slot number is captured, not the position in cards_. With slots 0 and 2 filled, the
    // second card applies slot 2.
    connect(card, &QToolButton::clicked, this, [this, i] { import_.applySlot(i); });
    cardLayout_->insertWidget(cardLayout_->count() - 1, card);
    cards_.push_back(card);
    if (focused && focused->property("slot").toInt() == i) {
      // A widget just added to a layout is not visible yet, and a hidden widget cannot take the
      // focus at once, hence the explicit show first.
      card->show();
      const InputOrigin::OwnMove own;
      card->setFocus(Qt::OtherFocusReason);
    }
  }
  // Hiding takes the old cards out of the layout right away, while deletion waits for the event
  // loop. A rebuild set off from a card's own click would otherwise destroy the button that is
  // still sending the signal.
  for (QToolButton* c : old) {
    c->hide();
    c->deleteLater();
  }
  hint_->setVisible(page_.model.showcaseFetched);
  // The card row takes room only while it holds cards.
  cardScroll_->setVisible(!cards_.empty());
  // Runs last because the hint and the card row may just have appeared or gone, which changes the
  // height the dialog wants.
  adjustSize();
}

}  // namespace qm
