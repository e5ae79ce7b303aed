#include "mainpage/frame.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "appcore/materialcolors.h"
#include "appcore/urls.h"
#include "app/pagecontext.h"
#include "app/themestore.h"
#include "calc/damagelines.h"
#include "widgets/bandedscrollbar.h"
#include "widgets/damagepanelcard.h"
#include "widgets/evengridlayout.h"
#include "widgets/fitlabel.h"
#include "widgets/flowlayout.h"
#include "widgets/kiticon.h"
#include "widgets/listlayout.h"
#include "widgets/panelcard.h"
#include "widgets/scrollstops.h"
#include "widgets/snackbarhost.h"
#include "widgets/speeddial.h"
#include "widgets/stopslider.h"
#include "widgets/swipedetector.h"
#include "widgets/tabround.h"
#include "widgets/texts.h"
#include "widgets/translator.h"

namespace qm {

Tier tierOf(int width) {
  if (width < 576) return Tier::xs;
  if (width < 768) return Tier::sm;
  if (width < 992) return Tier::md;
  if (width < 1200) return Tier::lg;
  return Tier::xl;
}

int columnSpan(int column, Tier tier) {
  const bool large = tier == Tier::lg || tier == Tier::xl;
  if (!large) return 12;
  return column == 5 ? 6 : 3;
}

double columnHeight(int pageHeight) {
  const double h = static_cast<double>(pageHeight) - 200;
  return h > 800 ? h : 800.0;
}

namespace {

QColor shade(Hue hue, int s) { return QColor::fromRgb(*materialShade(hue, s)); }

constexpr int kVersionBoxTall = 46;  // the version box with two lines, inside the 56-high bar

// A column of panels that scrolls on its own while it has a fixed height, and
// otherwise reports the height of all its panels.
class ColumnScroll : public ScrollPane {
 public:
  explicit ColumnScroll(const QColor& background, QWidget* parent = nullptr) : ScrollPane(parent) {
    setFrameShape(QFrame::NoFrame);
    // Its panels' controls take the keys; see settleStop.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setVerticalScrollBar(new BandedScrollBar(Qt::Vertical));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette p = palette();
    p.setColor(QPalette::Window, background);
    setPalette(p);
    viewport()->setPalette(p);
    viewport()->setAutoFillBackground(true);
    content_ = new QWidget;
    list_ = new QVBoxLayout(content_);
    list_->setContentsMargins(0, 0, 0, 0);
    list_->setSpacing(0);
    setWidget(content_);
    content_->setAutoFillBackground(false);  // the column's tint shows through
    content_->installEventFilter(this);
  }
  QVBoxLayout* list() const { return list_; }
  int naturalHeight(int w) const {
    return content_->hasHeightForWidth() ? content_->heightForWidth(w) : content_->sizeHint().height();
  }
  void setOwnScroll(bool on) {
    const Qt::ScrollBarPolicy policy = on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    if (verticalScrollBarPolicy() == policy) return;
    setVerticalScrollBarPolicy(policy);
    placeEnd();
    if (!on) verticalScrollBar()->setValue(0);
  }
  // The room below the last panel while the column scrolls on its own.
  void setEndRoom(int room) {
    endRoom_ = room;
    placeEnd();
  }
  // Scrolling on its own with nothing in it that takes the keys, the column
  // is a stop for them to scroll it, named `name`.
  bool settleStop(const QString& name) {
    const bool stop = verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
                      verticalScrollBar()->maximum() > verticalScrollBar()->minimum() && !holdsControls(this);
    const Qt::FocusPolicy policy = stop ? Qt::TabFocus : Qt::NoFocus;
    if (focusPolicy() != policy) setFocusPolicy(policy);
    if (stop && accessibleName() != name) setAccessibleName(name);
    return stop;
  }

 protected:
  void focusInEvent(QFocusEvent* e) override {
    ScrollPane::focusInEvent(e);
    showPaneRing(this, true);
  }
  void focusOutEvent(QFocusEvent* e) override {
    ScrollPane::focusOutEvent(e);
    showPaneRing(this, false);
  }
  bool eventFilter(QObject* watched, QEvent* e) override {
    // A scroll area hides its content's size changes from the layouts around
    // it; the grid needs them for the natural height of the column.
    if (content_ && watched == content_ && e->type() == QEvent::LayoutRequest) updateGeometry();
    return ScrollPane::eventFilter(watched, e);
  }

