/*
 * Pins a round button and a menu column above it to the lower right corner of the widget they
 * float over. Entries are plain records until setOpen first opens the dial; makeRow then gives
 * them widgets, so code that touches a row, label or button tests for null first. An entry's
 * button and its label both lead to trigger, which closes the dial before running the callback.
 * One event filter serves the parent's resizes, the labels' mouse releases and, while the dial is
 * open, the keys of the application.
 */
#include "widgets/speeddial.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "widgets/dialoglayer.h"
#include "widgets/inputorigin.h"
#include "widgets/kiticon.h"
#include "widgets/progressring.h"
#include "widgets/tabround.h"
#include "widgets/texts.h"
#include "widgets/translator.h"

namespace qm {

SpeedDial::SpeedDial(QWidget* over, const Translator& tr) : QWidget(over), over_(over), tr_(tr) {
  setAttribute(Qt::WA_TranslucentBackground);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(12);
  menu_ = new QWidget(this);
  menuLayout_ = new QVBoxLayout(menu_);
  menuLayout_->setContentsMargins(0, 0, 0, 0);
  menuLayout_->setSpacing(10);
  v->addWidget(menu_, 0, Qt::AlignRight);
  auto* b = new QToolButton(this);
  b->setFixedSize(kButtonSize, kButtonSize);
  b->setIconSize(QSize(28, 28));
  b->setCursor(Qt::PointingHandCursor);
  b->setObjectName(QStringLiteral("qmSpeedDialButton"));
  v->addWidget(b, 0, Qt::AlignRight);
  button_ = b;
  connect(b, &QToolButton::clicked, this, [this] { setOpen(!open_); });
  ring_ = new ProgressRing(Qt::black, b);
  // The ring is a child lying over the button; without this it would take the clicks meant for the
  // button while busy.
  ring_->setAttribute(Qt::WA_TransparentForMouseEvents);
  ring_->move((b->width() - ring_->width()) / 2, (b->height() - ring_->height()) / 2);
  ring_->hide();
  menu_->hide();
  // Needs button_ and ring_ in place: it styles both and gives the button its first icon and name.
  setColors(QColor(0xE0E0E0), Qt::black);
  over_->installEventFilter(this);
  place();
}

int SpeedDial::addEntry(std::string_view labelKey, std::string_view icon, std::function<void()> onTap) {
  const int index = static_cast<int>(entries_.size());
  entries_.push_back({std::string(labelKey), std::string(icon), std::move(onTap)});
  // Rows are made all together on the first opening, so the first entry's row tells for the rest.
  if (entries_.front().row) {  // the rows are out already
    makeRow(index);
    orderTabs();
  }
  return index;
}

void SpeedDial::makeRow(int index) {
  Entry& e = entries_[static_cast<std::size_t>(index)];
  auto* row = new QWidget(menu_);
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 4, 0);
  h->setSpacing(12);
  auto* label = makeText(14, false, row);
  label->setStyleSheet(QStringLiteral("QLabel{background:white;border-radius:6px;padding:4px 8px;}"));
  label->setText(tr_.T(std::string_view(e.key)));
  h->addStretch(1);
  h->addWidget(label);
  auto* b = new QToolButton(row);
  b->setFixedSize(40, 40);
  b->setIcon(kitIcon(e.icon, QColor(0x424242), 22));
  b->setIconSize(QSize(22, 22));
  b->setCursor(Qt::PointingHandCursor);
  b->setStyleSheet(
      QStringLiteral("QToolButton{background:white;border-radius:20px;border:1px solid #E0E0E0;}"
                     "QToolButton:focus{border:2px solid palette(highlight);}"));
  b->setAccessibleName(label->text());
  h->addWidget(b);
  menuLayout_->addWidget(row);
  // The index is captured, not a pointer to the entry: a later addEntry may move the vector's
  // elements. Entries are not removed, so the index stays right.
  connect(b, &QToolButton::clicked, this, [this, index] { trigger(index); });
  label->installEventFilter(this);
  // Flags set before the row existed take effect here.
  row->setVisible(e.visible);
  row->setEnabled(e.enabled);
  e.row = row;
  e.label = label;
  e.button = b;
}

