/*
 * Turns shared and saved builds into plain card records, draws each record as a fixed-size card
 * and sets the cards side by side in a scrolling band. Data goes one way: cardOf fills a CardData,
 * CardBand::setCards keeps the list, materialize makes a BuildCard from a copy of its record, and
 * paintEvent draws from that copy. Button presses come back as signals carrying the record's id,
 * code or number, so a receiver need not look anything up in the band. The card's constructor and
 * paintEvent both measure from blockTop, so child widgets and painted parts have to be moved
 * together.
 */
#include "companions/buildcards.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include "app/assets.h"
#include "appcore/materialcolors.h"
#include "calc/artifactsets.h"
#include "calc/tables.h"
#include "calc/weapontable.h"
#include "companions/companionkit.h"
#include "widgets/translator.h"

namespace qm {

namespace {

// Places inside a band item (the card sits 10 in from every edge, its
// content another 8).
constexpr int kMargin = 10;
constexpr int kInset = 8;
constexpr int kLeft = kMargin + kInset;
// The card is 300 wide and loses the inset on both sides: 300 - 16 = 284, so content runs from x
// 18 to 302 of a 320-wide item.
constexpr int kColumn = 300 - 2 * kInset;
constexpr int kTop = kMargin + kInset;
constexpr int kConsHeight = 55;  // size 50, line height 1.1
constexpr int kIdHeight = 14;
// Free height between the id line and the equipment block; the upper set box reaches 40 up into
// it.
constexpr int kGap = 140;
constexpr int kBlock = 170;
constexpr int kSetBox = 100;
constexpr int kButtonHeight = 36;

QString fromStd(const std::string& s) { return QString::fromStdString(s); }

template <class T>
QString optText(const char* prefix, const std::optional<T>& v) {
  // An unset value leaves the bare prefix: a cons of 2 gives "C2", none gives "C".
  if (!v) return QString::fromLatin1(prefix);
  if constexpr (std::is_same_v<T, std::string>)
    return QString::fromLatin1(prefix) + fromStd(*v);
  else
    return QString::fromLatin1(prefix) + QString::number(*v);
}

// The picture at an asset path scaled to a square, cached.
QPixmap squareAsset(std::string_view path, int size) {
  // The size belongs in the key because the weapon box asks for 170 and the set boxes for 100.
  const QString key =
      QString("qmsq:%1:%2").arg(QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()))).arg(size);
  QPixmap pm;
  if (QPixmapCache::find(key, &pm)) return pm;
  pm = assetPixmap(path).scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  QPixmapCache::insert(key, pm);
  return pm;
}

// The character's splash over a field of its tint, covering w x h, cached.
QPixmap tintedSplash(const std::string& character, const QColor& tint, int w, int h) {
  // The tint is not in the key: the one caller passes tintOf(character), so the character already
  // fixes it. A caller with another tint would get the cached picture in the old colour.
  const QString key = QString("qmsplash:%1:%2x%3").arg(fromStd(character)).arg(w).arg(h);
  QPixmap pm;
  if (QPixmapCache::find(key, &pm)) return pm;
  pm = QPixmap(w, h);
  pm.fill(tint);
  // An unknown character keeps the plain tinted field.
  if (const CharacterInfo* info = findCharacter(character)) {
    QPixmap splash =
        assetPixmap(info->splashimage).scaled(w, h, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    // Expanding overfills one side, so the offsets are zero or negative and the overhang is cut
    // evenly. A 600 x 400 splash for 300 x 495 becomes 742 x 495 and is drawn at x -221.
    QPainter p(&pm);
    p.drawPixmap((w - splash.width()) / 2, (h - splash.height()) / 2, splash);
  }
  QPixmapCache::insert(key, pm);
  return pm;
}

void drawWhiteBox(QPainter& p, const QRect& r) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 204));
  p.drawRoundedRect(r, 10, 10);
}

void drawText(QPainter& p, const QRect& r, const QString& text, int pixelSize, bool bold, const QColor& c,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop) {
  // Starts from the painter's current font, so the family carries over, and leaves the new font
  // and pen set on the painter. Text too long for the rectangle runs past it instead of being cut.
  QFont f = p.font();
  f.setPixelSize(pixelSize);
  f.setBold(bold);
  p.setFont(f);
  p.setPen(c);
  p.drawText(r, static_cast<int>(align | Qt::TextSingleLine | Qt::TextDontClip), text);
}

// The part of a card that every listed build shows.
void showListed(CardData& d, const ListedBuild& b) {
  // An unset key becomes an empty string, which the later lookups treat like any other key without
  // a match.
  d.character = b.character.value_or("");
  d.consText = optText("C", b.cons);
  d.refText = optText("R", b.weaponref);
  d.weapon = b.weapon.value_or("");
  d.setA = b.artifactAselect.value_or("");
  d.setB = b.artifactBselect.value_or("");
}

}  // namespace

