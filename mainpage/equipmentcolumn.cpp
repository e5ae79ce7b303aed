#include "mainpage/equipmentcolumn.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QVBoxLayout>

#include "app/assets.h"
#include "app/pagecontext.h"
#include "app/themestore.h"
#include "calc/artifactsets.h"
#include "calc/weapontable.h"
#include "dialogs/pickerdialog.h"
#include "dialogs/setpicker.h"
#include "dialogs/substateditor.h"
#include "dialogs/weaponpicker.h"
#include "widgets/boxshadow.h"
#include "widgets/captionedcombobox.h"
#include "widgets/console.h"
#include "widgets/fitlabel.h"
#include "widgets/flowlayout.h"
#include "widgets/keyboardtap.h"
#include "widgets/panelcard.h"
#include "widgets/picturecard.h"
#include "widgets/taparea.h"
#include "widgets/texts.h"
#include "widgets/translator.h"
#include "widgets/wraplabel.h"

namespace qm {

namespace {

// The sub-stat card: a white card with a light shadow; a tap, Space or Enter
// opens the editor.
class SubStatCardArea : public TapArea {
 public:
  SubStatCardArea(std::function<void()> onTap, QWidget* parent = nullptr) : TapArea(std::move(onTap), parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setGraphicsEffect(new BoxShadow(3, QPointF(0, 1), QColor(0, 0, 0, 90), 4, this));
  }

  QSize sizeHint() const override { return {170, 100}; }

 protected:
  void paintEvent(QPaintEvent* e) override {
    paintRoundedBox(this, Qt::white, 0, 4, e->region());
    if (!hasFocus()) return;
    QPainter p(this);
    paintFocusRing(p, this, 4);
  }
};

// A picture card that asks for `side` × `side` but gives way in a narrow
// column; the column sets its side from the room it has.
class FittedPicture : public PictureCard {
 public:
  FittedPicture(int side, int elevation) : PictureCard(QSize(side, side), elevation, assetPixmap), side_(side) {
    // It opens a picker: a button to the keyboard too.
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(kMinSide, kMinSide);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  }
  void setSide(int side) {
    side = std::max(side, kMinSide);
    if (side == side_) return;
    side_ = side;
    updateGeometry();
  }
  QSize sizeHint() const override { return {side_, side_}; }
  QSize minimumSizeHint() const override { return {kMinSide, side_}; }

 private:
  static constexpr int kMinSide = 40;
  int side_;
};

// Sizes at full width; a narrower column scales the pictures down.
constexpr int kCardChrome = 20;    // a panel card's margin and padding on each side
constexpr int kCardTitleGap = 10;  // under the (hidden) title
constexpr int kWeaponCardHeight = 350;
constexpr int kWeaponPicture = 200;
constexpr int kWeaponGap = 6;  // between the picture and the rows
constexpr int kSetPicture = 150;
constexpr int kSetGap = 16;
constexpr int kSlotPartWidth = 110;  // slot label and main stat
constexpr int kSlotPartMin = 100;

QString mainStatText(const MainStatItem& item, const Translator& tr) {
  return tr.T(item.key) + (item.percent ? "%" : "");
}

// The slot part of a piece row: 110 wide for every piece, so that the rows
// line up whether they hold a fixed main stat or a drop-down.
class SlotPart : public QWidget {
 public:
  using QWidget::QWidget;
  QSize sizeHint() const override { return {kSlotPartWidth, QWidget::sizeHint().height()}; }
};

// A main-stat drop-down: 110 x 50 where there is room. The closed box shows
// the chosen item at the item's own size, smaller where the box is too narrow
// for its text, down to the page's smallest size; a text that still does not
// fit breaks into two lines. Its size hint does not follow the font, so a
// refit never moves the layout.
class MainStatBox : public CaptionedComboBox {
 public:
  static constexpr int kWidth = 110;
  static constexpr int kMinWidth = 84;
  static constexpr int kItemPixelSize = 15;

