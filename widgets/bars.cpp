/*
 * Draws damage and stat breakdowns as texts with coloured bars, and refreshes them in place from
 * evaluated view models. A DamagePanelCard picks the blocks for the character, evaluates them and
 * hands the results to DamageBlockWidgets, which rebuild their line widgets only when the shape of
 * the model changes. Damage lines and stat blocks both end in a BarStrip, which moves from its old
 * widths to the new ones. Parts that a model hides are mostly not refilled, so their contents
 * count only after an update that shows them.
 */
#include "widgets/bars.h"

#include <algorithm>
#include <cmath>

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "widgets/colors.h"
#include "widgets/hscroll.h"
#include "widgets/texts.h"
#include "widgets/translator.h"

namespace qm {

namespace {

// Shared by all strips and read only when new widths arrive, so switching it off lets a running
// animation finish.
bool gAnimate = true;
constexpr int kBarHeight = 20;
constexpr int kTextPx = 15;
constexpr int kLegendPx = 11;  // no text of the page is smaller

QEasingCurve easeIn() {
  // The usual ease-in: cubic Bézier (0.42, 0) (1, 1).
  QEasingCurve c(QEasingCurve::BezierSpline);
  // The start point (0, 0) is implied; the last point is the curve's end, which has to be (1, 1)
  // for a full easing curve.
  c.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(1.0, 1.0), QPointF(1.0, 1.0));
  return c;
}

// Tests isHidden, the widget's own flag, and not isVisible, which is also false under a hidden
// parent and would make setVisible run again on each refresh.
void setShown(QWidget* w, bool on) {
  if (w->isHidden() == on) w->setVisible(on);
}

}  // namespace

void setBarAnimationsEnabled(bool on) { gAnimate = on; }
bool barAnimationsEnabled() { return gAnimate; }

// ---- BarStrip ---------------------------------------------------------------------------------

BarStrip::BarStrip(Mode mode, QWidget* parent) : QWidget(parent), mode_(mode) {
  // With a fixed policy the layout gives the strip exactly its sizeHint, so a change of the hint
  // has to be announced with updateGeometry.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  anim_.setStartValue(0.0);
  anim_.setEndValue(1.0);
  anim_.setDuration(500);
  anim_.setEasingCurve(easeIn());
  connect(&anim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    progress_ = v.toDouble();
    update();
  });
  // Emitted when a run reaches its end, not by stop(), so a restart in setSegments does not pass
  // through here. Clearing from_ and setting progress_ to 1 makes sizeHint depend on the target
  // alone.
  connect(&anim_, &QVariantAnimation::finished, this, [this] {
    progress_ = 1.0;
    from_.clear();
    updateGeometry();  // a strip that shrank gives its width back
    update();
  });
}

// The widths on screen now, interpolated per segment: from 100 to 200 at progress 0.25 gives 125.
// A segment with no old width grows from 0, and a finished strip returns its targets exactly,
// without rounding from the interpolation.
std::vector<double> BarStrip::shownWidths() const {
  std::vector<double> out(target_.size());
  for (std::size_t i = 0; i < target_.size(); ++i) {
    const double from = i < from_.size() ? from_[i] : 0.0;
    out[i] = progress_ >= 1.0 ? target_[i].width : from + (target_[i].width - from) * progress_;
  }
  return out;
}

// Stacked segments lie end to end and overlaid ones all start at 0, so widths 30 and 50 need 80 in
// the first mode and 50 in the second.
double BarStrip::extentOf(const std::vector<double>& w) const {
  double e = 0.0;
  for (double x : w) e = mode_ == Mode::stacked ? e + x : std::max(e, x);
  return e;
}

double BarStrip::targetExtent() const {
  std::vector<double> w;
  for (const Segment& s : target_) w.push_back(s.width);
  return extentOf(w);
}