QColor tintOf(const std::string& character) {
  // Grey covers two cases: a character that is not found, and one whose tcolor names no hue.
  if (const CharacterInfo* info = findCharacter(character))
    if (auto hue = hueByName(info->tcolor)) return QColor::fromRgb(materialPrimary(*hue));
  return QColor::fromRgb(materialPrimary(Hue::Grey));
}

CardData cardOf(const SharedBuild& b, bool verified) {
  CardData d;
  d.kind = verified ? CardKind::Verified : CardKind::Community;
  showListed(d, b);
  d.idText = "#" + fromStd(b.id);
  d.title = fromStd(b.cntitle.value_or(""));
  d.info = fromStd(b.cninfo.value_or(""));
  d.official = b.isofficial.value_or(false);
  d.id = fromStd(b.id);
  // A build without buildinfo still gets a card; its copy button then hands on an empty code.
  d.code = fromStd(b.buildinfo.value_or(""));
  return d;
}

CardData cardOf(const SavedCard& c) {
  CardData d;
  d.number = c.number;
  d.idText = "#" + QString::number(c.number);
  d.code = fromStd(c.stored);
  // The number and stored text are set before this test, so an entry that cannot be read can still
  // be deleted by both. The listed fields stay empty.
  if (!c.build) {
    d.kind = CardKind::Unreadable;
    return d;
  }
  d.kind = CardKind::Saved;
  showListed(d, *c.build);
  return d;
}

// ---- Card --------------------------------------------------------------------------------------

BuildCard::BuildCard(CardData data, int bandHeight, const Translator& tr, QWidget* parent)
    : QWidget(parent), data_(std::move(data)), tr_(tr), tint_(tintOf(data_.character)) {
  // data_ is declared before tint_, so the tint in the initializer list is worked out from the
  // record already moved into data_. Swapping the two declarations would read it too early.
  setFixedSize(kBandItemWidth, bandHeight);
  const int afterBlock = blockTop() + kBlock;
  auto place = [](QWidget* w, int y, int h) { w->setGeometry(kLeft, y, kColumn, h); };
  const QColor bin(0, 0, 0, 138);  // black at 54 %
  switch (data_.kind) {
    case CardKind::Community:
      open_ = makeFilledButton("link", {}, tint_, this);
      copy_ = makeFilledButton("copy", {}, tint_, this);
      place(open_, afterBlock + 20, kButtonHeight);
      place(copy_, afterBlock + 20 + kButtonHeight + 10, kButtonHeight);
      break;
    case CardKind::Verified: {
      // The 25 gap and the 20-high title bar painted by paintEvent come first. With the block
      // ending at 397 the bar spans 422 to 442 and the info box starts at 442, touching it.
      const int infoTop = afterBlock + 25 + 20;
      info_ = new QPlainTextEdit(this);
      info_->setObjectName("cardInfo");
      info_->setReadOnly(true);
      info_->setPlainText(data_.info);  // server text: never rich text
      info_->setFrameShape(QFrame::NoFrame);
      info_->setStyleSheet(
          "QPlainTextEdit { background: white; color: black; border-bottom-left-radius: 10px;"
          " border-bottom-right-radius: 10px; padding: 4px; }");
      place(info_, infoTop, 100);
      open_ = makeFilledButton("link", {}, tint_, this);
      copy_ = makeFilledButton("copy", {}, tint_, this);
      place(open_, infoTop + 110, kButtonHeight);
      place(copy_, infoTop + 110 + kButtonHeight + 10, kButtonHeight);
      break;
    }
    case CardKind::Saved:
      copy_ = makeFilledButton("copy", {}, tint_, this);
      delete_ = makeFilledButton("delete", {}, bin, this);
      place(copy_, afterBlock + 20, kButtonHeight);
      place(delete_, afterBlock + 20 + kButtonHeight + 10, kButtonHeight);
      break;
    case CardKind::Unreadable:
      delete_ = makeFilledButton("delete", {}, bin, this);
      // Same height as on a readable saved card, 397 + 20 + 36 + 10 = 463, with the copy button's
      // place left empty.
      place(delete_, afterBlock + 20 + kButtonHeight + 10, kButtonHeight);
      break;
  }
  // Which buttons exist depends on the kind; the others stay null, here and in retranslate.
  if (open_) {
    open_->setObjectName("openLink");
    connect(open_, &QPushButton::clicked, this, [this] { emit openLinkPressed(data_.id); });
  }
  if (copy_) {
    copy_->setObjectName("copyPanel");
    connect(copy_, &QPushButton::clicked, this, [this] { emit copyPressed(data_.code); });
  }
  if (delete_) {
    delete_->setObjectName("deletePanel");
    // The code goes along with the number so that the receiver can tell whether the entry still
    // holds what this card shows.
    connect(delete_, &QPushButton::clicked, this, [this] { emit deletePressed(data_.number, data_.code); });
  }
  // The buttons were made with empty labels; this gives them their first text.
  retranslate();
}