  MainStatBox() {
    setFixedHeight(50);
    setMinimumWidth(kMinWidth);
    setMaximumWidth(kWidth);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override { return {kWidth, 50}; }
  QSize minimumSizeHint() const override { return {kMinWidth, 50}; }

  // Every entry at the same size; the open list as wide as its longest entry.
  void addEntry(const QString& text, int code) {
    addItem(text, code);
    QFont f = font();
    f.setPixelSize(kItemPixelSize);
    setItemData(count() - 1, f, Qt::FontRole);
    fitList();
  }
  void fitList() {
    QFont f = font();
    f.setPixelSize(kItemPixelSize);
    int widest = 0;
    for (int i = 0; i < count(); ++i) widest = std::max(widest, QFontMetrics(f).horizontalAdvance(itemText(i)));
    view()->setMinimumWidth(widest + 32);
  }

  void fitText() {
    const QVariant itemFont = itemData(currentIndex(), Qt::FontRole);
    if (!itemFont.isValid()) return;
    QFont f = itemFont.value<QFont>();
    const QRect room = textRect();
    // Every refresh asks; the sizes are tried again only when the text, its
    // font or the room changed.
    const QString text = currentText();
    if (fitted_ && text == fittedText_ && f == fittedItemFont_ && room == fittedRoom_ && font() == fittedFont_) return;
    bool wrap = true;
    for (int px = f.pixelSize(); px >= kMinTextPx; --px) {
      f.setPixelSize(px);
      if (QFontMetrics(f).horizontalAdvance(currentText()) + 2 <= room.width()) {
        wrap = false;
        break;
      }
    }
    if (wrap) {
      // The largest size at which the text fits in two lines.
      for (int px = kItemPixelSize; px >= kMinTextPx; --px) {
        f.setPixelSize(px);
        const QRect r = QFontMetrics(f).boundingRect(QRect(0, 0, room.width(), 1000), Qt::TextWordWrap, currentText());
        if (r.width() <= room.width() && r.height() <= room.height()) break;
      }
    }
    wrap_ = wrap;
    if (font() != f) setFont(f);
    update();
    fitted_ = true;
    fittedText_ = text;
    fittedItemFont_ = itemFont.value<QFont>();
    fittedRoom_ = textRect();
    fittedFont_ = font();
  }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QComboBox::resizeEvent(e);
    fitText();
  }
  void paintEvent(QPaintEvent* e) override {
    if (!wrap_) return QComboBox::paintEvent(e);
    // The frame and arrow as the style draws them, the text in two lines.
    QStylePainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    opt.currentText.clear();
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    p.drawControl(QStyle::CE_ComboBoxLabel, opt);
    p.setPen(palette().color(QPalette::ButtonText));
    p.drawText(textRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, currentText());
  }

 private:
  QRect textRect() const {
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    return style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this).adjusted(1, 0, -1, 0);
  }
  bool wrap_ = false;
  bool fitted_ = false;
  QString fittedText_;
  QFont fittedItemFont_, fittedFont_;
  QRect fittedRoom_;
};

}  // namespace

EquipmentColumn::EquipmentColumn(PageContext& page, QWidget* parent) : QWidget(parent), page_(page) {
  setObjectName("equipmentColumn");
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  col->addWidget(makeWeaponCard());
  col->addWidget(makeArtifactCard());
  // The page's label, kept out of sight: a dialog's result changes nothing here.
  hiddenLabel_ = new QLabel(this);
  hiddenLabel_->setObjectName("hiddenLabel");
  hiddenLabel_->hide();
  col->addStretch(1);

  page.refresher.addPanel(this, this);
  followLanguage(this, [this] { rename(); });
  refresh(page.state);
}

QWidget* EquipmentColumn::makeWeaponCard() {
  auto* card = new PanelCard(page_.translator);
  card->setObjectName("weaponCard");
  card->setFixedHeight(kWeaponCardHeight);
  weaponCard_ = new FittedPicture(kWeaponPicture, 3);
  weaponCard_->setObjectName("weaponPicture");
  connect(weaponCard_, &PictureCard::clicked, this, [this] { openWeaponPicker(page_); });
  card->body()->addWidget(weaponCard_, 0, Qt::AlignHCenter);
  card->body()->addSpacing(kWeaponGap);
  for (std::size_t i = 0; i < weaponRows_.size(); ++i)
    weaponRows_[i] = LevelRow::make(page_, weaponSliders()[i], 20, 240, 200);
  weaponRows_[0].nameKey = QM_KEY("Weapon Lv");          // the character's level is "Lv" too
  weaponRows_[1].nameKey = QM_KEY("Weapon Refinement");  // an option's refinement is "Refinement" too
  weaponRowsLayout_ = levelRowsLayout(weaponRows_, 4, 100);
  card->body()->addLayout(weaponRowsLayout_);
  card->body()->addStretch(1);
  return card;
}

