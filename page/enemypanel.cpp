/*
 * Shows and edits the enemy: a row of eight resistances under a drop-down of enemy types, sliders
 * for level and defence, and the reaction chips. Choosing a type or moving a slider writes to
 * page_.state and asks the page for a refresh. The cards' refresh() goes the other way and brings
 * captions, drop-down, sliders and resistance row in line with the CalcState it is given.
 * ResistanceRow calculates no resistances: it measures and paints the names, colours and values
 * last handed to setColumns().
 */
#include "page/enemypanel.h"

#include <algorithm>

#include <QComboBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QSlider>
#include <QVBoxLayout>

#include "app/homepage.h"
#include "app/themestore.h"
#include "app/translator.h"
#include "calc/statpanels.h"
#include "calc/tables.h"

namespace qm {

namespace {

constexpr int kGap = 15;
constexpr int kNamePx = 15;
constexpr int kValuePx = 30;

std::string translateKey(std::string_view key) { return T(key).toStdString(); }

// The two captions right-aligned in one column, their sliders beside them,
// the pair centred in the card; in a narrow card each caption stands over its
// slider.
QWidget* sliderRows(std::initializer_list<std::pair<QLabel*, StopSlider*>> rows, QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* layout = new CaptionRowsLayout(4, 120);
  box->setLayout(layout);
  for (auto [caption, slider] : rows) {
    slider->setMaximumWidth(300);
    slider->setMinimumWidth(80);
    slider->setValueLabelVisible(false);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addRow(caption, slider);
  }
  return box;
}

}  // namespace

// ---- Resistance row ------------------------------------------------------------------

ResistanceRow::ResistanceRow(QWidget* parent) : QWidget(parent) {
  nameFont_ = font();
  nameFont_.setPixelSize(kNamePx);
  valueFont_ = font();
  valueFont_.setPixelSize(kValuePx);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ResistanceRow::setColumns(const QStringList& names, const std::array<QColor, 8>& colors,
                               const QStringList& values) {
  if (names == names_ && values == values_ && colors == colors_) return;
  // Names and values decide the column widths and so the size hint; a change of colours alone
  // needs just a repaint.
  const bool resize = names != names_ || values != values_;
  names_ = names;
  values_ = values;
  colors_ = colors;
  if (resize) updateGeometry();
  update();
}

// A column is as wide as the wider of its two texts: a name of 40 over a value of 52 gives 52. An
// entry missing from a list counts as 0.
double ResistanceRow::columnWidth(int i) const {
  const QFontMetricsF n(nameFont_), v(valueFont_);
  const auto at = static_cast<qsizetype>(i);
  return std::max(at < names_.size() ? n.horizontalAdvance(names_[at]) : 0.0,
                  at < values_.size() ? v.horizontalAdvance(values_[at]) : 0.0);
}

double ResistanceRow::naturalWidth() const {
  double w = 0;
  for (int i = 0; i < 8; ++i) w += columnWidth(i);
  // Eight columns have seven gaps between them: columns of 50 each give 400 + 105 = 505.
  return w + kGap * 7;
}

QSize ResistanceRow::sizeHint() const {
  // The added 0.5 makes the cast round to the nearest pixel: 16.5 for the names and a value line
  // of 35 give 52.
  const int h = static_cast<int>(kNamePx * 1.1 + QFontMetricsF(valueFont_).height() + 0.5);
  return {static_cast<int>(naturalWidth() + 0.5), h};
}

// The small minimum width lets a layout squeeze the row below its natural width; paintEvent() then
// scales the text to fit.
QSize ResistanceRow::minimumSizeHint() const { return {40, sizeHint().height()}; }

void ResistanceRow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::TextAntialiasing);
  const double natural = naturalWidth();
  // A natural width of 505 in a widget 404 wide gives 404 / 505 = 0.8.
  const double scale = natural > width() && natural > 0 ? width() / natural : 1.0;
  double used = 0;
  for (int i = 0; i < 8; ++i) used += columnWidth(i);
  // Evenly spaced when there is room, otherwise 15 apart and scaled down.
  const double gap = scale < 1.0 ? kGap : (width() - used) / 9.0;
  // With room there are nine equal gaps, seven between the columns and one at each end: 400 of
  // text in 600 leaves 200 / 9, about 22.2. A scaled row starts at 0 because its natural width has
  // no end gaps.
  double x = scale < 1.0 ? 0.0 : gap;
  const double nameH = kNamePx * 1.1;
  const double valueH = QFontMetricsF(valueFont_).height();
  // The coordinates below stay unscaled; the painter shrinks them towards the top left corner, in
  // height as well as width.
  p.scale(scale, scale);
  for (int i = 0; i < 8 && i < names_.size() && i < values_.size(); ++i) {
    const double w = columnWidth(i);
    p.setFont(nameFont_);
    p.setPen(colors_[static_cast<std::size_t>(i)]);
    p.drawText(QRectF(x, 0, w, nameH), Qt::AlignHCenter | Qt::AlignVCenter, names_[i]);
    p.setFont(valueFont_);
    p.setPen(Qt::black);
    p.drawText(QRectF(x, nameH, w, valueH), Qt::AlignHCenter | Qt::AlignVCenter, values_[i]);
    x += w + gap;
  }
}

// ---- Enemy resistance card --------------------------------------------------------------