void BuildCard::retranslate() {
  if (open_) open_->setText(tr_.T("Open Link"));
  if (copy_) copy_->setText(tr_.T("Copy Panel"));
  if (delete_) delete_->setText(tr_.T("Delete Panel"));
  // The message on an unreadable card is translated while painting, so a language change needs a
  // repaint as well as new labels.
  update();
}

QRect BuildCard::cardRect() const { return QRect(kMargin, kMargin, 300, height() - 2 * kMargin); }

// 18 + 55 + 14 + 140 = 227 from the top of the item, whatever the band's height.
int BuildCard::blockTop() const { return kTop + kConsHeight + kIdHeight + kGap; }

void BuildCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRect card = cardRect();
  // Elevation 3: a soft shadow under the card.
  p.setPen(Qt::NoPen);
  // Three faint layers, largest first, overlap and so darken towards the card. The largest reaches
  // 2 past the sides, 1 above and 4 below, well inside the margin of 10.
  for (int i = 3; i >= 1; --i) {
    p.setBrush(QColor(0, 0, 0, 14));
    p.drawRoundedRect(card.adjusted(-i + 1, -i + 2, i - 1, i + 1), 10 + i, 10 + i);
  }
  QPainterPath round;
  round.addRoundedRect(card, 10, 10);
  p.save();
  // Rounds the corners of the picture. The clip is dropped again before the text, which may run
  // past its rectangle.
  p.setClipPath(round);
  if (data_.kind == CardKind::Unreadable)
    p.fillRect(card, QColor::fromRgb(*materialShade(Hue::Grey, 500)));
  else
    p.drawPixmap(card.topLeft(), tintedSplash(data_.character, tint_, card.width(), card.height()));
  p.restore();

  const QColor white(Qt::white);
  // On its box's bottom: the CJK fonts' taller line would push a top-aligned text into the id.
  drawText(p, QRect(kLeft, kTop, kColumn, kConsHeight), data_.consText, 50, true, white,
           Qt::AlignLeft | Qt::AlignBottom);
  drawText(p, QRect(kLeft, kTop + kConsHeight, kColumn, kIdHeight), data_.idText, 10, false, white);

  const int top = blockTop();
  if (data_.kind == CardKind::Unreadable) {
    QFont f = p.font();
    f.setPixelSize(18);
    f.setBold(true);
    p.setFont(f);
    p.setPen(white);
    p.drawText(QRect(kLeft, top, kColumn, kBlock), Qt::AlignCenter | Qt::TextWordWrap,
               tr_.T("This saved build cannot be read"));
    return;
  }
  // The equipment block: weapon, refinement and the two sets. A key without
  // a picture leaves its box empty.
  const QRect weaponBox(kLeft, top, kBlock, kBlock);
  drawWhiteBox(p, weaponBox);
  if (std::string_view img = weaponImage(data_.weapon); !img.empty()) p.drawPixmap(weaponBox, squareAsset(img, kBlock));
  // Painted after the weapon picture, since the text lies over the lower right of its box.
  drawText(p, QRect(kLeft + 110, top + 120, 80, 44), data_.refText, 40, true, tint_);
  // With top at 227 the boxes start at 187 and 297: 10 apart, and the lower one ends at 397, level
  // with the weapon box.
  const int setY[] = {top - 40, top + 70};
  const std::string* sets[] = {&data_.setA, &data_.setB};
  for (int i = 0; i < 2; ++i) {
    const QRect box(kLeft + 180, setY[i], kSetBox, kSetBox);
    drawWhiteBox(p, box);
    if (std::string_view img = artifactSetImage(*sets[i]); !img.empty()) p.drawPixmap(box, squareAsset(img, kSetBox));
  }
  if (data_.kind != CardKind::Verified) return;

  // Title bar over the info box, and the badges.
  const QRect bar(kLeft, top + kBlock + 25, kColumn, 20);
  QPainterPath barPath;
  // The shape is 10 taller than the bar and clipped back to it, so only the upper corners are
  // round and the lower edge meets the info box straight.
  barPath.addRoundedRect(bar.adjusted(0, 0, 0, 10), 10, 10);
  p.save();
  p.setClipRect(bar);
  p.fillPath(barPath, tint_);
  p.restore();
  // Elided in the title's own font (the painter still holds the refinement's).
  QFont titleFont = p.font();
  titleFont.setPixelSize(14);
  titleFont.setBold(true);
  // The 8 taken off the width leaves about 4 on each side of a centred title that had to be
  // shortened.
  drawText(p, bar, QFontMetrics(titleFont).elidedText(data_.title, Qt::ElideRight, bar.width() - 8), 14, true, white,
           Qt::AlignCenter);
  const int badgeX = kMargin + 235;
  p.drawPixmap(badgeX, kMargin - 15,
               companionIcon("verified", QColor::fromRgb(materialPrimary(Hue::Amber)), 80).pixmap(80, 80));
  if (data_.official)
    p.drawPixmap(badgeX, kMargin + 65, companionIcon("gear", QColor(0xFF, 0x8A, 0x65), 80).pixmap(80, 80));
}