void BarStrip::setSegments(const std::vector<Segment>& segments) {
  // Incoming widths go through drawableWidth before the comparison because target_ holds them in
  // that form. An unchanged set returns here, so repeated refreshes neither repaint the strip nor
  // restart an animation that is under way.
  bool same = segments.size() == target_.size();
  for (std::size_t i = 0; same && i < segments.size(); ++i)
    same = segments[i].color == target_[i].color && drawableWidth(segments[i].width) == target_[i].width;
  if (same) return;

  // Told apart from a change of colour: new colours over the same widths only repaint, and a
  // running animation carries on.
  bool widthsSame = segments.size() == target_.size();
  for (std::size_t i = 0; widthsSame && i < segments.size(); ++i)
    widthsSame = drawableWidth(segments[i].width) == target_[i].width;

  // The old hint and the widths on screen must be read before target_ is replaced. Because `now`
  // holds what is drawn at this moment, a new target in mid-run continues without a jump: a strip
  // on its way from 100 to 200 that has reached 150 starts from 150.
  const QSize oldHint = sizeHint();
  std::vector<double> now = shownWidths();
  // Added segments start at width 0; removed ones disappear at once, as no old width is kept for
  // them.
  now.resize(segments.size(), 0.0);
  target_ = segments;
  for (Segment& s : target_) s.width = drawableWidth(s.width);
  // A strip that is not visible takes its new widths at once, since nobody would see the movement.
  if (!widthsSame && gAnimate && isVisible()) {
    from_ = std::move(now);
    progress_ = 0.0;
    anim_.stop();
    anim_.start();
  } else if (!widthsSame) {
    // Stopping matters here: a run still going would keep writing its own value into progress_ and
    // undo the jump to the end.
    anim_.stop();
    from_.clear();
    progress_ = 1.0;
  }
  // The layout follows the hint: during an animation it holds the wider of
  // both ends, so a shrinking strip gives its width back when it finishes.
  if (sizeHint() != oldHint) updateGeometry();
  update();
}

void BarStrip::setBar(const QColor& c, double width) { setSegments({{c, width}}); }

void BarStrip::setTriple(const TripleSwatch& colours, const DamageTriple& widths) {
  // Later segments paint over earlier ones in overlay mode, so the usually widest bar, crit, goes
  // first and non-crit last. With widths 300, 200 and 100, non-crit shows up to 100, the
  // expectation from 100 to 200 and crit from 200 to 300.
  setSegments({{swatchColor(colours.c), widths.c},
               {swatchColor(colours.exp), widths.exp},
               {swatchColor(colours.nc), widths.nc}});
}

QSize BarStrip::sizeHint() const {
  const double drawn = extentOf(shownWidths());
  // While shrinking from 200 to 120.4 the hint stays 200, then falls to 121 at the end; rounding
  // up keeps the last fraction of a bar inside the widget.
  const double extent = progress_ >= 1.0 ? targetExtent() : std::max(drawn, std::max(extentOf(from_), targetExtent()));
  return {static_cast<int>(std::ceil(extent)), kBarHeight};
}

void BarStrip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(Qt::NoPen);
  const std::vector<double> w = shownWidths();
  double x = 0.0;
  for (std::size_t i = 0; i < target_.size(); ++i) {
    // Zero widths are skipped but keep their place in the list, where the index pairs a segment
    // with its old width.
    if (w[i] <= 0) continue;
    p.setBrush(target_[i].color);
    p.drawRect(QRectF(mode_ == Mode::stacked ? x : 0.0, 0.0, w[i], kBarHeight));
    if (mode_ == Mode::stacked) x += w[i];
  }
}

// ---- DamageLineWidget ------------------------------------------------------------------------

DamageLineWidget::DamageLineWidget(LineKind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  auto* content = new QWidget;
  auto* v = new QVBoxLayout(content);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(2);
  // Holds the content at its layout's minimum size, so a narrow column does not squeeze the texts
  // and bars.
  v->setSizeConstraint(QLayout::SetMinimumSize);
  title_ = makeText(kTextPx, true, content);
  v->addWidget(title_);
  // These kinds get three label and value pairs, a reaction gets one, and the remaining kinds have
  // only a title and a bar. update() switches on the same kind_ and may touch only the labels made
  // here, so a new kind needs both places.
  const bool triple = kind == LineKind::damage || kind == LineKind::loop || kind == LineKind::precomputed;
  if (triple) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int i = 0; i < 3; ++i) {
      labels_[i] = makeText(kTextPx, true, content);
      values_[i] = makeText(kTextPx, true, content);
      row->addWidget(labels_[i]);
      row->addSpacing(4);
      row->addWidget(values_[i]);
      if (i < 2) row->addSpacing(14);
    }
    row->addStretch(1);
    v->addLayout(row);
  } else if (kind == LineKind::reaction) {
    // "DMG:" in black, then the value in the block's colour.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    labels_[0] = makeText(kTextPx, true, content);
    values_[0] = makeText(kTextPx, true, content);
    row->addWidget(labels_[0]);
    row->addWidget(values_[0]);
    row->addStretch(1);
    v->addLayout(row);
  }
  bars_ = new BarStrip(BarStrip::Mode::overlay, content);
  v->addWidget(bars_);
  layout_->addWidget(new HScroll(content, this));
}