 private:
  void placeEnd() {
    // Scrolling on its own, its last lines can be scrolled out from under the speed dial.
    const int bottom = verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded ? endRoom_ : 0;
    if (list_->contentsMargins().bottom() != bottom) list_->setContentsMargins(0, 0, 0, bottom);
  }
  // Set once the constructor is done; the palette set before that already
  // sends events through the filter.
  QWidget* content_ = nullptr;
  QVBoxLayout* list_ = nullptr;
  int endRoom_ = SpeedDial::kClearance;
};

// The five grid cells: spans by tier, rows of 12 units, heights by the rules.
class GridLayout : public ListLayout {
 public:
  GridLayout(QWidget* parent, std::function<int()> pageWidth, std::function<double()> columnH)
      : ListLayout(parent), pageWidth_(std::move(pageWidth)), columnH_(std::move(columnH)) {}
  Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int w) const override { return place(QRect(0, 0, w, 0), false); }
  QSize sizeHint() const override { return {1000, heightForWidth(1000)}; }
  QSize minimumSize() const override { return {0, 0}; }
  void setGeometry(const QRect& r) override {
    QLayout::setGeometry(r);
    place(r, true);
  }

 private:
  int heightOf(std::size_t column, int width, bool ownScroll) const {
    const double h = columnH_();
    QWidget* w = items_[column]->widget();
    if (column == 0 || (ownScroll && column <= 3)) return static_cast<int>(std::ceil(h));
    if (auto* c = dynamic_cast<ColumnScroll*>(w)) return c->naturalHeight(width);
    return w->hasHeightForWidth() ? w->heightForWidth(width) : w->sizeHint().height();
  }

  int place(const QRect& r, bool apply) const {
    const int W = pageWidth_();
    const Tier tier = tierOf(W);
    const bool ownScroll = columnsScrollOnTheirOwn(W);
    int y = r.y();
    int used = 0;  // units of the current row
    int rowHeight = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
      const int span = columnSpan(static_cast<int>(i) + 1, tier);
      if (used + span > 12) {
        y += rowHeight;
        used = 0;
        rowHeight = 0;
      }
      const int x0 = r.x() + r.width() * used / 12;
      const int x1 = r.x() + r.width() * (used + span) / 12;
      const int h = heightOf(i, x1 - x0, ownScroll);
      if (apply) {
        // The column's scroll mode goes with the height it gets here, in the same pass: a
        // column at its natural height that still scrolls on its own (the page's resize
        // event comes after its layout) toggles its bar and its width without end.
        if (auto* c = dynamic_cast<ColumnScroll*>(items_[i]->widget())) c->setOwnScroll(ownScroll);
        items_[i]->setGeometry(QRect(x0, y, x1 - x0, h));
      }
      rowHeight = std::max(rowHeight, h);
      used += span;
    }
    return y + rowHeight - r.y();
  }

  std::function<int()> pageWidth_;
  std::function<double()> columnH_;
};

// The app bar's shadow (elevation 2) over the top of the body, shown while
// the page's content is scrolled under the bar.
class BarShadow : public QWidget {
 public:
  explicit BarShadow(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedHeight(4);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0.0, QColor(0, 0, 0, 60));
    g.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.fillRect(rect(), g);
  }
};