// ---- Band ----------------------------------------------------------------------------------------

CardBand::CardBand(int height, bool eager, const Translator& tr, QWidget* parent)
    : QScrollArea(parent), height_(height), eager_(eager), tr_(tr), content_(new QWidget) {
  setFrameShape(QFrame::NoFrame);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The content keeps the width that setCards gives it; resizing it to the viewport would leave
  // nothing to scroll.
  setWidgetResizable(false);
  content_->setFixedSize(0, height);
  setWidget(content_);
  setAutoFillBackground(false);
  viewport()->setAutoFillBackground(false);
  content_->setAutoFillBackground(false);
  // Room for the scroll bar is added below the cards, so a bar that appears does not cover them.
  setFixedHeight(height + horizontalScrollBar()->sizeHint().height());
  // Ignored across, so that a long row of cards does not push the page wider.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void CardBand::setCards(std::vector<CardData> cards) {
  // The old cards may be running the click that led here.
  for (BuildCard* c : made_)
    if (c) {
      c->hide();
      // Deletion waits for the event loop: a button's signal may still be on the stack, and it
      // passes references into this card's data_.
      c->deleteLater();
    }
  cards_ = std::move(cards);
  // made_ runs parallel to cards_, index for index. Both must be replaced before the size and
  // scroll changes below, which can call materialize through scrollContentsBy.
  made_.assign(cards_.size(), nullptr);
  content_->setFixedSize(static_cast<int>(cards_.size()) * kBandItemWidth, height_);
  horizontalScrollBar()->setValue(0);
  // Needed even after the reset above, because a bar already at 0 reports no scroll.
  materialize();
}

int CardBand::madeCount() const {
  int n = 0;
  for (BuildCard* c : made_) n += c != nullptr;
  return n;
}

void CardBand::retranslate() {
  for (BuildCard* c : made_)
    if (c) c->retranslate();
}

void CardBand::resizeEvent(QResizeEvent* e) {
  QScrollArea::resizeEvent(e);
  materialize();
}

void CardBand::scrollContentsBy(int dx, int dy) {
  QScrollArea::scrollContentsBy(dx, dy);
  // A scroll brings new indexes into range, so the missing cards are made right here.
  materialize();
}

void CardBand::materialize() {
  if (cards_.empty()) return;
  int first = 0, last = static_cast<int>(cards_.size()) - 1;
  if (!eager_) {
    // The cards in view and one on either side.
    const int x = horizontalScrollBar()->value();
    first = std::max(0, x / kBandItemWidth - 1);
    // With x 700, a viewport of 800 and ten cards, first is 700 / 320 - 1 = 1 and last is 1500 /
    // 320 + 1 = 5, while cards 2 to 4 show. A viewport narrower than one item counts as one item
    // wide.
    last = std::min(last, (x + std::max(viewport()->width(), kBandItemWidth)) / kBandItemWidth + 1);
  }
  for (int i = first; i <= last; ++i) {
    // Cards once made are kept until the next setCards, so scrolling back costs nothing and
    // repeated calls are harmless.
    if (made_[static_cast<std::size_t>(i)]) continue;
    auto* card = new BuildCard(cards_[static_cast<std::size_t>(i)], height_, tr_, content_);
    card->move(i * kBandItemWidth, 0);
    connect(card, &BuildCard::openLinkPressed, this, &CardBand::openLinkPressed);
    // The band's signal adds the card itself, giving the receiver a widget to work from.
    connect(card, &BuildCard::copyPressed, this, [this, card](const QString& code) { emit copyPressed(card, code); });
    connect(card, &BuildCard::deletePressed, this, &CardBand::deletePressed);
    // A child added to a parent that is already visible stays hidden until shown.
    card->show();
    made_[static_cast<std::size_t>(i)] = card;
  }
}

}  // namespace qm