// The gap is the bottom margin of the outer layout, below the scrolling content. It is set only
// when it differs from gap_, which spares the layout a new pass on each refresh.
void DamageLineWidget::update(const LineView& v, int dmgScale, bool noGap) {
  const int gap = noGap ? 0 : v.gapAfter;
  if (gap != gap_) {
    gap_ = gap;
    layout_->setContentsMargins(0, 0, 0, gap_);
  }
  setTextIfChanged(title_, labelString(v.title));
  setTextColor(title_, textSwatchColor(v.titleColour));
  switch (kind_) {
    case LineKind::damage:
    case LineKind::loop:
    case LineKind::precomputed: {
      static const char* const kKeys[3] = {"Non-Crit", "Expectation", "Crit"};
      // Non-crit, expectation, crit: the order of kKeys, and the order in which valueTexts is read
      // below.
      const Swatch sw[3] = {v.colours.nc, v.colours.exp, v.colours.c};
      for (int i = 0; i < 3; ++i) {
        setTextIfChanged(labels_[i], T(kKeys[i]) + QLatin1Char(':'));
        setTextIfChanged(values_[i], QString::fromStdString(v.valueTexts[static_cast<std::size_t>(i)]));
        setTextColor(values_[i], textSwatchColor(sw[i]));
      }
      bars_->setTriple(v.colours, {damageBarWidth(v.values.nc, dmgScale),
                                   damageBarWidth(v.values.exp, dmgScale),
                                   damageBarWidth(v.values.c, dmgScale)});
      break;
    }
    case LineKind::single:
      bars_->setBar(swatchColor(v.colours.nc), damageBarWidth(v.values.nc, dmgScale));
      break;
    case LineKind::valueRow:
      // An unscaled row brings its finished width in v.width; a scaled one derives it from the
      // value and the damage scale.
      bars_->setBar(swatchColor(v.colours.nc), v.scaled ? damageBarWidth(v.values.nc, dmgScale) : v.width);
      break;
    case LineKind::reaction:
      // Without a header the title takes no space; its text was still set above.
      setShown(title_, v.header);
      setTextIfChanged(labels_[0], labelString(v.label) + QLatin1Char(':'));
      setTextIfChanged(values_[0], QString::fromStdString(v.valueTexts[0]));
      setTextColor(values_[0], textSwatchColor(v.colours.nc));
      bars_->setBar(swatchColor(v.colours.nc), v.width);
      break;
  }
}

QString DamageLineWidget::titleText() const { return title_->text(); }

QStringList DamageLineWidget::valuesRowTexts() const {
  QStringList out;
  // Only the pairs built for this kind are listed; the test relies on the other entries being
  // null.
  for (int i = 0; i < 3; ++i)
    if (labels_[i]) out << labels_[i]->text() << values_[i]->text();
  return out;
}

// ---- DamageBlockWidget -----------------------------------------------------------------------

namespace {

// A number per item that changes whenever the widgets it needs change.
std::size_t shapeOf(const ItemView& item) {
  // Starts from the variant's index, so a gap, a line and a tile differ even when nothing else is
  // mixed in.
  std::size_t h = item.index();
  auto mix = [&h](std::size_t x) { h = h * 1000003u ^ (x + 0x9e37u); };
  if (const auto* tile = std::get_if<TileView>(&item)) {
    // Mixing in both counts separates a head of two lines and a body of one from a head of one and
    // a body of two. Visibility, texts and gap heights are left out on purpose: update() applies
    // them to existing widgets, and including them would rebuild the block on ordinary changes.
    mix(tile->head.size());
    for (const LineView& l : tile->head) mix(static_cast<std::size_t>(l.kind));
    mix(tile->body.size());
    for (const LineView& l : tile->body) mix(static_cast<std::size_t>(l.kind));
    // Both values are used only when a tile is built, so a change in either has to force a
    // rebuild.
    mix(tile->expanded);
    mix(static_cast<std::size_t>(tile->bodyTop));
  } else if (const auto* line = std::get_if<LineView>(&item)) {
    mix(static_cast<std::size_t>(line->kind));
  }
  return h;
}

}  // namespace

