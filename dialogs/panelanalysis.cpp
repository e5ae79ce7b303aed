/*
 * Shows the analysis views of the current state as a scrolling column of painted boxes, any of
 * which can be tapped to close the dialog with a result. Each box has a design size and works in
 * those coordinates: setView stores the texts, layoutItems places them, and paintEvent scales the
 * whole down when the widget is narrower. The dialog decides the widths and from them fixes each
 * box's height, again whenever its body changes size. On closing, the result text goes to the
 * page's label setter.
 */
#include "dialogs/panelanalysis.h"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include "app/assets.h"
#include "app/pagecontext.h"
#include "app/themestore.h"
#include "calc/tables.h"
#include "widgets/texts.h"
#include "widgets/translator.h"

namespace qm {

namespace {

constexpr int kIcon = 100;      // the icon picture's side
constexpr int kCardMargin = 4;  // around the icon card
constexpr int kCorner = 10;     // the card's and the picture's corners
constexpr int kCellGap = 10;    // between the cells of a row
// The text sizes are in box coordinates, before textPx enlarges them for a box that is scaled
// down.
constexpr int kTargetPx = 20;
constexpr int kExplanationPx = kMinTextPx;
constexpr int kRowPx = 15;
constexpr int kSidePadding = 24;  // around each box inside the dialog
constexpr int kWindowInset = 40;  // the dialog keeps this far from the window's sides

QFont pixelFont(const QFont& base, int px) {
  QFont f = base;
  f.setPixelSize(px);
  return f;
}

constexpr int kWrap = Qt::TextWordWrap | Qt::AlignHCenter | Qt::AlignTop;

}  // namespace

// ---- One block -----------------------------------------------------------------------

AnalysisBlockWidget::AnalysisBlockWidget(const Translator& tr, QWidget* parent) : QWidget(parent), tr_(tr) {
  setObjectName("analysisBlock");
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_Hover);
  // The height is fixed because the dialog sets it from the width in fitBlocks.
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The view must carry a block, since the pointer is followed unchecked. The block is not kept:
// what painting needs is copied here, and the texts must be in place before layoutItems measures
// them.
void AnalysisBlockWidget::setView(const analysis::AnalysisView& view, const QPixmap& icon, const QColor& secondColour) {
  const analysis::AnalysisBlock& b = *view.block;
  box_ = QSize(b.width, b.height);
  iconCard_ = b.iconCard;
  notice_ = b.notice;
  icon_ = icon;
  second_ = secondColour;
  if (notice_) {
    target_ = tr_.T(analysis::kNoticeKey);
    explanation_.clear();
  } else {
    target_ = labelString(analysis::targetLine(b), tr_);
    explanation_ = tr_.T(analysis::kExplanationKey);
  }
  rows_.clear();
  for (const AnalysisRow& r : view.rows) {
    std::vector<Cell> cells;
    auto add = [&](const GainPair& p, bool second) {
      cells.push_back({labelString(analysis::cellLabel(p), tr_), second});
      cells.push_back({labelString(analysis::cellText(p), tr_), second});
    };
    add(r.first, false);
    if (r.second) add(*r.second, true);
    rows_.push_back(std::move(cells));
  }
  // Painted, the texts reach screen readers only this way: the target line
  // names the box, the explanation and each row (its cells in order) follow.
  setAccessibleName(target_);
  QStringList lines;
  if (!explanation_.isEmpty()) lines << explanation_;
  lines << rowTexts(u' ');
  setAccessibleDescription(lines.join('\n'));
  layoutItems();
  updateGeometry();
  update();
}

// The items stand in one column, spread evenly over the box's height: equal
// free space before, between and after them.
void AnalysisBlockWidget::layoutItems() {
  // Set first, because textPx reads it for the font sizes measured below.
  laidOutScale_ = scale();
  const double w = box_.width();
  std::vector<double> heights;
  if (iconCard_) heights.push_back(kIcon + 2 * kCardMargin);
  const QFontMetricsF target(pixelFont(font(), textPx(kTargetPx)));
  heights.push_back(target.boundingRect(QRectF(0, 0, w, 1e6), kWrap, target_).height());
  if (!notice_) {
    const QFontMetricsF small(pixelFont(font(), textPx(kExplanationPx)));
    heights.push_back(small.boundingRect(QRectF(0, 0, w, 1e6), kWrap, explanation_).height());
  }
  const double rowHeight = QFontMetricsF(pixelFont(font(), textPx(kRowPx))).height();
  for (std::size_t i = 0; i < rows_.size(); ++i) heights.push_back(rowHeight);
  double used = 0;
  for (double h : heights) used += h;
  // Five items using 240 of a box 300 high leave 60, shared as six gaps of 10. If the items need
  // more than the box has, the gap is 0 and they run on past its lower edge.
  const double gap = std::max(0.0, (box_.height() - used) / static_cast<double>(heights.size() + 1));
  items_.clear();
  double y = gap;
  for (double h : heights) {
    items_.emplace_back(0, y, w, h);
    y += h + gap;
  }
}

// Gives a size in box coordinates that is still kMinTextPx or more once painted at the current
// scale. If that minimum were 12, a 15 pixel text at scale 0.5 would become 24 and paint as 12.
// The small subtraction keeps a rounding error from pushing an exact quotient up a whole pixel.
// With no usable scale yet the size passes through, which also avoids dividing by zero.
int AnalysisBlockWidget::textPx(int px) const {
  if (laidOutScale_ <= 0) return px;
  return std::max(px, static_cast<int>(std::ceil(kMinTextPx / laidOutScale_ - 1e-9)));
}

void AnalysisBlockWidget::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // The texts' sizes follow the scale, and the items' heights the texts.
  if (scale() != laidOutScale_) layoutItems();
}