void SpeedDial::orderTabs() {
  QWidget* previous = button_;
  for (const Entry& e : entries_)
    if (e.button) {
      // Each call puts one button right after the one before: with entries A and B, first dial
      // button to A, then A to B.
      setTabOrder(previous, e.button);
      previous = e.button;
    }
}

void SpeedDial::setEntryVisible(int index, bool visible) {
  // entryIndex gives -1 for an unknown key; such an index is ignored here.
  if (index < 0 || index >= static_cast<int>(entries_.size())) return;
  Entry& e = entries_[static_cast<std::size_t>(index)];
  if (e.visible == visible) return;
  e.visible = visible;
  if (e.row) e.row->setVisible(visible);
  // A row more or less changes the column's height. Closed, the hidden menu takes no room, so
  // nothing moves.
  if (open_) place();
}

bool SpeedDial::isEntryVisible(int index) const {
  return index >= 0 && index < static_cast<int>(entries_.size()) && entries_[static_cast<std::size_t>(index)].visible;
}

int SpeedDial::entryIndex(std::string_view labelKey) const {
  // With duplicate keys the topmost entry wins.
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].key == labelKey) return static_cast<int>(i);
  return -1;
}

QStringList SpeedDial::visibleLabels() const {
  QStringList out;
  // Goes by the flags, not the widgets, so it answers before the first opening too.
  for (const Entry& e : entries_)
    if (e.visible) out << tr_.T(std::string_view(e.key));
  return out;
}

void SpeedDial::setEntryEnabled(int index, bool enabled) {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return;
  Entry& e = entries_[static_cast<std::size_t>(index)];
  e.enabled = enabled;
  if (e.row) e.row->setEnabled(enabled);
}

bool SpeedDial::isEntryEnabled(int index) const {
  return index >= 0 && index < static_cast<int>(entries_.size()) && entries_[static_cast<std::size_t>(index)].enabled;
}

void SpeedDial::trigger(int index) {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return;
  // A disabled button sends no click, but a direct call of trigger can still name a disabled
  // entry.
  if (!entries_[static_cast<std::size_t>(index)].enabled) return;
  // Closed first, so the callback runs with the focus off the entries and the key filter removed
  // from the application.
  setOpen(false);
  if (const auto& fn = entries_[static_cast<std::size_t>(index)].onTap) fn();
}

void SpeedDial::setColors(const QColor& button, const QColor& onButton) {
  // The focus ring in the colour of the sign on the button.
  button_->setStyleSheet(QStringLiteral("QToolButton{background:%1;border-radius:28px;border:none;}"
                                        "QToolButton:focus{border:3px solid %2;}")
                             .arg(button.name(), onButton.name()));
  // Kept for showButtonIcon, which draws the icon again whenever the open or busy state changes.
  setProperty("qmOnButton", onButton);
  ring_->setColor(onButton);
  showButtonIcon();
}

void SpeedDial::showButtonIcon() {
  const QColor on = property("qmOnButton").value<QColor>();
  // Busy wins over open: the icon stays empty under the ring, though the button can still open and
  // close the menu.
  button_->setIcon(busy_ ? QIcon() : kitIcon(open_ ? "close" : "add", on, 28));
  nameButton();
}

void SpeedDial::nameButton() {
  const QString name = tr_.T(open_ ? "Close menu" : "More actions");
  if (button_->accessibleName() != name) {
    button_->setAccessibleName(name);
    setUntoldToolTip(button_, name);
  }
}

void SpeedDial::setBusy(bool busy) {
  if (busy == busy_) return;
  busy_ = busy;
  ring_->setVisible(busy);
  showButtonIcon();
}

