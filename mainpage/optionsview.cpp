#include "mainpage/optionsview.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

#include "app/pagecontext.h"
#include "app/themestore.h"
#include "widgets/captionedcombobox.h"
#include "widgets/chip.h"
#include "widgets/colors.h"
#include "widgets/fitlabel.h"
#include "widgets/flowlayout.h"
#include "widgets/stopslider.h"
#include "widgets/texts.h"
#include "widgets/translator.h"
#include "widgets/wraplabel.h"

namespace qm {

namespace {

constexpr int kCaptionPx = 15;
constexpr int kSliderWidth = 200;
constexpr int kSliderMin = 60;  // with its value beside it

QString qs(const std::string& s) { return QString::fromStdString(s); }

// A caption with its slider or drop-down, kept together. It asks for room for
// a slider of `extra` beyond what its parts ask; in a narrow line the slider
// gives way first, then the caption breaks into lines at its word breaks.
class ControlRow : public QWidget {
 public:
  ControlRow(QWidget* parent, int extra) : QWidget(parent), extra_(extra) {
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
  }
  QSize sizeHint() const override { return QWidget::sizeHint() + QSize(extra_, 0); }

 private:
  int extra_;
};

// A caption that keeps its size and breaks into lines at its word breaks
// where a line is too narrow for it; it asks for its whole text on one line.
class WrappedCaption : public WrapLabel {
 public:
  explicit WrappedCaption(QWidget* parent) : WrapLabel(kCaptionPx, false, parent) {
    setTextInteractionFlags(Qt::TextSelectableByMouse);
  }
  QSize sizeHint() const override {
    const QSize s = QLabel::sizeHint();
    const int oneLine = fontMetrics().horizontalAdvance(text()) + 1;
    return {std::max(s.width(), oneLine), heightForWidth(oneLine)};
  }
};

// A check box whose text breaks into lines in a narrow line rather than
// widening it.
class WrapCheckBox : public QCheckBox {
 public:
  explicit WrapCheckBox(QWidget* parent) : QCheckBox(parent) {
    QSizePolicy p(QSizePolicy::Preferred, QSizePolicy::Preferred, QSizePolicy::CheckBox);
    p.setHeightForWidth(true);
    setSizePolicy(p);
  }
  QSize minimumSizeHint() const override {
    return {std::min(sizeHint().width(), textLeft() + widestUnbreakable(fontMetrics(), text()) + 2),
            sizeHint().height()};
  }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int w) const override {
    const QRect r =
        fontMetrics().boundingRect(QRect(0, 0, std::max(1, w - textLeft()), 10000), Qt::TextWordWrap, text());
    return std::max(sizeHint().height(), r.height() + 4);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    opt.text.clear();
    opt.rect = QRect(0, 0, width(), height());
    style()->drawControl(QStyle::CE_CheckBox, &opt, &p, this);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(QRect(textLeft(), 0, width() - textLeft(), height()),
               Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, text());
  }
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

 private:
  int textLeft() const {
    QStyleOptionButton opt;
    initStyleOption(&opt);
    return style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, this).left();
  }
};

// Rows one under the other as one item of a wrapping flow: it asks for the
// width of its widest row laid out in one run, and takes a run of its own
// rather than shrinking beside other items; its rows wrap when even a whole
// run is narrower.
class FlowGroup : public QWidget {
 public:
  explicit FlowGroup(QWidget* parent) : QWidget(parent) {
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    setProperty(FlowLayout::kWholeRun, true);
  }
  QSize sizeHint() const override {
    QSize s = QWidget::sizeHint();
    int widest = 0;
    for (int i = 0; i < layout()->count(); ++i) {
      QWidget* row = layout()->itemAt(i)->widget();
      if (!row || row->isHidden()) continue;
      int width = 0;
      for (int j = 0; j < row->layout()->count(); ++j) {
        QWidget* w = row->layout()->itemAt(j)->widget();
        if (w && !w->isHidden()) width += (width ? 10 : 0) + w->sizeHint().width();
      }
      widest = std::max(widest, width);
    }
    return {std::max(s.width(), widest), s.height()};
  }
};