// Column 5 sets its wrapping row against its right edge: the row is as wide
// as its widest run, and its runs start at the row's left.
class EndAlignedRow : public QWidget {
 public:
  explicit EndAlignedRow(QWidget* row) : row_(row) {
    row_->setParent(this);
    row_->installEventFilter(this);
  }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int w) const override { return row_->layout()->heightForWidth(w); }
  QSize sizeHint() const override {
    const QSize s = row_->sizeHint();
    return {s.width(), heightForWidth(s.width())};
  }
  QSize minimumSizeHint() const override { return {0, 0}; }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    place();
  }
  bool eventFilter(QObject* watched, QEvent* e) override {
    // A button shown, hidden or relabelled changes the runs.
    if (watched == row_ && e->type() == QEvent::LayoutRequest) {
      updateGeometry();
      place();
    }
    return QWidget::eventFilter(watched, e);
  }

 private:
  void place() {
    // Laid out across the whole width first; at the width of its widest run
    // the row breaks into the same runs. A group broken into lines may be
    // narrower than the box it was given: its items count, not the box.
    row_->setGeometry(0, 0, width(), height());
    row_->layout()->activate();
    for (QWidget* group : row_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (group->layout()) group->layout()->activate();
    int used = 0;
    for (QWidget* group : row_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (!group->isVisibleTo(row_)) continue;
      for (QWidget* c : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (c->isVisibleTo(row_)) used = std::max(used, c->mapTo(row_, QPoint(c->width(), 0)).x());
    }
    if (used > 0 && used < width()) row_->setGeometry(width() - used, 0, used, height());
  }

  QWidget* row_;
};

constexpr std::string_view kSlotTitles[PageFrame::kSlotCount] = {
    {},
    {},
    QM_KEY("Basic Panel"),
    QM_KEY("Crit Panel"),
    QM_KEY("Damageplus Panel"),
    QM_KEY("Reaction Panel"),
    QM_KEY("EnemyResistance Panel"),
    QM_KEY("EnemyDefence Panel"),
    QM_KEY("Options Panel"),
    QM_KEY("Normal ATK DMG Panel"),
    QM_KEY("Elemental Skill Panel"),
    QM_KEY("Elemental Burst Panel"),
    QM_KEY("Elemental Reactions Panel"),
};

// The column (0-based) of a slot.
int columnOf(PageFrame::Slot s) {
  const int i = static_cast<int>(s);
  if (i <= 1) return i;
  return i <= static_cast<int>(PageFrame::Slot::optionsPanel) ? 2 : 3;
}

// The slots in the order Tab takes them: the page's controls (the
// character, the equipment, the enemy and the options), then the stat and
// damage panels, whose bars only show.
using TabSlot = PageFrame::Slot;
constexpr TabSlot kTabOrder[] = {
    TabSlot::characterColumn,
    TabSlot::equipmentColumn,
    TabSlot::enemyResistancePanel,
    TabSlot::enemyDefencePanel,
    TabSlot::optionsPanel,
    TabSlot::basicPanel,
    TabSlot::critPanel,
    TabSlot::damagePlusPanel,
    TabSlot::reactionPanel,
    TabSlot::normalAttackPanel,
    TabSlot::skillPanel,
    TabSlot::burstPanel,
    TabSlot::reactionsDamagePanel,
};
static_assert(std::size(kTabOrder) == PageFrame::kSlotCount);

}  // namespace

struct PageFrame::DamageSlot {
  Slot slot;
  DamagePanelCard* card;
};

