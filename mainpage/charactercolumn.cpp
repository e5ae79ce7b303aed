/*
 * Shows a character's name, element, splash picture and levels, and writes slider moves back to
 * the state. A move stores its number through a member pointer and requests a refresh; refresh
 * then brings the captions, thumbs, colours and pictures in line with the state. Pictures are
 * looked up by path and loaded again when the path changes. The element picture is kept at its
 * full size and scaled into a label by fitElementIcon, while the splash is drawn directly in
 * paintEvent. LevelRow and levelRowsLayout stand apart from the column so that other columns can
 * build the same rows.
 */
#include "mainpage/charactercolumn.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QSlider>
#include <QVBoxLayout>

#include "app/assets.h"
#include "app/pagecontext.h"
#include "app/themestore.h"
#include "calc/tables.h"
#include "widgets/bandedpaint.h"
#include "widgets/captionrowslayout.h"
#include "widgets/fitlabel.h"
#include "widgets/panelcard.h"
#include "widgets/stopslider.h"
#include "widgets/texts.h"
#include "widgets/translator.h"

namespace qm {

namespace {

constexpr int kElementIcon = 100;

// The name plate: black at 30 % opacity with rounded corners.
class NamePlate : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent* e) override { paintRoundedBox(this, QColor(0, 0, 0, 77), 10, 10, e->region()); }
};

}  // namespace

// Returns the row by value, so the handler captures the page and the member pointer but not the
// row, whose address changes when it is assigned. The caption and slider have no parent until
// levelRowsLayout's layout is put into a widget.
LevelRow LevelRow::make(PageContext& page, const LevelSliderInfo& info, int fontPx, int captionWidth, int sliderWidth) {
  LevelRow r;
  r.tr = &page.translator;
  r.info = info;
  // The smallest font is three fifths of the normal one but at least 10: 20 gives 12, 15 gives 10.
  r.caption = new FitLabel(fontPx, std::max(10, fontPx * 3 / 5));
  r.caption->setMaximumWidth(captionWidth);
  r.slider = new StopSlider(info.stops.min, info.stops.max, info.stops.divisions);
  // Keeps the minimum from exceeding the maximum when a caller asks for a slider narrower than 50.
  r.slider->setMinimumWidth(std::min(sliderWidth, 50));
  r.slider->setMaximumWidth(sliderWidth);
  r.slider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  r.slider->setValueLabelVisible(false);
  int CalcState::*var = info.var;
  QObject::connect(r.slider, &StopSlider::valueChanged, &page.host, [&page, var](int v) {
    page.state.*var = v;
    page.refresher.requestRefresh();
  });
  return r;
}

void LevelRow::name(const QString& place) {
  slider->setName(afterCaption(place, nameKey ? tr->T(nameKey) : tr->T(info.label)));
}

void LevelRow::refresh(const CalcState& s, const QColor& active, const QColor& inactive) {
  const int v = s.*info.var;
  setTextIfChanged(caption, tr->T(info.label) + ": " + QString::number(v));
  // A loaded value off the stops keeps its text until the slider moves.
  if (!slider->slider()->isSliderDown()) slider->setValue(v);
  slider->slider()->setToolTip(QString::number(v));
  // The last accent is remembered on the slider itself, so setAccent runs on the first refresh and
  // when the active colour changes, not on each slider move.
  const QVariant old = slider->property("qmAccent");
  if (!old.isValid() || old.value<QColor>() != active) {
    slider->setProperty("qmAccent", active);
    slider->setAccent(active, inactive);
  }
}

// The layout comes back without a parent; the caller has to add it to a widget or another layout.
CaptionRowsLayout* levelRowsLayout(std::span<LevelRow> rows, int rowSpacing, int sliderMin) {
  auto* layout = new CaptionRowsLayout(rowSpacing, sliderMin);
  for (LevelRow& r : rows) layout->addRow(r.caption, r.slider);
  return layout;
}

// ---- Column ------------------------------------------------------------------------------