QWidget* EquipmentColumn::makeArtifactCard() {
  auto* card = new PanelCard(page_.translator);
  card->setObjectName("artifactCard");
  auto* sets = new QHBoxLayout;
  sets->setSpacing(kSetGap);
  sets->addStretch(1);
  for (std::size_t slot = 0; slot < 2; ++slot) {
    auto* box = new QVBoxLayout;
    box->setSpacing(4);
    setCards_[slot] = new FittedPicture(kSetPicture, 3);
    setCards_[slot]->setObjectName(slot == 0 ? "setPictureA" : "setPictureB");
    connect(setCards_[slot], &PictureCard::clicked, this, [this, slot] {
      if (slot == 0)
        openSetPickerA(page_);
      else
        openSetPickerB(page_);
    });
    setCaptions_[slot] = new FitLabel(20, 12, false);
    setCaptions_[slot]->setAlignment(Qt::AlignCenter);
    box->addWidget(setCards_[slot], 0, Qt::AlignHCenter);
    box->addWidget(setCaptions_[slot], 0, Qt::AlignHCenter);
    sets->addLayout(box);
  }
  sets->addStretch(1);
  card->body()->addLayout(sets);
  card->body()->addSpacing(10);
  for (const ArtifactPiece& piece : artifactPieces()) {
    PieceRow& r = pieces_[static_cast<std::size_t>(piece.number - 1)];
    card->body()->addWidget(makePieceRow(r, piece));
  }
  return card;
}

QWidget* EquipmentColumn::makePieceRow(PieceRow& r, const ArtifactPiece& piece) {
  r.piece = &piece;
  auto* row = new QWidget;
  row->setObjectName(QString("pieceRow%1").arg(piece.number));
  // Three parts in one centred line where they fit; in a narrow column the
  // sub-stat card moves under the other two.
  auto* line = new FlowLayout(row, 8, 6);
  line->setShrinking(true);
  line->setCentredRuns(true);
  line->setContentsMargins(0, 6, 0, 6);

  // a. Slot icon, label and main stat.
  auto* slotPart = new SlotPart(row);
  slotPart->setObjectName("slotPart");
  slotPart->setMinimumWidth(kSlotPartMin);
  auto* slot = new QVBoxLayout(slotPart);
  slot->setContentsMargins(0, 0, 0, 0);
  slot->setSpacing(2);
  r.icon = new PictureCard(QSize(50, 50), 1, assetPixmap);
  r.icon->setImage(piece.icon);
  connect(r.icon, &PictureCard::clicked, this, [] { debugLine("Card tapped."); });
  slot->addWidget(r.icon, 0, Qt::AlignHCenter);
  r.slotLabel = new FitLabel(15, 10, false);
  r.slotLabel->setMaximumWidth(kSlotPartWidth);
  r.slotLabel->setAlignment(Qt::AlignCenter);
  slot->addWidget(r.slotLabel, 0, Qt::AlignHCenter);
  if (piece.mainStat) {
    auto* box = new MainStatBox;
    box->setObjectName("mainStat");
    for (const MainStatItem& item : piece.mainStatItems) box->addEntry(mainStatText(item, page_.translator), item.code);
    r.mainStat = box;
    int CalcState::*var = piece.mainStat;
    // activated: also when the item already shown is chosen again.
    connect(r.mainStat, &QComboBox::activated, this, [this, var, box = r.mainStat](int index) {
      page_.state.*var = box->itemData(index).toInt();
      page_.refresher.requestRefresh();
    });
    slot->addWidget(r.mainStat, 0, Qt::AlignHCenter);
  } else {
    r.fixedMain = new FitLabel(15, 10, false);
    r.fixedMain->setMaximumWidth(kSlotPartWidth);
    r.fixedMain->setAlignment(Qt::AlignCenter);
    slot->addWidget(r.fixedMain, 0, Qt::AlignHCenter);
  }
  line->addWidget(slotPart);

  // b. Rarity and level, each caption over its slider.
  auto* levelsPart = new QWidget(row);
  levelsPart->setObjectName("levelsPart");
  auto* levels = new QVBoxLayout(levelsPart);
  levels->setContentsMargins(0, 0, 0, 0);
  levels->setSpacing(2);
  r.star = LevelRow::make(page_, {"Star", piece.star, kRarityStops}, 15, kSlotPartWidth, 75);
  r.level = LevelRow::make(page_, {"Lv", piece.level, kPieceLevelStops}, 15, kSlotPartWidth, 75);
  for (LevelRow* lr : {&r.star, &r.level}) {
    levels->addWidget(lr->caption);
    levels->addWidget(lr->slider);
  }
  line->addWidget(levelsPart);

  // c. Sub-stat card.
  r.subStatCard = new SubStatCardArea([this, n = piece.number] { openSubStatEditor(page_, n); }, row);
  r.subStatCard->setObjectName("subStatCard");
  // 170 x 100 where there is room; it gives way before it wraps.
  r.subStatCard->setFixedHeight(100);
  r.subStatCard->setMinimumWidth(120);
  r.subStatCard->setMaximumWidth(170);
  r.subStatCard->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* text = new QVBoxLayout(r.subStatCard);
  text->setContentsMargins(6, 4, 6, 4);
  text->setSpacing(0);
  text->addStretch(1);
  r.emptyLine = new WrapLabel(14, false);
  r.emptyLine->setAlignment(Qt::AlignCenter);
  text->addWidget(r.emptyLine);
  text->addStretch(1);  // the lines go in above this as they are first needed
  line->addWidget(r.subStatCard);
  return row;
}