void SpeedDial::setOpen(bool open) {
  if (open == open_) return;
  open_ = open;
  if (open && !entries_.empty() && !entries_.front().row) {
    for (int i = 0; i < static_cast<int>(entries_.size()); ++i) makeRow(i);
    orderTabs();
  }
  // An entry with the focus goes out of sight: the focus goes to the button.
  if (!open && menu_->isAncestorOf(QApplication::focusWidget())) {
    const InputOrigin::OwnMove own;
    button_->setFocus(Qt::OtherFocusReason);
  }
  // Hidden only after the focus has moved: Qt passes the focus of a widget being hidden on to the
  // next in the Tab order.
  menu_->setVisible(open);
  // Open, Escape closes it wherever the focus is on the page.
  if (open)
    qApp->installEventFilter(this);
  else
    qApp->removeEventFilter(this);
  showButtonIcon();
  // Comes after the menu's change, since the size hint counts the menu only while it is shown.
  place();
}

void SpeedDial::retranslate() {
  // Entries without widgets need nothing: makeRow translates the key when it builds the row.
  for (Entry& e : entries_)
    if (e.label) {
      setTextIfChanged(e.label, tr_.T(std::string_view(e.key)));
      setAccessibleNameIfChanged(e.button, e.label->text());
    }
  // Every refresh comes here: only the words, the icon stays (a new icon
  // repaints the button and the page under it).
  nameButton();
}

bool SpeedDial::focusNextPrevChild(bool next) {
  if (!open_) return QWidget::focusNextPrevChild(next);
  // Open, it keeps Tab: round the button and the entries that take a tap.
  TabRound round(this);
  round.addChained();
  return round.step(next);
}

const QKeyEvent* SpeedDial::keyUnder(QObject* receiver, QEvent* e) const {
  // An application filter also sees objects that are not widgets; this test makes the cast below
  // valid.
  if (!open_ || e->type() != QEvent::KeyPress || !receiver->isWidgetType()) return nullptr;
  // A dialog over the page takes its own keys.
  const auto* w = static_cast<QWidget*>(receiver);
  if (!isVisible() || w->window() != window() || DialogLayer::topDialogOver(this)) return nullptr;
  return static_cast<QKeyEvent*>(e);
}

bool SpeedDial::eventFilter(QObject* watched, QEvent* e) {
  if (const QKeyEvent* key = keyUnder(watched, e)) {
    const int k = key->key();
    // Escape closes it wherever the focus is; the drawer's is a shortcut,
    // which comes first.
    if (k == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
      setOpen(false);
      return true;
    }
    // Opened by a tap, the focus is still on the page, or nowhere: Tab and
    // Shift+Tab come to the dial all the same.
    const auto* w = static_cast<QWidget*>(watched);
    // Ctrl+Tab and Alt+Tab pass through. The step goes forward only for Tab without Shift; Backtab
    // goes backward whether or not Shift is reported with it.
    if ((k == Qt::Key_Tab || k == Qt::Key_Backtab) && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
        (w == window() || over_->isAncestorOf(w)))
      return focusNextPrevChild(k == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
  }
  if (watched == over_ && e->type() == QEvent::Resize) place();
  if (e->type() == QEvent::MouseButtonRelease) {
    for (std::size_t i = 0; i < entries_.size(); ++i)
      if (watched == entries_[i].label) trigger(static_cast<int>(i));
  }
  return QWidget::eventFilter(watched, e);
}

// The lower right corner stays fixed, so a taller menu grows upwards. Closed on a 400 x 600
// parent, the 56 x 56 dial stands at x = 400 - 56 - 16 = 328 and y = 600 - 56 - 16 = 528.
void SpeedDial::place() {
  adjustSize();
  const QSize s = sizeHint();
  setGeometry(over_->width() - s.width() - kEdgeGap, over_->height() - s.height() - kEdgeGap, s.width(), s.height());
  // Keeps the dial above siblings added to the parent since the last call.
  raise();
}

}  // namespace qm