PageFrame::PageFrame(PageContext& page, QWidget* parent) : QWidget(parent), page_(page) {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  v->addWidget(makeAppBar());

  body_ = new ScrollPane(this);
  body_->setFrameShape(QFrame::NoFrame);
  // It holds the page's controls: they take the keys, not the pane.
  body_->setFocusPolicy(Qt::NoFocus);
  body_->setWidgetResizable(true);
  body_->setVerticalScrollBar(new BandedScrollBar(Qt::Vertical));
  body_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_ = new QWidget;
  auto* grid = new GridLayout(
      grid_, [this] { return width(); }, [this] { return columnHeight(height()); });
  Q_UNUSED(grid);

  // Column 1 and the equipment column are single widgets; columns 2 to 4 list panels.
  auto* first = new QWidget;
  first->setAutoFillBackground(true);
  auto* firstLayout = new QVBoxLayout(first);
  firstLayout->setContentsMargins(0, 0, 0, 0);
  columns_[0] = first;
  columnLists_[0] = firstLayout;
  const QColor backgrounds[3] = {shade(Hue::LightGreen, 50), shade(Hue::Yellow, 50), shade(Hue::Red, 50)};
  for (int i = 1; i <= 3; ++i) {
    auto* c = new ColumnScroll(backgrounds[i - 1]);
    columns_[static_cast<std::size_t>(i)] = c;
    columnLists_[static_cast<std::size_t>(i)] = c->list();
  }
  columns_[4] = makeFunctions();
  for (QWidget* c : columns_) grid_->layout()->addWidget(c);
  page_.model.dmgPanelKey.widget = columns_[3];

  for (int i = 0; i < kSlotCount; ++i) {
    const auto slot = static_cast<Slot>(i);
    QWidget* w;
    if (kSlotTitles[i].empty()) {
      w = new QWidget;  // the character and equipment columns, until they are put in
    } else {
      auto* card = new PanelCard(page.translator, kSlotTitles[i]);
      placeholders_.push_back(card);
      w = card;
    }
    placeSlot(slot, w);
  }
  for (int i = 1; i <= 3; ++i) columnLists_[static_cast<std::size_t>(i)]->addStretch(1);

  // The swipe detector wraps the grid: right, then left, turns on the unreleased content.
  auto* detector =
      new CustomGestureDetector(grid_, {SwipeDirection::Right, SwipeDirection::Left}, [this](bool completed) {
        if (actions_.unreleasedSwipe) actions_.unreleasedSwipe(completed);
      });
  detector->installEventFilter(this);
  body_->setWidget(detector);
  v->addWidget(body_, 1);
  page_.model.pageScrollController.attach(body_);
  shadow_ = new BarShadow(this);
  shadow_->hide();
  connect(body_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    if (shadow_->isHidden() == (value > 0)) shadow_->setVisible(value > 0);
    shadow_->raise();
  });

  snack_ = new SnackBarHost(this);
  makeSpeedDial();
  page_.refresher.addPanel(this, this);
  // A widget shown in a column lays out the whole column there and then; the
  // panels show and hide many in one refresh, so the columns and the grid lay
  // out once after it, on the layout request the changes posted.
  connect(&page_.refresher, &RefreshScheduler::refreshing, this, [this] {
    takeAnchor();
    holdLayouts(true);
  });
  connect(&page_.refresher, &RefreshScheduler::refreshed, this, [this] {
    holdLayouts(false);
    keepAnchor();
  });
  // Presses anywhere in the grid name the control that a tap's refresh keeps in place.
  qApp->installEventFilter(this);
  applyTheme();
  applyWidth();
}

PageFrame::~PageFrame() = default;

QWidget* PageFrame::makeAppBar() {
  appBar_ = new QWidget(this);
  appBar_->setObjectName("appBar");
  appBar_->setProperty("qmRole", "appBar");
  appBar_->setAttribute(Qt::WA_StyledBackground);
  appBar_->setFixedHeight(56);
  auto* row = new QHBoxLayout(appBar_);
  row->setContentsMargins(8, 0, 8, 0);
  auto* menu = new QToolButton(appBar_);
  menuButton_ = menu;
  menu->setObjectName("drawerButton");
  menu->setAutoRaise(true);
  menu->setIconSize(QSize(24, 24));
  menu->setFixedSize(40, 40);
  connect(menu, &QToolButton::clicked, this, [this] { page_.openDrawer(); });
  // It shows an icon alone: screen readers need its words.
  followLanguage(menu, [this, menu] { menu->setAccessibleName(page_.T("Open the menu")); });
  row->addWidget(menu);
  row->addStretch(1);
  title_ = makeText(20, false, appBar_);
  title_->setMinimumWidth(1);  // fitTitle scales it down; it never widens the window
  row->addWidget(title_);
  row->addSpacing(10);
  auto* box = new QWidget(appBar_);
  box->setFixedSize(120, 30);
  box->setAttribute(Qt::WA_StyledBackground);
  box->setStyleSheet("background: white; border-radius: 10px;");
  auto* boxLayout = new QHBoxLayout(box);
  boxLayout->setContentsMargins(4, 0, 4, 0);
  auto* version = new FitLabel(15, kMinTextPx, false, box);  // a long character name scales down, then wraps
  version->setAlignment(Qt::AlignCenter);
  version->setFixedWidth(112);
  version->resize(112, 30);  // laid out at once, so the first refresh fits the text
  version->setTwoLines(kVersionBoxTall);
  version_ = version;
  boxLayout->addWidget(version_);
  row->addWidget(box);
  row->addStretch(1);
  row->addSpacing(40);
  return appBar_;
}