// Controls kept together on one line where it has room for all of them (as
// wide as that line asks), broken into lines where it has not.
class UnitRow : public QWidget {
 public:
  explicit UnitRow(QWidget* parent) : QWidget(parent) {
    new FlowLayout(this, 10, 10);
    setProperty(FlowLayout::kWholeRun, true);
  }
  QSize sizeHint() const override {
    int w = 0, h = 0;
    for (int i = 0; i < layout()->count(); ++i) {
      QLayoutItem* item = layout()->itemAt(i);
      if (item->isEmpty()) continue;
      w += (w ? 10 : 0) + item->sizeHint().width();
      h = std::max(h, item->sizeHint().height());
    }
    return {w, h};
  }
};

// A field 50 high with its label inside, small, above the text, whether the
// field is empty or not. The label is not Qt's placeholder text: Qt would
// tell that as the description, after the same words as the name.
class LabelledField : public QLineEdit {
 public:
  static constexpr int kLabelPx = kMinTextPx;
  static constexpr int kLabelRoom = 10;
  explicit LabelledField(QWidget* parent) : QLineEdit(parent) {
    setFixedHeight(50);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeLine();
  }
  static QFont labelFont(QFont f) {
    f.setPixelSize(kLabelPx);
    return f;
  }
  const QString& label() const { return label_; }
  void setLabel(const QString& label) {
    label_ = label;
    update();
  }
  // The width that shows the whole label.
  int labelWidth() const { return QFontMetrics(labelFont(font())).horizontalAdvance(label_) + 14; }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QLineEdit::paintEvent(e);
    if (label_.isEmpty()) return;
    QPainter p(this);
    const QFont f = labelFont(font());
    p.setFont(f);
    p.setPen(QColor(0x757575));
    const QRect r = rect().adjusted(7, 4, -4, 0);
    p.drawText(r, Qt::AlignLeft | Qt::AlignTop, QFontMetrics(f).elidedText(label_, Qt::ElideRight, r.width()));
  }
  void changeEvent(QEvent* e) override {
    QLineEdit::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) placeLine();
  }
  void resizeEvent(QResizeEvent* e) override {
    QLineEdit::resizeEvent(e);
    placeLine();
  }

 private:
  // Qt centres the line of a field by the height of what it shows, its text
  // or its placeholder, at least the font's height. An empty field with no
  // placeholder (its label is painted here) has the font's height alone,
  // which rounds the ascent and the descent apart: with the CJK fonts a pixel
  // less than a number's, so its caret sat a pixel lower until the first
  // digit. The line sits at the top of the room under the label instead,
  // where Qt centres a number, typed or not.
  void placeLine() {
    QStyleOptionFrame o;
    initStyleOption(&o);
    const QRect room = style()->subElementRect(QStyle::SE_LineEditContents, &o, this).adjusted(0, kLabelRoom, 0, 0);
    const QFontMetrics fm = fontMetrics();
    const int line = std::max(fm.height(), fm.boundingRect(QStringLiteral("0")).height());
    constexpr int kQtTopMargin = 1;  // QLineEdit's own, above a line at the top
    const int top = kLabelRoom + std::max(0, (room.height() - line + 1) / 2 - kQtTopMargin);
    if (textMargins().top() != top) setTextMargins(0, top, 0, 0);
  }

  QString label_;
};

}  // namespace

OptionSectionView::OptionSectionView(PageContext& page, const opt::Section& section, QWidget* parent)
    : QWidget(parent), page_(page), sec_(section) {
  setObjectName(QString::fromUtf8(section.id.data(), static_cast<qsizetype>(section.id.size())));
  page.refresher.addPanel(this, this);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  if (!sec_.headerKey.empty()) {
    header_ = makeText(kCaptionPx, true, this);
    v->addWidget(header_);
    v->addSpacing(10);
  }
  tr_ = page_.translator.translate();
  followLanguage(this, [this] {
    for (Slot& slot : slots_) caption(slot);
    for (Kept& k : kept_)
      for (Slot& slot : k.controls) caption(slot);
  });
  refresh(page.state);  // the widgets exist from the start
}