DamageBlockWidget::DamageBlockWidget(QWidget* parent) : QWidget(parent) {
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
}

// Compares item by item and in order; a single differing item makes update() rebuild the whole
// block.
bool DamageBlockWidget::sameShape(const BlockView& v) const {
  if (v.items.size() != shape_.size()) return false;
  for (std::size_t i = 0; i < shape_.size(); ++i)
    if (shapeOf(v.items[i]) != shape_[i]) return false;
  return true;
}

void DamageBlockWidget::build(const BlockView& v) {
  // Deleting a widget also takes it out of its layout. The other lists point to these widgets or
  // to lines placed in them, so all are cleared together before anything can use a dangling
  // pointer.
  for (QWidget* w : items_) delete w;
  items_.clear();
  tiles_.clear();
  itemLines_.clear();
  shape_.clear();
  for (const ItemView& item : v.items) {
    shape_.push_back(shapeOf(item));
    std::vector<DamageLineWidget*> lines;
    QWidget* w = nullptr;
    if (const auto* tile = std::get_if<TileView>(&item)) {
      auto* t = new ExpansionTile(tile->expanded, this);
      // The spacing has to go in before the body lines to end up above them.
      if (tile->bodyTop > 0) t->bodyLayout()->addSpacing(tile->bodyTop);
      for (const LineView& l : tile->head) {
        auto* lw = new DamageLineWidget(l.kind);
        t->addHeaderWidget(lw);
        lines.push_back(lw);
      }
      for (const LineView& l : tile->body) {
        auto* lw = new DamageLineWidget(l.kind);
        t->addBodyWidget(lw);
        lines.push_back(lw);
      }
      tiles_.push_back(t);
      w = t;
    } else if (const auto* line = std::get_if<LineView>(&item)) {
      auto* lw = new DamageLineWidget(line->kind, this);
      lines.push_back(lw);
      w = lw;
    } else {
      w = new QWidget(this);
      w->setFixedHeight(std::get<GapView>(item).height);
    }
    layout_->addWidget(w);
    // items_, itemLines_ and shape_ stay parallel, one entry per item of the view; a gap gets an
    // empty list of lines. tiles_ holds the tiles alone and cannot be indexed by item.
    items_.push_back(w);
    itemLines_.push_back(std::move(lines));
  }
}

void DamageBlockWidget::update(const BlockView& v, int dmgScale) {
  // build() only creates widgets, so the loop below has to run after it to fill in texts, colours
  // and bars.
  if (!sameShape(v)) build(v);
  for (std::size_t i = 0; i < v.items.size(); ++i) {
    const ItemView& item = v.items[i];
    auto show = [dmgScale](DamageLineWidget* w, const LineView& l, bool inHead) {
      setShown(w, l.visible);
      // A hidden line keeps its old contents; they are replaced in the same call that shows it
      // again.
      if (!l.visible) return;
      w->update(l, dmgScale, inHead);  // head lines sit 10 apart by the tile's spacing
    };
    const auto& lines = itemLines_[i];
    if (const auto* tile = std::get_if<TileView>(&item)) {
      setShown(items_[i], tile->visible);
      if (!tile->visible) continue;
      // Runs through the head and then the body, the order in which build() stored the lines. It
      // advances for hidden lines too, otherwise the following ones would get the wrong widget.
      std::size_t k = 0;
      for (const LineView& l : tile->head) show(lines[k++], l, true);
      for (const LineView& l : tile->body) show(lines[k++], l, false);
    } else if (const auto* line = std::get_if<LineView>(&item)) {
      show(lines[0], *line, false);
    } else {
      const auto& gap = std::get<GapView>(item);
      setShown(items_[i], gap.visible);
      if (items_[i]->height() != gap.height) items_[i]->setFixedHeight(gap.height);
    }
  }
}