QWidget* PageFrame::makeFunctions() {
  auto* col = new QWidget;
  auto* v = new QVBoxLayout(col);
  // The last column ends the page: its buttons can be scrolled clear of the speed dial.
  v->setContentsMargins(10, 10, 10, 10 + SpeedDial::kClearance);
  v->setSpacing(10);
  // Two groups that wrap as wholes: the six buttons, then the two scales. A
  // group wider than the column breaks into even lines of equal cells.
  auto* flowBox = new QWidget;
  auto* flow = new FlowLayout(flowBox, 10, 10);
  auto* buttonBox = new QWidget(flowBox);
  buttonBox->setObjectName("buildButtons");
  auto* buttonGrid = new EvenGridLayout(buttonBox, 10, 10);
  auto* scaleBox = new QWidget(flowBox);
  scaleBox->setObjectName("barScales");
  auto* scaleGrid = new EvenGridLayout(scaleBox, 10, 10);
  flow->addWidget(buttonBox);
  flow->addWidget(scaleBox);
  struct Button {
    const char* key;
    const char* icon;
    std::function<void()> FrameActions::*action;
  };
  static const Button kButtons[] = {
      {QM_KEY("Import Data"), "upload", &FrameActions::importData},
      {QM_KEY("Export Data"), "download", &FrameActions::exportData},
      {QM_KEY("Share Build"), "share", &FrameActions::shareBuild},
      {QM_KEY("Import from uid"), "list", &FrameActions::importFromUid},
      {QM_KEY("Paste Build"), "paste", &FrameActions::pasteBuild},
      {QM_KEY("Save Build"), "save", &FrameActions::saveBuild},
  };
  for (const Button& b : kButtons) {
    auto* button = new QPushButton(buttonBox);
    button->setProperty("qmRole", "primaryButton");
    button->setIcon(kitIcon(b.icon, Qt::white, 24));
    button->setIconSize(QSize(24, 24));
    button->setCursor(Qt::PointingHandCursor);
    const auto action = b.action;
    connect(button, &QPushButton::clicked, this, [this, action] { runAction(action); });
    buttonGrid->addWidget(button);
    buttons_.emplace_back(button, b.key);
    actionControls_.push_back({action, button, -1});
  }
  auto slider = [this, scaleBox, scaleGrid](const char* key, QLabel*& label, StopSlider*& s, int PageModel::*field) {
    auto* box = new QWidget(scaleBox);
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    label = makeText(15, false, box);
    label->setProperty("qmKey", key);
    h->addWidget(label, 1);  // the wider cell's room goes to the label: stacked sliders line up
    s = new StopSlider(1, 10, 9, box);
    s->setFixedWidth(300);
    s->setAccent(shade(Hue::Grey, 500), shade(Hue::Grey, 200));
    followLanguage(s, [this, s, key] { s->setName(page_.T(key)); });
    h->addWidget(s);
    connect(s, &StopSlider::valueChanged, this, [this, field](int value) {
      page_.model.*field = value;
      page_.refresher.requestRefresh();
    });
    scaleGrid->addWidget(box);
  };
  slider(QM_KEY("Stat scale"), statLabel_, statSlider_, &PageModel::statScale);
  slider(QM_KEY("Dmg scale"), dmgLabel_, dmgSlider_, &PageModel::dmgScale);
  v->addWidget(new EndAlignedRow(flowBox));

  auto* creditRow = new QWidget(col);
  auto* h = new QHBoxLayout(creditRow);
  h->setContentsMargins(0, 0, 0, 0);
  credit_ = makeText(13, true, creditRow);
  h->addStretch(1);
  h->addWidget(credit_);
  h->addStretch(1);
  v->addWidget(creditRow);
  page_.model.moreFunctionsKey.widget = creditRow;
  return col;
}