void OptionSectionView::caption(Slot& slot) {
  slot.named = false;
  if (slot.chip && !slot.desc->caption.empty()) slot.chip->setCaption(qs(textOf(slot.desc->caption, page_.state, tr_)));
}

bool OptionSectionView::swapBlocks(std::vector<bool> before, const CalcState& s) {
  if (body_) {
    body_->hide();
    kept_.insert(kept_.begin(), Kept{std::move(before), body_, std::move(slots_), std::move(lines_)});
    body_ = nullptr;
  }
  slots_.clear();
  lines_.clear();
  auto it = std::find_if(kept_.begin(), kept_.end(), [this](const Kept& k) { return k.shown == shown_; });
  const bool again = it != kept_.end();
  if (again) {
    body_ = it->body;
    slots_ = std::move(it->controls);
    lines_ = std::move(it->lines);
    kept_.erase(it);
    // As when made: a field without a controller shows the number in use.
    for (const Slot& slot : slots_)
      if (slot.field && slot.desc->controller.empty()) {
        const double v = slot.desc->var.read(s);
        slot.field->setText(v != 0 ? qs(formatNum(v, NumForm::plain, slot.desc->var.i != nullptr)) : QString());
      }
  } else {
    rebuild(s);
  }
  while (kept_.size() > kKeptSets) {
    // A control may be reporting right now: the old widgets go once it returns.
    // Out of the layout at once, so that their deletion asks for no second layout pass.
    QWidget* gone = kept_.back().body;
    layout()->removeWidget(gone);
    gone->deleteLater();
    kept_.pop_back();
  }
  return again;
}

void OptionSectionView::rebuild(const CalcState& s) {
  ++builds_;
  body_ = new QWidget(this);
  auto* v = new QVBoxLayout(body_);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  QWidget* flow = nullptr;  // a flow section: every line's controls in one row
  if (sec_.flow) {
    flow = makeLine(opt::Line{}, body_);
    v->addWidget(flow);
  }
  for (std::size_t i = 0; i < sec_.entries.size(); ++i) {
    if (!shown_[i]) continue;
    const opt::Entry& e = sec_.entries[i];
    if (const auto* g = std::get_if<opt::Gap>(&e)) {
      v->addSpacing(g->height);  // in a flow section: below the flow
      continue;
    }
    const auto& rows = std::get<opt::Block>(e).rows;
    if (flow && rows.size() == 1 && std::holds_alternative<opt::Line>(rows.front())) {
      for (const opt::Control& c : std::get<opt::Line>(rows.front()).controls) makeControl(c, flow);
      continue;
    }
    // In a flow, a block of several rows is one item of it.
    QWidget* holder = body_;
    QVBoxLayout* rowsLayout = v;
    if (flow) {
      holder = new FlowGroup(flow);
      rowsLayout = static_cast<QVBoxLayout*>(holder->layout());
      flow->layout()->addWidget(holder);
    }
    for (const opt::Row& r : rows) {
      if (const auto* g = std::get_if<opt::Gap>(&r))
        rowsLayout->addSpacing(g->height);
      else
        rowsLayout->addWidget(makeLine(std::get<opt::Line>(r), holder));
    }
  }
  static_cast<QVBoxLayout*>(layout())->addWidget(body_);
  built_ = true;
}