void EquipmentColumn::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  fitPictures();
}

void EquipmentColumn::fitPictures() {
  // The pictures keep their full size while it fits the card and scale down
  // in a narrower column; the weapon card keeps its height.
  const int inner = width() - 2 * kCardChrome;
  if (inner <= 0) return;
  const int rows = weaponRowsLayout_->heightForWidth(inner);
  const int roomH = kWeaponCardHeight - 2 * kCardChrome - kCardTitleGap - kWeaponGap - rows;
  static_cast<FittedPicture*>(weaponCard_)->setSide(std::min({kWeaponPicture, inner, roomH}));
  const int set = std::min(kSetPicture, (inner - kSetGap) / 2);
  for (PictureCard* c : setCards_) static_cast<FittedPicture*>(c)->setSide(set);
}

void EquipmentColumn::refresh(const CalcState& s) {
  const Theme& theme = page_.themes.current();
  weaponCard_->setImage(weaponImage(s.weapon));
  setCards_[0]->setImage(artifactSetImage(s.artifactAselect));
  setCards_[1]->setImage(artifactSetImage(s.artifactBselect));
  nameOpeners(s, false);
  for (LevelRow& r : weaponRows_) r.refresh(s, theme.primary, theme.secondary);
  for (QLabel* c : setCaptions_) setTextIfChanged(c, page_.T("2 set"));
  for (PieceRow& r : pieces_) refreshPiece(r, s, theme.primary, theme.secondary);
  setTextIfChanged(hiddenLabel_, page_.model.label);
}

void EquipmentColumn::rename() {
  nameOpeners(page_.state, true);
  for (LevelRow& r : weaponRows_) r.name();
  for (PieceRow& r : pieces_) {
    const ArtifactPiece& piece = *r.piece;
    setTextIfChanged(r.slotLabel, page_.T(piece.slotLabel));
    r.icon->setName(r.slotLabel->text());
    if (r.fixedMain) setTextIfChanged(r.fixedMain, page_.T(piece.fixedMain));
    const QString slotName = withoutColon(r.slotLabel->text());
    setAccessibleNameIfChanged(r.subStatCard, page_.T("Sub-stats of %1").arg(slotName));
    if (auto* box = static_cast<MainStatBox*>(r.mainStat)) {
      // The caption and the items together: the name is told once, in the new language.
      QStringList items;
      for (const MainStatItem& item : piece.mainStatItems) items << mainStatText(item, page_.translator);
      box->setTexts(page_.T("Main stat of %1:").arg(slotName), items);
      box->fitList();
    }
    r.star.name(r.slotLabel->text());
    r.level.name(r.slotLabel->text());
    r.told.clear();  // the lines are told again in the new language
  }
}