EnemyResistanceCard::EnemyResistanceCard(HomePageState& page, QWidget* parent)
    : PanelCard("EnemyResistance Panel", parent), page_(page) {
  setObjectName("EnemyResistance Panel");
  page.addPanel(this, this);
  auto* typeRow = new QWidget(this);
  typeRow->setFixedHeight(50);
  auto* h = new QHBoxLayout(typeRow);
  h->setContentsMargins(0, 0, 0, 0);
  h->addStretch(1);
  typeLabel_ = makeText(kNamePx, true, typeRow);
  h->addWidget(typeLabel_);
  type_ = new QComboBox(typeRow);
  type_->setObjectName("enemyType");
  QFont f = type_->font();
  f.setPixelSize(kNamePx);
  type_->setFont(f);
  type_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  type_->setMinimumContentsLength(8);  // long names show in full in the open list
  type_->setMaxVisibleItems(15);
  // The texts stay empty until translateItems() sets them; the type goes in as item data, which
  // refresh() searches for.
  for (const EnemyInfo& e : enemyinfo()) type_->addItem(QString(), e.type);
  h->addWidget(type_, 1);
  h->addStretch(1);
  addWidget(typeRow);

  row_ = new ResistanceRow(this);
  addWidget(row_);

  // Has to follow the loop that adds the items: it remembers the locale, so a call without items
  // would leave them blank until the language changes.
  translateItems();
  // activated comes from the user's choice and not from setCurrentIndex(), so refresh() does not
  // write the type back.
  connect(type_, &QComboBox::activated, this, [this](int index) {
    const QVariant id = type_->itemData(index);
    if (!id.isValid()) return;
    page_.state.enemytype = id.toInt();
    page_.requestRefresh();
  });
}

void EnemyResistanceCard::translateItems() {
  const std::string locale = page_.translator().locale().text();
  if (locale == itemsLocale_) return;
  itemsLocale_ = locale;
  int i = 0;
  for (const EnemyInfo& e : enemyinfo()) type_->setItemText(i++, T(e.name));
}

void EnemyResistanceCard::refresh(const CalcState& s) {
  retranslate();
  translateItems();
  setTextIfChanged(typeLabel_, QString::fromStdString(panels::enemyTypeLabel(translateKey)));
  const int index = type_->findData(s.enemytype);
  if (index != type_->currentIndex()) {
    const QSignalBlocker block(type_);
    type_->setCurrentIndex(index);  // -1 shows no item for a type the table lacks
  }
  QStringList names, values;
  std::array<QColor, 8> colors{};
  std::size_t i = 0;
  for (const panels::ResistanceColumn& c : panels::resistanceColumns()) {
    names << T(c.key);
    values << QString::number(s.*(c.value));
    // colors holds eight entries, so resistanceColumns() must not yield more than eight.
    colors[i++] = swatchColor(c.color);
  }
  row_->setColumns(names, colors, values);
}

// ---- Enemy defence card -------------------------------------------------------------------

EnemyDefenceCard::EnemyDefenceCard(HomePageState& page, QWidget* parent)
    : PanelCard("EnemyDefence Panel", parent), page_(page) {
  setObjectName("EnemyDefence Panel");
  page.addPanel(this, this);
  levelCaption_ = new FitLabel(kNamePx, 10, true);
  level_ = new StopSlider(1, 100, 0);
  level_->setObjectName("enemyLevel");
  defCaption_ = new FitLabel(kNamePx, 10, true);
  def_ = new StopSlider(0, 100, 0);
  def_->setObjectName("enemyDefence");
  addWidget(sliderRows({{levelCaption_, level_}, {defCaption_, def_}}, this));

  connect(level_, &StopSlider::valueChanged, this, [this](int v) {
    page_.state.enemylv = panels::sliderValue(v, 1, 100);
    page_.requestRefresh();
  });
  connect(def_, &StopSlider::valueChanged, this, [this](int v) {
    page_.state.enemydefinput = panels::sliderValue(v, 0, 100);
    page_.requestRefresh();
  });
}

void EnemyDefenceCard::refresh(const CalcState& s) {
  retranslate();
  setTextIfChanged(levelCaption_, QString::fromStdString(panels::enemyLevelLabel(s, translateKey)));
  setTextIfChanged(defCaption_, QString::fromStdString(panels::enemyDefenceLabel(s, translateKey)));
  // The DEF slider sits at the user's input; its caption shows the total.
  for (auto [slider, value] : {std::pair{level_, s.enemylv}, std::pair{def_, s.enemydefinput}}) {
    // Dragging asks for refreshes, and moving the slider in one of them could pull the thumb from
    // under the pointer; a held slider is therefore left alone.
    if (!slider->slider()->isSliderDown()) slider->setValue(value);
    slider->slider()->setToolTip(QString::number(value));
  }
  const QColor accent = page_.themes().current().secondary;
  if (accent != accent_) {
    accent_ = accent;
    QColor inactive = accent;
    inactive.setAlphaF(0.35);
    level_->setAccent(accent, inactive);
    def_->setAccent(accent, inactive);
  }
}

// ---- Reaction chips ------------------------------------------------------------------------

ReactionChips::ReactionChips(HomePageState& page, QWidget* parent)
    : OptionSectionView(page, opt::reactionSection(), parent) {
  // The section view does the work from the table of opt::reactionSection(); this constructor adds
  // just the object name.
  setObjectName("reactionChips");
}

}  // namespace qm
