#include "widgets/statblockwidget.h"

#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

#include "widgets/barstrip.h"
#include "widgets/colors.h"
#include "widgets/flowlayout.h"
#include "widgets/hscroll.h"
#include "widgets/statlegendentry.h"
#include "widgets/texts.h"
#include "widgets/translator.h"
#include "widgets/wraplabel.h"

namespace qm {

namespace {
constexpr int kTextPx = 15;
}  // namespace

namespace {
// The legend entries' box: at least as tall as its lines at its width, also
// where a layout around it sized it from a stale hint.
class LegendBox : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    const int h = layout() ? layout()->heightForWidth(width()) : 0;
    if (h > 0 && minimumHeight() != h) setMinimumHeight(h);
  }
};
}  // namespace

StatBlockWidget::StatBlockWidget(const panels::BlockDef& def, const Translator& tr, QWidget* parent, int rowsPadding)
    : QWidget(parent), def_(def), tr_(tr), rowsPadding_(rowsPadding) {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  header_ = new WrapLabel(kTextPx, true, this);  // a long total breaks its line in a narrow column
  header_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  v->addWidget(header_);
  gap_ = new QWidget(this);
  gap_->setFixedHeight(20);
  v->addWidget(gap_);
}

void StatBlockWidget::buildRows() {
  if (rows_) return;
  rows_ = new QWidget(this);
  auto* pad = new QVBoxLayout(rows_);
  pad->setContentsMargins(rowsPadding_, rowsPadding_, rowsPadding_, rowsPadding_);
  pad->setSpacing(2);
  auto* legendBox = new LegendBox(rows_);
  legendRow_ = new FlowLayout(legendBox, 8, 2);
  pad->addWidget(legendBox);
  bar_ = new BarStrip(BarStrip::Mode::stacked);
  auto* pane = new HScroll(bar_, rows_);
  // The bar adds up what the block shows: named by its header, or by its
  // entries where it has none.
  pane->setNameSource([this] {
    if (!header_->isHidden()) return withoutBreaks(header_->text());
    QStringList labels;
    for (const StatLegendEntry* e : legends_)
      if (e && !e->isHidden()) labels << e->label();
    return labels.join(QStringLiteral(", "));
  });
  pad->addWidget(pane);
  // Above the gap (the header may stand elsewhere: the card can move it out).
  auto* v = static_cast<QVBoxLayout*>(layout());
  v->insertWidget(v->indexOf(gap_), rows_);
}

void StatBlockWidget::refresh(const CalcState& s, int statScale) {
  panels::evaluate(def_, s, tr_.translate(), model_);
  update(model_, statScale);
}

void StatBlockWidget::update(const panels::BlockView& v, int statScale) {
  setShown(header_, v.headerVisible);
  if (v.headerVisible) setTextIfChanged(header_, QString::fromStdString(v.header));
  if (v.rowsVisible) buildRows();
  setShown(gap_, v.gapAfter);
  if (!rows_) return;  // nothing to show in rows never shown
  setShown(rows_, v.rowsVisible);
  if (legends_.size() < v.legend.size()) legends_.resize(v.legend.size(), nullptr);
  // Each entry shown in a box on screen lays out every layout up to the
  // window there and then; shown in a hidden box, they wait for one layout.
  QWidget* box = legendRow_->parentWidget();
  bool hold = false;
  if (box->isVisible())
    for (std::size_t i = 0; i < legends_.size() && !hold; ++i)
      hold = (!legends_[i] || legends_[i]->isHidden()) && i < v.legend.size() && v.legend[i].visible;
  if (hold) box->hide();
  int place = 0;  // the entry's place among those made
  for (std::size_t i = 0; i < legends_.size(); ++i) {
    const bool shown = i < v.legend.size() && v.legend[i].visible;
    if (shown && !legends_[i]) {
      legends_[i] = new StatLegendEntry;
      legendRow_->insertWidget(place, legends_[i]);
    }
    if (!legends_[i]) continue;
    ++place;
    setShown(legends_[i], shown);
    if (shown) {
      const panels::EntryView& e = v.legend[i];
      legends_[i]->update(swatchColor(e.color), QString::fromStdString(e.label), QString::fromStdString(e.value));
    }
  }
  if (hold) box->show();
  // Fewer entries may need fewer lines: the box's floor follows, or it keeps
  // the height of an earlier character's entries (no resize comes to lower it).
  if (box->width() > 0) {
    const int h = legendRow_->heightForWidth(box->width());
    if (h > 0 && box->minimumHeight() != h) box->setMinimumHeight(h);
  }
  // Hidden segments keep a zero width, so the animation pairs each segment
  // with its own previous width.
  std::vector<BarStrip::Segment> segments(v.segments.size());
  for (std::size_t i = 0; i < v.segments.size(); ++i) {
    const panels::SegmentView& sg = v.segments[i];
    segments[i] = {swatchColor(sg.color), sg.visible ? panels::barWidth(def_.bar, sg.amount, statScale) : 0.0};
  }
  bar_->setSegments(segments);
}

QString StatBlockWidget::headerText() const { return header_->text(); }

}  // namespace qm