// The box shrinks to fit but is not enlarged: 400 wide in a widget of 300 gives 0.75, in one of
// 500 it gives 1.
double AnalysisBlockWidget::scale() const {
  if (box_.width() <= 0) return 1.0;
  return std::min(1.0, static_cast<double>(width()) / box_.width());
}

// Repeats the scale rule for a width the widget does not have yet, so the dialog can ask before
// the layout is done. It rounds up to avoid cutting the last line of pixels: a 400 x 301 box at
// width 300 needs 225.75 and gets 226.
int AnalysisBlockWidget::heightFor(int width) const {
  const double f = box_.width() > 0 ? std::min(1.0, static_cast<double>(width) / box_.width()) : 1.0;
  return static_cast<int>(std::ceil(box_.height() * f));
}

QRectF AnalysisBlockWidget::boxRect() const {
  const double f = scale();
  const double w = box_.width() * f;
  // Spare width is split on both sides: a 400 wide box in a widget of 500 starts at 50.
  return QRectF((width() - w) / 2, 0, w, box_.height() * f);
}

QStringList AnalysisBlockWidget::rowTexts(QChar between) const {
  QStringList out;
  for (const auto& row : rows_) {
    QStringList cells;
    for (const Cell& c : row) cells << c.text;
    out << cells.join(between);
  }
  return out;
}

// The rectangle is in unscaled box coordinates. With an icon card and an explanation, row 0 is
// item 3; in a notice without an icon it is item 1. A row past the end gives a null rectangle.
QRectF AnalysisBlockWidget::rowBoxRect(int i) const {
  const std::size_t first = (iconCard_ ? 1u : 0u) + (notice_ ? 1u : 2u);
  const std::size_t at = first + static_cast<std::size_t>(i);
  return at < items_.size() ? items_[at] : QRectF();
}

void AnalysisBlockWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // The whole option lights up under the pointer and darkens while pressed.
  if (hover_ || pressed_) p.fillRect(rect(), QColor(0, 0, 0, pressed_ ? 26 : 10));

  const QRectF box = boxRect();
  // From here on coordinates are those of the unscaled box; the highlight above was filled before
  // this so that it covers the full widget.
  p.translate(box.topLeft());
  p.scale(scale(), scale());
  const double w = box_.width();
  std::size_t item = 0;

  if (iconCard_) {
    const QRectF slot = items_[item++];
    const QRectF card(w / 2 - kIcon / 2.0, slot.top() + kCardMargin, kIcon, kIcon);
    // A soft shadow under a white card with rounded corners.
    for (int i = 3; i >= 1; --i) {
      QPainterPath shadow;
      shadow.addRoundedRect(card.translated(0, i * 0.6).adjusted(-i * 0.4, -i * 0.2, i * 0.4, i * 0.4), kCorner,
                            kCorner);
      p.fillPath(shadow, QColor(0, 0, 0, 14));
    }
    QPainterPath clip;
    clip.addRoundedRect(card, kCorner, kCorner);
    p.fillPath(clip, Qt::white);
    if (!icon_.isNull()) {
      p.save();
      p.setClipPath(clip);
      // The picture keeps its proportions and is centred, so one that is not square leaves white
      // at two sides of the card.
      const QSizeF fitted = QSizeF(icon_.size()).scaled(card.size(), Qt::KeepAspectRatio);
      p.drawPixmap(QRectF(card.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), icon_,
                   QRectF(icon_.rect()));
      p.restore();
    }
  }

  p.setPen(Qt::black);
  p.setFont(pixelFont(font(), textPx(kTargetPx)));
  p.drawText(items_[item++], kWrap, target_);
  if (!notice_) {
    p.setFont(pixelFont(font(), textPx(kExplanationPx)));
    p.drawText(items_[item++], kWrap, explanation_);
  }

  const QFont rowFont = pixelFont(font(), textPx(kRowPx));
  const QFontMetricsF fm(rowFont);
  p.setFont(rowFont);
  for (const auto& row : rows_) {
    const QRectF line = items_[item++];
    double x = 0;
    for (const Cell& c : row) {
      p.setPen(c.second ? second_ : QColor(Qt::black));
      const double cw = fm.horizontalAdvance(c.text);
      // The extra pixel keeps the fractional text width from clipping the last letter. Cells run
      // from the left edge and do not wrap.
      p.drawText(QRectF(x, line.top(), cw + 1, line.height()), Qt::AlignLeft | Qt::AlignVCenter, c.text);
      x += cw + kCellGap;
    }
  }
}