std::vector<DamageLineWidget*> DamageBlockWidget::lines() const {
  std::vector<DamageLineWidget*> out;
  for (const auto& l : itemLines_) out.insert(out.end(), l.begin(), l.end());
  return out;
}

// ---- DamagePanelCard ------------------------------------------------------------------------

DamagePanelCard::DamagePanelCard(const PanelDesc& desc, QWidget* parent)
    : PanelCard(desc.titleKey, parent), desc_(desc) {}

void DamagePanelCard::update(const CalcState& s, int dmgScale) {
  const bool shown = desc_.shown(s);
  setShown(this, shown);
  // A hidden card skips the evaluation altogether and catches up on the first update that shows
  // it.
  if (!shown) return;
  retranslate();
  // The selection goes into scratch_ first, so it can be compared with shown_. Only a different
  // selection replaces the widgets; otherwise they survive and their bars can animate from the old
  // values.
  blocksFor(desc_, s.character, scratch_);
  if (scratch_ != shown_) {
    for (DamageBlockWidget* w : views_) delete w;
    views_.clear();
    shown_ = scratch_;
    // models_, shown_ and views_ share one index, and the models are kept between updates for
    // evaluateBlock to fill again.
    models_.assign(shown_.size(), BlockView{});
    for (std::size_t i = 0; i < shown_.size(); ++i) {
      views_.push_back(new DamageBlockWidget(this));
      addWidget(views_.back());
    }
  }
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    evaluateBlock(*shown_[i], s, models_[i]);
    views_[i]->update(models_[i], dmgScale);
  }
}

// ---- Stat breakdowns ------------------------------------------------------------------------

StatLegendEntry::StatLegendEntry(QWidget* parent) : QWidget(parent) {
  auto* v = new QVBoxLayout(this);
  // The left margin leaves room for the 10 px square that paintEvent draws, plus a gap of 4.
  v->setContentsMargins(14, 0, 0, 0);
  v->setSpacing(0);
  label_ = makeText(kLegendPx, true, this);
  value_ = makeText(kLegendPx, true, this);
  v->addWidget(label_);
  v->addWidget(value_);
}

void StatLegendEntry::update(const QColor& c, const QString& label, const QString& value) {
  if (c != color_) {
    color_ = c;
    // Qualified because this class's own update() hides the one of QWidget that schedules a
    // repaint.
    QWidget::update();
  }
  setTextIfChanged(label_, label);
  setTextIfChanged(value_, value);
}

QString StatLegendEntry::label() const { return label_->text(); }
QString StatLegendEntry::value() const { return value_->text(); }

void StatLegendEntry::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Centres the square vertically: a height of 30 puts its top at 10.
  p.fillRect(QRect(0, (height() - 10) / 2, 10, 10), color_);
}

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
    // Changing the minimum can cause another resize, so the comparison is what ends the cycle. The
    // minimum also falls again when a wider box needs fewer lines.
    if (h > 0 && minimumHeight() != h) setMinimumHeight(h);
  }
};
}  // namespace

StatBlockWidget::StatBlockWidget(const panels::BlockDef& def, QWidget* parent, int rowsPadding)
    : QWidget(parent), def_(def) {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  header_ = makeText(kTextPx, true, this);
  header_->setWordWrap(true);  // a long total breaks its line in a narrow column
  header_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  v->addWidget(header_);
  rows_ = new QWidget(this);
  auto* pad = new QVBoxLayout(rows_);
  pad->setContentsMargins(rowsPadding, rowsPadding, rowsPadding, rowsPadding);
  pad->setSpacing(2);
  auto* legendBox = new LegendBox(rows_);
  legendRow_ = new FlowLayout(legendBox, 8, 2);
  pad->addWidget(legendBox);
  // Created without a parent and handed to HScroll on the next line.
  bar_ = new BarStrip(BarStrip::Mode::stacked);
  pad->addWidget(new HScroll(bar_, rows_));
  v->addWidget(rows_);
  gap_ = new QWidget(this);
  gap_->setFixedHeight(20);
  v->addWidget(gap_);
}