QWidget* OptionSectionView::makeLine(const opt::Line& l, QWidget* parent) {
  auto* w = new QWidget(parent);
  auto* flow = new FlowLayout(w, 10, 10);
  flow->setShrinking(true);
  // Slider, drop-down and check-box rows stand centred, as do lines marked so.
  bool centred = l.centred;
  if (!centred && !l.controls.empty()) {
    centred = true;
    for (const opt::Control& c : l.controls) centred = centred && c.kind != opt::Kind::chip;
  }
  flow->setCentredRuns(centred);
  lines_.push_back(w);
  if (l.unit < 2) {
    for (const opt::Control& c : l.controls) makeControl(c, w);
    return w;
  }
  // Units of controls that wrap as one, each in a row of its own; a unit
  // wider than the line breaks into lines itself.
  for (std::size_t i = 0; i < l.controls.size(); i += static_cast<std::size_t>(l.unit)) {
    auto* unit = new UnitRow(w);
    flow->addWidget(unit);
    lines_.push_back(unit);
    const std::size_t end = std::min(l.controls.size(), i + static_cast<std::size_t>(l.unit));
    for (std::size_t j = i; j < end; ++j) makeControl(l.controls[j], unit);
  }
  return w;
}

void OptionSectionView::makeControl(const opt::Control& c, QWidget* line) {
  Slot slot;
  slot.desc = &c;
  slot.line = line;
  const opt::Control* d = &c;
  switch (c.kind) {
    case opt::Kind::chip: {
      const Chip::Kind kind = c.chip == opt::ChipKind::filter          ? Chip::Kind::filter
                              : c.chip == opt::ChipKind::choice        ? Chip::Kind::choice
                              : c.hasSelected && c.selected.isAlways() ? Chip::Kind::display
                                                                       : Chip::Kind::indicator;
      slot.chip = new Chip(kind, line);
      slot.widget = slot.chip;
      if (kind == Chip::Kind::display || kind == Chip::Kind::indicator) {
        connect(slot.chip, &QAbstractButton::clicked, this, [this, d] { report(*d, {}); });
      } else {
        connect(slot.chip, &Chip::activated, this, [this, d](bool on) { report(*d, {on, 0, {}}); });
      }
      break;
    }
    case opt::Kind::slider: {
      auto* sl = new StopSlider(c.range.min, c.range.max, c.range.divisions);
      // A narrow line shortens the slider, never the caption's text.
      sl->setMinimumWidth(kSliderMin);
      sl->setMaximumWidth(c.width > 0 ? c.width : kSliderWidth);
      QWidget* row = new ControlRow(line, std::max(0, sl->maximumWidth() - sl->sizeHint().width()));
      auto* h = static_cast<QHBoxLayout*>(row->layout());
      auto* caption = new WrappedCaption(row);
      h->addWidget(caption);
      h->addWidget(sl, 1);
      slot.widget = row;
      slot.caption = caption;
      slot.slider = sl;
      connect(sl, &StopSlider::valueChanged, this, [this, d](int v) { report(*d, {false, v, {}}); });
      break;
    }
    case opt::Kind::dropdown: {
      QWidget* row = new ControlRow(line, 0);
      auto* h = static_cast<QHBoxLayout*>(row->layout());
      auto* caption = new WrappedCaption(row);
      auto* combo = new CaptionedComboBox(row);
      QFont f = combo->font();
      f.setPixelSize(kCaptionPx);
      combo->setFont(f);
      for (const opt::Item& it : c.items) combo->addItem(QString(), it.value);
      if (c.width > 0) combo->setMinimumWidth(c.width);
      h->addWidget(caption);
      h->addWidget(combo);
      slot.widget = row;
      slot.caption = caption;
      slot.combo = combo;
      // activated: also when the item shown is chosen again.
      connect(combo, &QComboBox::activated, this, [this, d, combo](int index) {
        const QVariant v = combo->itemData(index);
        if (v.isValid()) report(*d, {false, v.toInt(), {}});
      });
      break;
    }
    case opt::Kind::checkbox: {
      auto* box = new WrapCheckBox(line);
      QFont f = box->font();
      f.setPixelSize(kCaptionPx);
      box->setFont(f);
      slot.widget = slot.box = box;
      connect(box, &QCheckBox::clicked, this, [this, d](bool on) { report(*d, {on, 0, {}}); });
      break;
    }
    case opt::Kind::field: {
      auto* field = new LabelledField(line);
      QFont f = field->font();
      f.setPixelSize(kCaptionPx);
      field->setFont(f);
      field->setFixedWidth(c.width > 0 ? c.width : 100);
      field->setInputMethodHints(c.decimal ? Qt::ImhFormattedNumbersOnly : Qt::ImhDigitsOnly);
      TextController* controller = c.controller.empty() ? nullptr : page_.model.controller(c.controller);
      if (controller) {
        bindLineEdit(field, controller);
      } else {
        // No controller: the field shows the number in use when it is made.
        const double v = c.var.read(page_.state);
        if (v != 0) field->setText(qs(formatNum(v, NumForm::plain, c.var.i != nullptr)));
      }
      // Characters the field does not take are dropped, never the whole edit.
      connect(field, &QLineEdit::textEdited, this, [this, d, field](const QString& typed) {
        const std::string kept = opt::filterFieldText(*d, typed.toStdString());
        if (qs(kept) != typed) {
          const int cursor = std::min(field->cursorPosition(), static_cast<int>(kept.size()));
          field->setText(qs(kept));
          field->setCursorPosition(cursor);
          emit field->textEdited(field->text());  // the controller follows the kept text
          return;
        }
        report(*d, {false, 0, kept});
      });
      slot.widget = slot.field = field;
      break;
    }
    case opt::Kind::text: {
      auto* label = new WrapLabel(c.pixelSize, true, line);
      slot.widget = slot.caption = label;
      break;
    }
  }
  line->layout()->addWidget(slot.widget);
  caption(slot);
  slots_.push_back(slot);
}

