#include "widgets/captionedcombobox.h"

#include <utility>

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QKeyEvent>

#include "widgets/texts.h"

namespace qm {

namespace {

// The item shown, or the placeholder where no item is current.
QString shown(const QComboBox* box) { return box->currentIndex() < 0 ? box->placeholderText() : box->currentText(); }

// As Qt's own drop-down to assistive technology (its list as its child, a
// press opens or closes it), named by its caption and the item shown, which
// is told there alone; a tooltip that shows the item whole is no description.
class CaptionedComboAccessible : public QAccessibleWidget {
 public:
  explicit CaptionedComboAccessible(CaptionedComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return box()->toldName();
    if (t == QAccessible::Description) return toldDescription(box(), box()->toldName(), shown(box()));
    return QAccessibleWidget::text(t);
  }
  int childCount() const override { return 1; }
  QAccessibleInterface* child(int index) const override {
    return index == 0 ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* c) const override { return c && c->object() == box()->view() ? 0 : -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  // Qt's bridge gives the focus to what offers to take it (AT-SPI "grab focus").
  QStringList actionNames() const override {
    return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (action != showMenuAction() && action != pressAction()) return QAccessibleWidget::doAction(action);
    if (box()->view()->isVisible())
      box()->hidePopup();
    else
      box()->showPopup();
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  CaptionedComboBox* box() const { return static_cast<CaptionedComboBox*>(widget()); }
};

QAccessibleInterface* captionedCombo(const QString& className, QObject* object) {
  if (className == QLatin1String(CaptionedComboBox::staticMetaObject.className()))
    return new CaptionedComboAccessible(static_cast<CaptionedComboBox*>(object));
  return nullptr;
}

}  // namespace

CaptionedComboBox::CaptionedComboBox(QWidget* parent) : QComboBox(parent) {
  [[maybe_unused]] static const bool announced = (QAccessible::installFactory(captionedCombo), true);
}

void CaptionedComboBox::setCaption(const QString& caption) {
  if (caption == caption_) return;
  const QString before = toldName();
  caption_ = caption;
  tellName(before);
}

void CaptionedComboBox::setTexts(const QString& caption, const QStringList& items) {
  const QString before = toldName();
  caption_ = caption;
  // Qt tells the name when the text of the current item changes: the
  // caption is new by then, and the name is not told again.
  bool told = false;
  for (int i = 0; i < count() && i < items.size(); ++i) {
    if (itemText(i) == items[i]) continue;
    told = told || i == currentIndex();
    setItemText(i, items[i]);
  }
  if (!told) tellName(before);
}

void CaptionedComboBox::setPlaceholderText(const QString& text) {
  if (text == placeholderText()) return;
  const QString before = toldName();
  QComboBox::setPlaceholderText(text);
  tellName(before);
}

QString CaptionedComboBox::toldName() const {
  const QString value = shown(this);
  if (value.isEmpty()) return withoutColon(caption_);
  if (caption_.isEmpty()) return value;
  return afterCaption(caption_.endsWith(u':') || caption_.endsWith(u'\uFF1A') ? caption_ : caption_ + u':', value);
}

void CaptionedComboBox::tellName(const QString& before) {
  if (toldName() == before) return;
  QAccessibleEvent event(this, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&event);
  emit nameTold();
}

// An item picked in the open list (a click, or Enter) is made current before
// the list closes. Qt closes it first: the box took the focus back, told
// with the new item already in its name, and the change was told again
// after. Told while the list still has the focus, the change brings a
// screen reader's copy of the name up to date, and the focus tells it once.
void CaptionedComboBox::showPopup() {
  if (!watching_) {
    // After Qt's own watch of the list, so seen before it.
    view()->installEventFilter(this);
    view()->viewport()->installEventFilter(this);
    watching_ = true;
  }
  picking_ = false;
  QComboBox::showPopup();
}

bool CaptionedComboBox::eventFilter(QObject* watched, QEvent* event) {
  if (watching_ && (watched == view() || watched == view()->viewport())) {
    const auto key = [event] { return static_cast<QKeyEvent*>(event)->key(); };
    picking_ = (watched == view()->viewport() && event->type() == QEvent::MouseButtonRelease) ||
               (watched == view() && event->type() == QEvent::ShortcutOverride &&
                (key() == Qt::Key_Enter || key() == Qt::Key_Return || key() == Qt::Key_Select));
  }
  return QComboBox::eventFilter(watched, event);
}

void CaptionedComboBox::hidePopup() {
  // Qt hides the list on such an event only for a pick.
  if (std::exchange(picking_, false)) {
    const QModelIndex picked = view()->currentIndex();
    if (picked.isValid() && picked.parent() == rootModelIndex() && picked.row() != currentIndex())
      setCurrentIndex(picked.row());
  }
  QComboBox::hidePopup();
}

}  // namespace qm