void PageFrame::makeSpeedDial() {
  dial_ = new SpeedDial(this, page_.translator);
  // An entry that runs one of the frame's actions; hidden while it is not wired.
  auto actionEntry = [this](const char* key, const char* icon, std::function<void()> FrameActions::*action) {
    const int entry = dial_->addEntry(key, icon, [this, action] { runAction(action); });
    actionControls_.push_back({action, nullptr, entry});
  };
  actionEntry(QM_KEY("Character Damage Card"), "badge", &FrameActions::openDamageCard);
  dial_->addEntry(QM_KEY("Reset Buffs"), "restart", [this] { onResetBuffs(); });
  actionEntry(QM_KEY("Panel Analysis"), "insights", &FrameActions::openPanelAnalysis);
  actionEntry(QM_KEY("Paste Build"), "paste", &FrameActions::dialPasteBuild);
  navEntries_[0] = dial_->addEntry(QM_KEY("More functions"), "wand", [this] { onScrollToMoreFunctions(); });
  navEntries_[1] = dial_->addEntry(QM_KEY("DMG Panel"), "pie", [this] { onScrollToDmgPanel(); });
  navEntries_[2] = dial_->addEntry(QM_KEY("Options Panel"), "edit", [this] { onScrollToOptionsPanel(); });
  navEntries_[3] = dial_->addEntry(QM_KEY("Basic Panel"), "barchart", [this] { onScrollToBasicPanel(); });
  navEntries_[4] = dial_->addEntry(QM_KEY("Character Stats"), "account", [this] { onScrollToTop(); });
  actionEntry(QM_KEY("Import from uid"), "list", &FrameActions::importFromUid);
  applyActions();
}

bool PageFrame::isWired(std::function<void()> FrameActions::*action) const {
  if (actions_.*action) return true;
  return action == &FrameActions::importFromUid && static_cast<bool>(page_.openImportDialog);
}

void PageFrame::runAction(std::function<void()> FrameActions::*action) {
  if (const auto& fn = actions_.*action)
    fn();
  else if (action == &FrameActions::importFromUid && page_.openImportDialog)
    page_.openImportDialog();
}

void PageFrame::setActionEnabled(std::function<void()> FrameActions::*action, bool enabled) {
  for (const ActionControl& c : actionControls_) {
    if (c.action != action) continue;
    if (c.button) c.button->setEnabled(enabled);
    if (c.entry >= 0) dial_->setEntryEnabled(c.entry, enabled);
  }
}

void PageFrame::applyActions() {
  // The actions are bound after the frame is made (and may change): no
  // button or entry is shown that would do nothing.
  for (const ActionControl& c : actionControls_) {
    const bool on = isWired(c.action);
    if (c.button && c.button->isHidden() == on) c.button->setVisible(on);
    if (c.entry >= 0) dial_->setEntryVisible(c.entry, on);
  }
}

void PageFrame::placeSlot(Slot slot, QWidget* w) {
  const auto i = static_cast<std::size_t>(slot);
  QVBoxLayout* list = columnLists_[static_cast<std::size_t>(columnOf(slot))];
  QWidget* old = slots_[i];
  if (old) {
    const int at = list->indexOf(old);
    list->insertWidget(at, w);
    list->removeWidget(old);
    placeholders_.erase(std::remove(placeholders_.begin(), placeholders_.end(), old), placeholders_.end());
    damage_.erase(std::remove_if(damage_.begin(), damage_.end(), [old](const DamageSlot& d) { return d.card == old; }),
                  damage_.end());
    old->deleteLater();
  } else {
    // Slots are placed in page order at construction: before the stretch.
    list->addWidget(w);
  }
  slots_[i] = w;
  if (slot == Slot::basicPanel) page_.model.basicPanelKey.widget = w;
  if (slot == Slot::optionsPanel) page_.model.optionsPanelKey.widget = w;
}

void PageFrame::setSlotWidget(Slot slot, QWidget* w) {
  placeSlot(slot, w);
  page_.refresher.requestRefresh();
}