CharacterColumn::CharacterColumn(PageContext& page, QWidget* parent) : QWidget(parent), page_(page) {
  setObjectName("characterColumn");
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);

  auto* plate = new NamePlate;
  plate->setObjectName("namePlate");
  auto* plateRow = new QHBoxLayout(plate);
  plateRow->setContentsMargins(20, 20, 20, 20);
  element_ = new QLabel;
  element_->setObjectName("elementIcon");
  element_->setFixedHeight(kElementIcon);
  element_->setAlignment(Qt::AlignCenter);
  // Its half of the plate, whatever the picture's size: fitElementIcon scales it.
  element_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  name_ = new FitLabel(40, 16, true);
  name_->setObjectName("characterName");
  name_->setAlignment(Qt::AlignCenter);
  setTextColor(name_, Qt::white);
  plateRow->addWidget(element_, 1);
  plateRow->addWidget(name_, 1);
  col->addWidget(plate);
  col->addSpacing(200);

  auto* card = new PanelCard(page.translator);
  card->setObjectName("levelCard");
  card->setFixedHeight(400);
  // Takes the first five entries of characterSliders in order, so that table needs at least as
  // many as rows_.
  for (std::size_t i = 0; i < rows_.size(); ++i) rows_[i] = LevelRow::make(page, characterSliders()[i], 20, 240, 200);
  rows_[0].nameKey = QM_KEY("Character Lv");  // the weapon's level is "Lv" too
  levelRows_ = levelRowsLayout(rows_, 16, 100);
  card->body()->addStretch(1);
  card->body()->addLayout(levelRows_);
  card->body()->addStretch(1);
  col->addWidget(card);
  col->addStretch(1);

  page.refresher.addPanel(this, this);
  followLanguage(this, [this] {
    for (LevelRow& r : rows_) r.name();
  });
  refresh(page.state);
}

// An unknown character has no info: both paths become empty and both pictures are cleared, while
// the name still comes from the character's key.
void CharacterColumn::refresh(const CalcState& s) {
  const CharacterInfo* info = findCharacter(s.character);
  setTextIfChanged(name_, page_.T(std::string_view(s.character)));
  if (element_->toolTip() != name_->text()) {
    element_->setToolTip(name_->text());
    element_->setAccessibleName(name_->text());
  }
  const std::string_view elementPath = info ? elementtoimage(info->element) : std::string_view();
  // The second condition asks again for a picture that came back null, even though its path is the
  // same.
  if (elementPath != elementPath_ || (elementPixmap_.isNull() && !elementPath.empty())) {
    elementPath_ = elementPath;
    elementPixmap_ = elementPath.empty() ? QPixmap() : assetPixmap(elementPath);
    // The label is cleared first because fitElementIcon compares sizes alone: a 100 px picture of
    // the previous element would pass as already fitted.
    element_->setPixmap(QPixmap());
    fitElementIcon();
  }
  const std::string_view splash = info ? info->splashimage : std::string_view();
  if (splash != splashPath_) {
    splashPath_ = splash;
    splash_ = splash.empty() ? QPixmap() : assetPixmap(splash);
    update();
  }
  const Theme& theme = page_.themes.current();
  for (LevelRow& r : rows_) r.refresh(s, theme.primary, theme.secondary);
}

void CharacterColumn::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  fitElementIcon();
}

void CharacterColumn::fitElementIcon() {
  // 100 high where its half of the plate is as wide; smaller in a narrow column.
  const int room = element_->width() > 0 ? element_->width() : kElementIcon;
  const int side = std::min(kElementIcon, room);
  if (elementPixmap_.isNull()) {
    if (!element_->pixmap().isNull()) element_->setPixmap(QPixmap());
    return;
  }
  const QPixmap shown = element_->pixmap();
  // Scaling keeps the proportions, so the longer side equals `side` once fitted: a 200 by 100
  // picture in 60 px of room becomes 60 by 30.
  if (!shown.isNull() && std::max(shown.width(), shown.height()) == side) return;
  // Scaled from the kept original, so repeated resizing does not blur the icon.
  element_->setPixmap(elementPixmap_.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void CharacterColumn::paintEvent(QPaintEvent*) {
  // The theme's secondary colour under the splash picture, scaled to cover.
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // A 600 by 600 picture in a 300 by 900 column grows to 900 by 900 and starts at x = -300, which
  // crops both sides equally.
  const QSize cover = splash_.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
  const QRect target(QPoint((width() - cover.width()) / 2, (height() - cover.height()) / 2), cover);
  paintInBands(p, rect(), [&] {
    // Filled before the picture, so the colour shows through its transparent parts and where there
    // is no picture.
    p.fillRect(rect(), page_.themes.current().secondary);
    if (!splash_.isNull()) p.drawPixmap(target, splash_);
  });
}

}  // namespace qm