void OptionSectionView::report(const opt::Control& c, const opt::Report& r) {
  if (opt::applyTap(c, page_.state, r)) page_.refresher.requestRefresh();
}

void OptionSectionView::push(Slot& slot, const opt::ControlView& v, const QColor& accent) {
  const opt::Control& c = *slot.desc;
  setShown(slot.widget, v.visible);
  if (!v.visible) return;
  const QColor own = c.hasColour ? swatchColor(c.colour) : QColor();
  switch (v.kind) {
    case opt::Kind::chip: {
      const bool relabelled = slot.chip->setLabel(qs(v.label));
      // No tap changes an indicator: it is told as a text with its state,
      // named again when that, its text or the language changed.
      const bool rename = slot.chip->kind() == Chip::Kind::indicator &&
                          (relabelled || slot.chip->isSelected() != v.selected || !slot.named);
      slot.named = true;
      if (slot.chip->toolTip() != qs(v.tooltip)) slot.chip->setToolTip(qs(v.tooltip));
      if (slot.chip->isEnabled() != v.disabled.empty()) slot.chip->setEnabled(v.disabled.empty());
      slot.chip->setSelected(v.selected);
      if (rename)
        setAccessibleNameIfChanged(slot.chip,
                                   page_.T(v.selected ? QM_KEY("%1 (in effect)") : QM_KEY("%1 (not in effect)"))
                                       .arg(afterCaption(slot.chip->caption(), slot.chip->text())));
      slot.chip->setAccent(c.hasColour ? own : accent);
      if (c.hasBase) slot.chip->setBase(swatchColor(c.base));
      break;
    }
    case opt::Kind::slider: {
      setTextIfChanged(slot.caption, qs(v.label));
      StopSlider* sl = slot.slider;
      sl->setName(slot.caption->text());
      sl->setRange(v.range.min, v.range.max, v.range.divisions);
      if (!sl->slider()->isSliderDown()) sl->setValue(v.value);
      const QString tip = qs(v.valueText);
      if (sl->slider()->toolTip() != tip) sl->slider()->setToolTip(tip);
      sl->setValueText(tip);
      const QColor active = page_.themes.current().primary;
      const QVariant old = sl->property("qmAccent");
      if (!old.isValid() || old.value<QColor>() != active) {
        sl->setProperty("qmAccent", active);
        sl->setAccent(active, page_.themes.current().secondary);
      }
      break;
    }
    case opt::Kind::dropdown: {
      const bool rename = setTextIfChanged(slot.caption, qs(v.label)) || !slot.named;
      slot.named = true;
      auto* combo = static_cast<CaptionedComboBox*>(slot.combo);
      // Named as shown, after whose it is where two drop-downs show the same
      // caption (a text of the language alone), when the caption changes.
      if (rename)
        combo->setCaption(c.caption.empty()
                              ? slot.caption->text()
                              : afterCaption(qs(textOf(c.caption, page_.state, tr_)), slot.caption->text()));
      const QSignalBlocker block(combo);
      for (int i = 0; i < combo->count(); ++i) {
        const QString t = qs(textOf(c.items[static_cast<std::size_t>(i)].text, page_.state, tr_));
        if (combo->itemText(i) != t) combo->setItemText(i, t);
      }
      // A value no item carries shows as it is, and is never written back.
      const int index = combo->findData(static_cast<int>(v.value));
      if (index < 0) combo->setPlaceholderText(qs(formatNum(v.value, NumForm::plain, true)));
      if (index != combo->currentIndex()) combo->setCurrentIndex(index);
      break;
    }
    case opt::Kind::checkbox:
      if (slot.box->text() != qs(v.label)) slot.box->setText(qs(v.label));
      if (slot.box->isChecked() != v.selected) {
        const QSignalBlocker block(slot.box);
        slot.box->setChecked(v.selected);
      }
      break;
    case opt::Kind::field:
      if (auto* field = static_cast<LabelledField*>(slot.field); field->label() != qs(v.label)) {
        field->setLabel(qs(v.label));
        setUntoldToolTip(field, qs(v.label));   // it only says the name
        field->setAccessibleName(qs(v.label));  // its label is painted
        // As wide as asked, or as its label where the label is wider.
        const int hint = field->labelWidth();
        slot.field->setFixedWidth(std::max(c.width > 0 ? c.width : 100, hint));
      }
      break;
    case opt::Kind::text: {
      setTextIfChanged(slot.caption, qs(v.label));
      if (c.hasColour) setTextColor(slot.caption, textSwatchColor(c.colour));
      break;
    }
  }
}