void EquipmentColumn::nameOpeners(const CalcState& s, bool again) {
  const std::string_view weaponKey = weaponName(s.weapon);
  nameOpener(weaponCard_, weaponKey.empty() ? QString::fromStdString(s.weapon) : page_.T(weaponKey),
             "Select Weapon:", again);
  for (int i = 0; i < 2; ++i) {
    const std::string& key = i == 0 ? s.artifactAselect : s.artifactBselect;
    const std::string_view name = artifactSetName(key);
    nameOpener(setCards_[static_cast<std::size_t>(i)], name.empty() ? QString::fromStdString(key) : page_.T(name),
               i == 0 ? "Select Artifact 2-Set A:" : "Select Artifact 2-Set B:", again);
  }
}

void EquipmentColumn::nameOpener(PictureCard* card, const QString& shown, const char* opens, bool again) {
  if (!again && card->toolTip() == shown) return;
  card->setName(shown);
  setAccessibleNameIfChanged(card, afterCaption(page_.T(opens), shown));
}

void EquipmentColumn::refreshPiece(PieceRow& r, const CalcState& s, const QColor& active, const QColor& inactive) {
  const ArtifactPiece& piece = *r.piece;
  if (r.mainStat) {
    const QSignalBlocker block(r.mainStat);
    bool renamed = false;
    for (std::size_t i = 0; i < piece.mainStatItems.size(); ++i) {
      const QString t = mainStatText(piece.mainStatItems[i], page_.translator);
      if (r.mainStat->itemText(static_cast<int>(i)) == t) continue;
      r.mainStat->setItemText(static_cast<int>(i), t);
      renamed = true;
    }
    if (renamed) static_cast<MainStatBox*>(r.mainStat)->fitList();
    // A code no item carries (outside data) shows no item.
    const int index = r.mainStat->findData(s.*piece.mainStat);
    r.mainStat->setCurrentIndex(index);
    static_cast<MainStatBox*>(r.mainStat)->fitText();
  }
  r.star.refresh(s, active, inactive);
  r.level.refresh(s, active, inactive);

  const std::vector<SubStatCardLine> lines = subStatCardLines(s, piece.number);
  if (r.emptyLine->isHidden() == lines.empty()) r.emptyLine->setVisible(lines.empty());
  if (lines.empty()) setTextIfChanged(r.emptyLine, page_.T(kNoSubStatsText));
  // The card tells what its lines show: told again only when one changed.
  const auto toldCount = static_cast<qsizetype>(std::max<std::size_t>(lines.size(), 1));
  bool toldChanged = r.told.size() != toldCount;
  r.told.resize(toldCount);
  auto tell = [&toldChanged](QString& told, const QString& shown) {
    if (told == shown) return;
    told = shown;
    toldChanged = true;
  };
  if (lines.empty()) tell(r.told[0], r.emptyLine->text());
  for (std::size_t i = 0; i < r.lines.size(); ++i) {
    const bool shown = i < lines.size();
    if (shown && !r.lines[i]) {
      auto* l = new FitLabel(14, 8, false);                            // "Elemental Mastery:138" fits a narrow card
      l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);  // a narrow card clips, never widens
      l->setAlignment(Qt::AlignCenter);
      l->hide();
      // After the first stretch, the empty line and the lines made before.
      static_cast<QVBoxLayout*>(r.subStatCard->layout())->insertWidget(2 + static_cast<int>(i), l);
      r.lines[i] = l;
    }
    QLabel* l = r.lines[i];
    if (!l) continue;
    if (shown) {
      setTextIfChanged(l, page_.T(lines[i].key) + QString::fromStdString(lines[i].rest));
      tell(r.told[static_cast<qsizetype>(i)], l->text());
    }
    if (l->isHidden() == shown) l->setVisible(shown);
  }
  if (toldChanged) setAccessibleDescriptionIfChanged(r.subStatCard, r.told.join(", "));
}

}  // namespace qm