void PageFrame::setDamagePanel(Slot slot, const PanelDesc& desc) {
  auto* card = new DamagePanelCard(desc, page_.translator);
  placeSlot(slot, card);
  damage_.push_back({slot, card});
  page_.refresher.requestRefresh();
}

void PageFrame::refresh(const CalcState& state) {
  if (title_->text() != page_.T("title")) {
    title_->setText(page_.T("title"));
    fitTitle();
  }
  setTextIfChanged(version_,
                   QStringLiteral("ver ") + page_.T(state.character) + QString::fromStdString(state.appversion));
  // A name that needs two lines makes the box taller rather than the text tiny.
  const int boxHeight = version_->wordWrap() ? kVersionBoxTall : 30;
  if (version_->parentWidget()->height() != boxHeight) version_->parentWidget()->setFixedHeight(boxHeight);
  applyTheme();
  for (PanelCard* c : placeholders_) c->retranslate();
  for (auto& [button, key] : buttons_) setTextIfChanged(button, page_.T(key));
  setTextIfChanged(statLabel_, page_.T("Stat scale"));
  setTextIfChanged(dmgLabel_, page_.T("Dmg scale"));
  statSlider_->setValue(page_.model.statScale);
  dmgSlider_->setValue(page_.model.dmgScale);
  QString credit = page_.T("Made by the Quellmark team");
  if (const std::optional<std::string> site = outwardUrl(page_.settings.webSite))
    credit += QStringLiteral(" \u00B7 ") + QString::fromStdString(*site);
  setTextIfChanged(credit_, credit);
  dial_->retranslate();
  applyActions();
  for (const DamageSlot& d : damage_) d.card->update(state, page_.model.dmgScale);
}

void PageFrame::applyTheme() {
  const int index = page_.themes.currentIndex();
  if (index == themeIndex_) return;
  themeIndex_ = index;
  const Theme& t = page_.themes.current();
  setTextColor(version_, t.primaryText);
  setTextColor(title_, t.onSecondary);
  dial_->setColors(t.secondary, t.onSecondary);
  menuButton_->setIcon(kitIcon("menu", t.onSecondary, 24));
  QPalette p = columns_[0]->palette();
  p.setColor(QPalette::Window, t.secondary);
  columns_[0]->setPalette(p);
}

void PageFrame::holdLayouts(bool hold) {
  for (QVBoxLayout* list : columnLists_)
    if (list) list->setEnabled(!hold);
  grid_->layout()->setEnabled(!hold);
}

void PageFrame::applyWidth() {
  const int W = width();
  const bool nav = showsNavigationEntries(W);
  for (int e : navEntries_) dial_->setEntryVisible(e, nav);
  const bool own = columnsScrollOnTheirOwn(W);
  // A column H high may reach below the page's view while the page is at its
  // top: its end leaves room for that part too, so that its last line,
  // scrolled to, stands clear of the dial without the page being scrolled.
  const int below = std::max(0, static_cast<int>(std::ceil(columnHeight(height()))) - (height() - appBar_->height()));
  for (int i = 1; i <= 3; ++i) {
    auto* c = static_cast<ColumnScroll*>(columns_[static_cast<std::size_t>(i)]);
    c->setEndRoom(SpeedDial::kClearance + below);
    c->setOwnScroll(own);
  }
  grid_->layout()->invalidate();
  grid_->updateGeometry();
}

void PageFrame::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  shadow_->setGeometry(0, appBar_->height(), width(), shadow_->height());
  applyWidth();
  fitTitle();
}

void PageFrame::fitTitle() {
  // The title row is scaled down to fit between the menu button and the edge.
  const int room = std::max(0, width() - 2 * 56 - 10 - 120);
  QFont f = title_->font();
  int px = 20;
  f.setPixelSize(px);
  while (px > kMinTextPx && QFontMetrics(f).horizontalAdvance(title_->text()) > room) f.setPixelSize(--px);
  if (title_->font().pixelSize() != px) title_->setFont(f);
}

void PageFrame::onPageTap() {
  dial_->setOpen(false);
  QWidget* focused = QApplication::focusWidget();
  if (focused && isAncestorOf(focused)) focused->clearFocus();
}

