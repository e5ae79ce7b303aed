/*
 * Shows the enemy's type, resistances, level and defence debuff, and lets the user change all but
 * the resistances. Handlers write the chosen number to the page's state and request a refresh; the
 * cards' refresh methods then copy the state into the widgets. The resistance card hands names,
 * colours and values to ResistanceRow, which paints them itself and breaks its eight columns into
 * equal lines when space is short. Its measuring, height and painting share columnsPerLine, so
 * they must use the same fonts and gaps. The reaction chips come from the general option section
 * view.
 */
#include "mainpage/enemypanel.h"

#include <algorithm>
#include <cmath>

#include <QComboBox>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QHBoxLayout>
#include <QPainter>
#include <QSlider>
#include <QVBoxLayout>

#include "app/pagecontext.h"
#include "app/themestore.h"
#include "calc/statpanels.h"
#include "calc/tables.h"
#include "widgets/captionedcombobox.h"
#include "widgets/captionrowslayout.h"
#include "widgets/colors.h"
#include "widgets/fitlabel.h"
#include "widgets/flowlayout.h"
#include "widgets/panelcard.h"
#include "widgets/stopslider.h"
#include "widgets/texts.h"
#include "widgets/translator.h"

namespace qm {

namespace {

// The least space, in pixels, counted between neighbouring columns when testing whether a line
// fits; painting works out its own gap.
constexpr int kGap = 15;

// Asks for its longest entry, but a narrow column may squeeze it to its
// minimum width: the chosen entry is then elided in the box.
class EnemyTypeBox : public CaptionedComboBox {
 public:
  using CaptionedComboBox::CaptionedComboBox;
  // Reports the explicitly set minimum width in place of the width QComboBox derives from its
  // contents; the height stays as the base computes it.
  QSize minimumSizeHint() const override { return {minimumWidth(), QComboBox::minimumSizeHint().height()}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    const QRect text = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    // Shortens the text in the style option alone, so currentText, and the tool tip made from it,
    // stay whole.
    opt.currentText = fontMetrics().elidedText(opt.currentText, Qt::ElideRight, text.width() - 2);
    p.drawControl(QStyle::CE_ComboBoxLabel, opt);
  }
};

constexpr int kNamePx = 15;
constexpr int kValuePx = 30;
constexpr int kLineGap = 6;  // between the lines of a broken resistance row

// The two captions right-aligned in one column, their sliders beside them,
// the pair centred in the card; in a narrow card each caption stands over its
// slider.
QWidget* sliderRows(std::initializer_list<std::pair<QLabel*, StopSlider*>> rows, QWidget* parent) {
  auto* box = new QWidget(parent);
  // The 120 is the slider width needed to stand beside a caption; the slider's own minimum of 80
  // lets it shrink further once it is below.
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
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // Makes layouts ask heightForWidth, without which a row broken into several lines would be given
  // the height of one.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

// Unchanged input costs nothing. New texts drop the measured widths and ask for a new layout,
// while new colours alone just repaint, as they cannot change a size.
void ResistanceRow::setColumns(const QStringList& names, const std::array<QColor, 8>& colors,
                               const QStringList& values) {
  if (names == names_ && values == values_ && colors == colors_) return;
  const bool resize = names != names_ || values != values_;
  names_ = names;
  values_ = values;
  colors_ = colors;
  if (resize) {
    measured_ = false;
    updateGeometry();
  }
  update();
}

// A column is as wide as the wider of its name and value. The eight widths are measured together
// on first use and kept until setColumns clears measured_; a text that is absent counts as 0.
double ResistanceRow::columnWidth(int i) const {
  if (!measured_) {
    const QFontMetricsF n(nameFont_), v(valueFont_);
    for (qsizetype at = 0; at < 8; ++at)
      widths_[static_cast<std::size_t>(at)] = std::max(at < names_.size() ? n.horizontalAdvance(names_[at]) : 0.0,
                                                       at < values_.size() ? v.horizontalAdvance(values_[at]) : 0.0);
    measured_ = true;
  }
  return widths_[static_cast<std::size_t>(i)];
}

// Adds a gap between columns but none at the ends: eight columns of 40 need 320 + 7 * 15 = 425.
double ResistanceRow::lineWidth(int first, int count) const {
  double w = 0;
  for (int i = first; i < first + count; ++i) w += columnWidth(i);
  return w + kGap * (count - 1);
}

// The name's part is 15 * 1.1 = 16.5 px; paintEvent splits a line the same way, so change both
// together.
double ResistanceRow::lineHeight() const { return kNamePx * 1.1 + QFontMetricsF(valueFont_).height(); }

// Tries 8, 4 and 2 columns, and a count is taken only if each of its lines fits. With columns of
// 40 and a width of 300, eight need 425 and fail, four need 205 and fit. One column is the last
// resort, fitting or not.
int ResistanceRow::columnsPerLine(int width) const {
  for (int per = 8; per > 1; per /= 2) {
    bool fits = true;
    for (int first = 0; first < 8 && fits; first += per) fits = lineWidth(first, per) <= width;
    if (fits) return per;
  }
  return 1;
}

// Prefers a single line of eight columns; narrower widths are handled by heightForWidth.
QSize ResistanceRow::sizeHint() const {
  return {static_cast<int>(lineWidth(0, 8) + 0.5), static_cast<int>(lineHeight() + 0.5)};
}

// The narrowest useful width is the widest single column, rounded up so that its text is not cut.
QSize ResistanceRow::minimumSizeHint() const {
  double widest = 0;
  for (int i = 0; i < 8; ++i) widest = std::max(widest, columnWidth(i));
  return {static_cast<int>(std::ceil(widest)), static_cast<int>(lineHeight() + 0.5)};
}

// The column counts are 8, 4, 2 or 1, so the division is exact. Four per line gives two lines with
// one 6 px gap between them.
int ResistanceRow::heightForWidth(int width) const {
  const int lines = 8 / columnsPerLine(width);
  return static_cast<int>(std::ceil(lines * lineHeight() + (lines - 1) * kLineGap));
}

void ResistanceRow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::TextAntialiasing);
  // Uses the same test as heightForWidth, so the lines drawn match the height that was reserved.
  const int per = columnsPerLine(width());
  const double nameH = kNamePx * 1.1;
  const double valueH = QFontMetricsF(valueFont_).height();
  for (int first = 0, line = 0; first < 8; first += per, ++line) {
    // Evenly spaced across the width, as far as the line's texts leave room.
    const double used = lineWidth(first, per) - kGap * (per - 1);
    // The free width is shared among the gaps, including both ends. Eight columns that just fit
    // leave 7 * 15 = 105 px, or nine gaps of about 11.7. A line that is too wide gets 0 rather
    // than a negative gap.
    const double gap = std::max(0.0, (width() - used) / (per + 1));
    double x = gap;
    const double y = line * (lineHeight() + kLineGap);
    // Both lists are checked because they are empty until the first setColumns.
    for (int i = first; i < first + per && i < names_.size() && i < values_.size(); ++i) {
      const double w = columnWidth(i);
      p.setFont(nameFont_);
      p.setPen(colors_[static_cast<std::size_t>(i)]);
      p.drawText(QRectF(x, y, w, nameH), Qt::AlignHCenter | Qt::AlignVCenter, names_[i]);
      p.setFont(valueFont_);
      p.setPen(Qt::black);
      p.drawText(QRectF(x, y + nameH, w, valueH), Qt::AlignHCenter | Qt::AlignVCenter, values_[i]);
      x += w + gap;
    }
  }
}

// ---- Enemy resistance card --------------------------------------------------------------

EnemyResistanceCard::EnemyResistanceCard(PageContext& page, QWidget* parent)
    : PanelCard(page.translator, "EnemyResistance Panel", parent), page_(page) {
  setObjectName("EnemyResistance Panel");
  page.refresher.addPanel(this, this);
  // The caption and the drop-down side by side, or the drop-down under the
  // caption where the card is too narrow; a name longer than the card is
  // elided in the box and shown whole in its tool tip and open list.
  auto* typeRow = new QWidget(this);
  typeRow->setMinimumHeight(50);
  auto* flow = new FlowLayout(typeRow, 8, 4);
  flow->setCentredRuns(true);
  flow->setShrinking(true);
  typeLabel_ = makeText(kNamePx, true, typeRow);
  flow->addWidget(typeLabel_);
  type_ = new EnemyTypeBox(typeRow);
  type_->setObjectName("enemyType");
  QFont f = type_->font();
  f.setPixelSize(kNamePx);
  type_->setFont(f);
  type_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  type_->setMinimumWidth(120);
  type_->setMaxVisibleItems(15);
  // Items start with no text and carry the type as their data. The texts come from followLanguage
  // below, which walks enemyinfo in the same order so that names and types stay paired.
  for (const EnemyInfo& e : enemyinfo()) type_->addItem(QString(), e.type);
  flow->addWidget(type_);
  addWidget(typeRow);

  row_ = new ResistanceRow(this);
  addWidget(row_);

  followLanguage(type_, [this] {
    QStringList names;
    for (const EnemyInfo& e : enemyinfo()) names << page_.T(e.name);
    static_cast<CaptionedComboBox*>(type_)->setTexts(page_.T("Enemytype:"), names);
  });
  // activated is sent for a user's choice and not for setCurrentIndex, so refresh cannot trigger
  // it.
  connect(type_, &QComboBox::activated, this, [this](int index) {
    const QVariant id = type_->itemData(index);
    if (!id.isValid()) return;
    page_.state.enemytype = id.toInt();
    page_.refresher.requestRefresh();
  });
}

void EnemyResistanceCard::refresh(const CalcState& s) {
  retranslate();
  setTextIfChanged(typeLabel_, QString::fromStdString(panels::enemyTypeLabel(page_.translator.translate())));
  // Looked up by the stored type, since the item's position and its type need not be the same
  // number.
  const int index = type_->findData(s.enemytype);
  if (index != type_->currentIndex()) {
    // Keeps other listeners of the box's index signals from taking this for a change of selection.
    const QSignalBlocker block(type_);
    type_->setCurrentIndex(index);  // -1 shows no item for a type the table lacks
  }
  if (type_->toolTip() != type_->currentText()) type_->setToolTip(type_->currentText());
  QStringList names, values;
  // Holds eight colours and is filled without a bounds check, so resistanceColumns must not return
  // more.
  std::array<QColor, 8> colors{};
  std::size_t i = 0;
  for (const panels::ResistanceColumn& c : panels::resistanceColumns()) {
    names << page_.T(c.key);
    values << QString::number(s.*(c.value));
    colors[i++] = textSwatchColor(c.color);  // the pale element colours deepen for text
  }
  row_->setColumns(names, colors, values);
}

// ---- Enemy defence card -------------------------------------------------------------------

EnemyDefenceCard::EnemyDefenceCard(PageContext& page, QWidget* parent)
    : PanelCard(page.translator, "EnemyDefence Panel", parent), page_(page) {
  setObjectName("EnemyDefence Panel");
  page.refresher.addPanel(this, this);
  levelCaption_ = new FitLabel(kNamePx, 10, true);
  level_ = new StopSlider(1, 100, 0);
  level_->setObjectName("enemyLevel");
  defCaption_ = new FitLabel(kNamePx, 10, true);
  def_ = new StopSlider(0, 100, 0);
  def_->setObjectName("enemyDefence");
  addWidget(sliderRows({{levelCaption_, level_}, {defCaption_, def_}}, this));
  // The sliders' names are translated text and are set again when the language changes; the
  // captions get theirs in refresh.
  followLanguage(this, [this] {
    level_->setName(page_.T("EnemyLv"));
    def_->setName(page_.T("EnemyDefenceDebuff"));
  });

  // The bounds passed to sliderValue match the slider's own range; a change to one needs the
  // other.
  connect(level_, &StopSlider::valueChanged, this, [this](int v) {
    page_.state.enemylv = panels::sliderValue(v, 1, 100);
    page_.refresher.requestRefresh();
  });
  // Stores the user's input alone. The caption's text is worked out from the state at the next
  // refresh.
  connect(def_, &StopSlider::valueChanged, this, [this](int v) {
    page_.state.enemydefinput = panels::sliderValue(v, 0, 100);
    page_.refresher.requestRefresh();
  });
}

void EnemyDefenceCard::refresh(const CalcState& s) {
  retranslate();
  setTextIfChanged(levelCaption_, QString::fromStdString(panels::enemyLevelLabel(s, page_.translator.translate())));
  setTextIfChanged(defCaption_, QString::fromStdString(panels::enemyDefenceLabel(s, page_.translator.translate())));
  // The DEF slider sits at the user's input; its caption shows the total.
  for (auto [slider, value] : {std::pair{level_, s.enemylv}, std::pair{def_, s.enemydefinput}}) {
    // A slider the user is holding is not moved, or the thumb would jump away during the drag.
    if (!slider->slider()->isSliderDown()) slider->setValue(value);
    slider->slider()->setToolTip(QString::number(value));
  }
  // As the option sliders: the primary colour on the pale secondary, which
  // both stay visible on white in the grey theme too.
  const Theme& theme = page_.themes.current();
  // accent_ holds the last primary colour, so the sliders are recoloured after a theme change and
  // not on each refresh.
  if (theme.primary != accent_) {
    accent_ = theme.primary;
    level_->setAccent(theme.primary, theme.secondary);
    def_->setAccent(theme.primary, theme.secondary);
  }
}

// ---- Reaction chips ------------------------------------------------------------------------

ReactionChips::ReactionChips(PageContext& page, QWidget* parent)
    : OptionSectionView(page, opt::reactionSection(), parent) {
  // The base class builds and refreshes the chips from the reaction section; just the object name
  // is added here.
  setObjectName("reactionChips");
}

}  // namespace qm