void StatBlockWidget::refresh(const CalcState& s, int statScale) {
  // Evaluates into the stored model_, with T supplying the translated texts, and then takes the
  // same path as a caller that brings its own view.
  panels::evaluate(def_, s, [](std::string_view key) { return T(key).toStdString(); }, model_);
  update(model_, statScale);
}

void StatBlockWidget::update(const panels::BlockView& v, int statScale) {
  setShown(header_, v.headerVisible);
  if (v.headerVisible) setTextIfChanged(header_, QString::fromStdString(v.header));
  setShown(rows_, v.rowsVisible);
  setShown(gap_, v.gapAfter);
  // Entries are added as needed and never removed; the loop below hides those beyond the current
  // legend, so three entries after a legend of five leave two hidden ones for later use.
  while (legends_.size() < v.legend.size()) {
    auto* e = new StatLegendEntry;
    legendRow_->addWidget(e);
    legends_.push_back(e);
  }
  for (std::size_t i = 0; i < legends_.size(); ++i) {
    const bool shown = i < v.legend.size() && v.legend[i].visible;
    setShown(legends_[i], shown);
    if (shown) {
      const panels::EntryView& e = v.legend[i];
      legends_[i]->update(swatchColor(e.color), QString::fromStdString(e.label), QString::fromStdString(e.value));
    }
  }
  // Hidden segments keep a zero width, so the animation pairs each segment
  // with its own previous width.
  std::vector<BarStrip::Segment> segments(v.segments.size());
  for (std::size_t i = 0; i < v.segments.size(); ++i) {
    const panels::SegmentView& sg = v.segments[i];
    // The list keeps the length of v.segments whatever is visible; dropping hidden ones would
    // shift the later segments and animate them from a neighbour's width.
    segments[i] = {swatchColor(sg.color), sg.visible ? panels::barWidth(def_.bar, sg.amount, statScale) : 0.0};
  }
  bar_->setSegments(segments);
}

QString StatBlockWidget::headerText() const { return header_->text(); }

// ---- What-if rows ----------------------------------------------------------------------------

AnalysisRowWidget::AnalysisRowWidget(QWidget* parent) : QWidget(parent) {
  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(0);
  second_ = new QWidget(this);
  auto* h2 = new QHBoxLayout(second_);
  h2->setContentsMargins(10, 0, 0, 0);
  h2->setSpacing(0);
  for (int i = 0; i < 2; ++i) {
    // The first pair sits directly in this widget and the second in second_, so one call can hide
    // both of its labels together with the margin before them.
    QWidget* holder = i == 0 ? this : second_;
    QHBoxLayout* row = i == 0 ? h : h2;
    stat_[i] = makeText(kTextPx, false, holder);
    gain_[i] = makeText(kTextPx, false, holder);
    row->addWidget(stat_[i]);
    row->addSpacing(10);
    row->addWidget(gain_[i]);
  }
  h->addWidget(second_);
  h->addStretch(1);
  setTextColor(stat_[0], Qt::black);
  setTextColor(gain_[0], Qt::black);
}

void AnalysisRowWidget::update(const AnalysisRow& row, const QColor& secondColour) {
  auto put = [this](int i, const GainPair& p) {
    setTextIfChanged(stat_[i], T(p.statKey) + QString::fromUtf8(p.increment.data(), static_cast<qsizetype>(p.increment.size())));
    setTextIfChanged(gain_[i], T("DMG") + QString::fromStdString(p.dmgSuffix));
  };
  put(0, row.first);
  setShown(second_, row.second.has_value());
  // Without a second pair its labels keep their former texts, which stay unseen because second_ is
  // hidden.
  if (row.second) {
    put(1, *row.second);
    setTextColor(stat_[1], secondColour);
    setTextColor(gain_[1], secondColour);
  }
}

QStringList AnalysisRowWidget::texts() const {
  QStringList out{stat_[0]->text(), gain_[0]->text()};
  // Leaves out the second pair by second_'s own flag, so stale texts are not reported.
  if (!second_->isHidden()) out << stat_[1]->text() << gain_[1]->text();
  return out;
}

// Read back from the label's palette, since no copy of the colour is stored; it means something
// only after an update with a second pair.
QColor AnalysisRowWidget::secondColour() const { return stat_[1]->palette().color(QPalette::WindowText); }

}  // namespace qm