bool PageFrame::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseButtonPress) {
    // The first widget a press is sent to is the one under the pointer; a
    // press passed on to the parents is the same event.
    const auto stamp = static_cast<QInputEvent*>(e)->timestamp();
    if ((e != lastPress_ || stamp != lastPressStamp_) && watched->isWidgetType()) {
      lastPress_ = e;
      lastPressStamp_ = stamp;
      auto* w = static_cast<QWidget*>(watched);
      tapped_ = grid_->isAncestorOf(w) ? w : nullptr;
    }
    // A press reaches the detector only when no control under it took it.
    if (watched == body_->widget()) onPageTap();
  }
  return QWidget::eventFilter(watched, e);
}

void PageFrame::takeAnchor() {
  anchor_ = tapped_;
  tapped_ = nullptr;  // only the refresh that follows the tap
  // A control out of view (a press sent by a program) has no place to keep.
  if (anchor_ && anchor_->isVisible() && !anchor_->visibleRegion().isEmpty())
    anchorY_ = anchor_->mapTo(this, QPoint(0, 0)).y();
  else
    anchor_ = nullptr;
}

TabRound PageFrame::tabRound() {
  TabRound round(this);
  round.addLaidOut(appBar_);
  for (const Slot s : kTabOrder) {
    // The damage panels' column, where it scrolls on its own with no bar to
    // scroll in it, comes before its panels. The other columns hold controls.
    if (s == Slot::normalAttackPanel)
      if (auto* pane = static_cast<ColumnScroll*>(columns_[3]); pane->settleStop(page_.T("DMG Panel"))) round.add(pane);
    round.addLaidOut(slots_[static_cast<std::size_t>(s)]);
  }
  round.addLaidOut(columns_[4]);
  // The rest, the speed dial and the notices, in the window's own order.
  round.addChained({appBar_, body_});
  return round;
}

bool PageFrame::focusNextPrevChild(bool next) {
  QWidget* from = QApplication::focusWidget();
  // The focus is on none of the page's parts: the window's own order.
  if (!from || !isAncestorOf(from)) return QWidget::focusNextPrevChild(next);
  const TabRound round = tabRound();
  if (!round.holdsFocus()) return QWidget::focusNextPrevChild(next);
  return round.step(next, [this](QWidget* w) { reveal(w); });
}

void PageFrame::reveal(QWidget* w) { revealInPanes(w, this, dial_->isVisible() ? dial_->button() : nullptr); }

void PageFrame::keepAnchor() {
  if (!anchor_) return;
  // The columns and the grid lay out now, not on the next turn of the loop,
  // so the place is set right before anything is painted. A size change
  // climbs one layout per pass.
  for (int pass = 0; pass < 16; ++pass) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  QWidget* anchor = anchor_;
  anchor_ = nullptr;
  if (!anchor->isVisible()) return;  // the control itself went away
  if (const int moved = anchor->mapTo(this, QPoint(0, 0)).y() - anchorY_; moved != 0) scrollPanes(anchor, moved, this);
}

void PageFrame::mousePressEvent(QMouseEvent* e) {
  onPageTap();
  QWidget::mousePressEvent(e);
}

void PageFrame::onResetBuffs() {
  resetBuffs(page_.state);
  page_.refresher.requestRefresh();
}

void PageFrame::onScrollToTop() { page_.model.pageScrollController.animateTo(0, 400); }
void PageFrame::onScrollToBasicPanel() {
  page_.model.pageScrollController.ensureVisible(page_.model.basicPanelKey.widget, 400);
}
void PageFrame::onScrollToOptionsPanel() {
  page_.model.pageScrollController.ensureVisible(page_.model.optionsPanelKey.widget, 400);
}
void PageFrame::onScrollToDmgPanel() {
  page_.model.pageScrollController.ensureVisible(page_.model.dmgPanelKey.widget, 400);
}
void PageFrame::onScrollToMoreFunctions() {
  page_.model.pageScrollController.ensureVisible(page_.model.moreFunctionsKey.widget, 400);
}

}  // namespace qm