void OptionSectionView::refresh(const CalcState& s) {
  if (header_) setTextIfChanged(header_, qs(tr_(sec_.headerKey)));
  std::vector<bool> shown = opt::shownEntries(sec_, s);
  bool again = false;  // kept blocks come back: shown once they are up to date
  if (!built_ || shown != shown_) {
    std::swap(shown, shown_);
    again = swapBlocks(std::move(shown), s);
  }
  opt::evaluate(sec_, s, tr_, views_);
  const QColor accent = page_.themes.current().secondary;
  bool any = false;
  for (std::size_t i = 0; i < slots_.size() && i < views_.size(); ++i) {
    push(slots_[i], views_[i], accent);
    any = any || views_[i].visible;
  }
  // A line with nothing shown takes no room (units before the line that holds them).
  for (auto it = lines_.rbegin(); it != lines_.rend(); ++it) {
    QWidget* l = *it;
    bool on = false;
    for (QObject* o : l->children())
      if (auto* w = qobject_cast<QWidget*>(o)) on = on || !w->isHidden();
    setShown(l, on);
  }
  if (again) body_->show();
  setShown(this, header_ || any);
}

const OptionSectionView::Slot* OptionSectionView::find(const QString& label) const {
  for (std::size_t i = 0; i < slots_.size() && i < views_.size(); ++i)
    if (qs(views_[i].label) == label) return &slots_[i];
  return nullptr;
}

}  // namespace qm