void AnalysisBlockWidget::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
  pressed_ = true;
  update();
}

// The tap depends on where the button comes up, so dragging out before letting go cancels it. The
// signal is sent last, after the pressed state is cleared, because its receiver may close the
// dialog.
void AnalysisBlockWidget::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(e);
  const bool inside = rect().contains(e->position().toPoint());
  pressed_ = false;
  update();
  if (inside) emit tapped();
}

void AnalysisBlockWidget::enterEvent(QEnterEvent*) {
  hover_ = true;
  update();
}

void AnalysisBlockWidget::leaveEvent(QEvent*) {
  hover_ = false;
  pressed_ = false;
  update();
}

// ---- The dialog ---------------------------------------------------------------------------

PanelAnalysisDialog::PanelAnalysisDialog(const CalcState& state, const Theme& theme, const Translator& tr,
                                         QWidget* parent)
    : InWindowDialog(parent) {
  setObjectName("panelAnalysis");
  QVBoxLayout* list = addTitledScrollBody(this, tr.T("Panel Analysis"), QMargins(kSidePadding, 0, kSidePadding, 16), 8);
  body_ = list->parentWidget();
  // The body can change width without the dialog doing so, for instance when the scroll bar
  // appears, so its resizes are watched as well.
  body_->installEventFilter(this);

  const QColor second = theme.onError;
  QPixmap icon;
  // An unknown character leaves the pixmap null, and the box then paints an empty white card.
  if (const CharacterInfo* info = findCharacter(state.character)) icon = assetPixmap(info->iconimage);

  for (const analysis::AnalysisView& view : analysis::analysisFor(state)) {
    auto* block = new AnalysisBlockWidget(tr, body_);
    block->setView(view, icon, second);
    connect(block, &AnalysisBlockWidget::tapped, this, [this] {
      if (result_) return;  // a second tap while closing
      result_ = QStringLiteral("user1");
      accept();
    });
    // Inserting at the running index keeps the boxes in the order of the views and ahead of
    // anything the layout already holds.
    list->insertWidget(static_cast<int>(blocks_.size()), block);
    blocks_.push_back(block);
  }
}

// Takes the size the boxes would like and limits it to the window. With a widest box of 400 and a
// 16 pixel scroll bar the natural width is 464; a window 360 wide cuts that to 280, and the boxes
// then scale down. The floor of 200 wins even over a smaller window.
void PanelAnalysisDialog::fitToWindow(const QSize& window) {
  int widest = 0;
  int tall = 0;
  for (const AnalysisBlockWidget* b : blocks_) {
    widest = std::max(widest, b->boxSize().width());
    tall += b->boxSize().height() + 8;
  }
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int natural = std::max(280, widest + 2 * kSidePadding + scrollBar);
  const int w = std::max(200, std::min(natural, window.width() - 2 * kWindowInset));
  const int h = std::max(200, std::min(tall + 120, window.height() - 48));
  resize(w, h);
}

void PanelAnalysisDialog::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  fitBlocks();
}

// The event is only observed: the base class's answer is returned, so the body still handles its
// own resize.
bool PanelAnalysisDialog::eventFilter(QObject* watched, QEvent* e) {
  if (watched == body_ && e->type() == QEvent::Resize) fitBlocks();
  return QDialog::eventFilter(watched, e);
}

// Each box takes the body's width less the padding, and its height follows
// from the scale.
void PanelAnalysisDialog::fitBlocks() {
  const int available = std::max(1, body_->width() - 2 * kSidePadding);
  for (AnalysisBlockWidget* b : blocks_) {
    const int h = b->heightFor(available);
    // Setting a height can resize the body and lead back here through the filter, and skipping
    // boxes that already fit ends that loop. The minimum is compared too, so a box that merely
    // happens to have the right height still gets it fixed.
    if (b->height() != h || b->minimumHeight() != h) b->setFixedHeight(h);
  }
}

PanelAnalysisDialog* openPanelAnalysis(PageContext& page) {
  QWidget* parent = page.dialogParent();
  auto* dialog = new PanelAnalysisDialog(page.state, page.themes.current(), page.translator, parent);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(dialog, &QDialog::finished, dialog,
                   [dialog, setLabel = pageLabelSetter(page)] { setLabel(dialog->resultText()); });
  // Sized before opening, so that it appears at its final size. Without a parent there is no
  // window to fit to, and the layout's own size stands.
  if (parent) dialog->fitToWindow(parent->window()->size());
  dialog->open();
  return dialog;
}

}  // namespace qm
