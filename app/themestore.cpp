#include "app/themestore.h"

#include <vector>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSettings>
#include <QStyle>
#include <QTabBar>
#include <QTextEdit>

#include "widgets/wholefile.h"

namespace qm {

namespace {
constexpr const char* kThemeKey = "selectedThemeId";

QColor rgb(std::uint32_t v) { return QColor::fromRgb(v); }
QString css(const QColor& c) { return c.name(QColor::HexRgb); }
}  // namespace

Theme makeTheme(int index) {
  ThemeColors c = themeColors(index);
  return Theme{rgb(c.primary), rgb(c.onPrimary),   rgb(c.secondary),       rgb(c.onSecondary), rgb(c.error),
               rgb(c.onError), rgb(c.background),  rgb(c.onBackground),    rgb(c.surface),     rgb(c.onSurface),
               c.fallback,     rgb(c.primaryText), rgb(c.primaryTextHover)};
}

QPalette themePalette(const Theme& t) {
  QPalette p;
  const QColor grey = rgb(kMutedText);
  p.setColor(QPalette::Window, t.background);
  p.setColor(QPalette::WindowText, t.onSurface);
  p.setColor(QPalette::Base, t.surface);
  p.setColor(QPalette::AlternateBase, t.onBackground);  // shade 50 of the swatch
  p.setColor(QPalette::Text, t.onSurface);
  p.setColor(QPalette::Button, t.secondary);
  p.setColor(QPalette::ButtonText, t.onSecondary);
  p.setColor(QPalette::Highlight, t.primaryText);
  p.setColor(QPalette::HighlightedText, t.onPrimary);
  p.setColor(QPalette::Link, t.primaryText);
  p.setColor(QPalette::ToolTipBase, t.secondary);
  p.setColor(QPalette::ToolTipText, t.onSecondary);
  p.setColor(QPalette::PlaceholderText, grey);
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
  p.setColor(QPalette::Accent, t.primary);
#endif
  p.setColor(QPalette::Disabled, QPalette::Text, grey);
  p.setColor(QPalette::Disabled, QPalette::WindowText, grey);
  p.setColor(QPalette::Disabled, QPalette::ButtonText, grey);
  return p;
}

void setThemeRoles(QPalette& p, const Theme& t) {
  p.setColor(QPalette::AlternateBase, t.onBackground);
  p.setColor(QPalette::Button, t.secondary);
  p.setColor(QPalette::Highlight, t.primaryText);
  p.setColor(QPalette::Link, t.primaryText);
  p.setColor(QPalette::ToolTipBase, t.secondary);
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
  p.setColor(QPalette::Accent, t.primary);
#endif
}

QString roleStyleSheet(const Theme& t, const QString& role) {
  if (role == "appBar")
    return QString(R"(*[qmRole="appBar"] { background: %1; color: %2; })").arg(css(t.secondary), css(t.onSecondary));
  if (role == "sectionTitle")
    return QString(R"(*[qmRole="sectionTitle"] { color: %1; font-weight: 600; })").arg(css(t.primaryText));
  if (role == "divider")
    return QString(R"(*[qmRole="divider"] { background: rgba(%1,%2,%3,0.5); border: none; })")
        .arg(t.primary.red())
        .arg(t.primary.green())
        .arg(t.primary.blue());
  if (role == "noticeBar")
    return QString(R"(*[qmRole="noticeBar"] { background: %1; color: %2; font-weight: 700; })")
        .arg(css(t.primaryText), css(t.onPrimary));
  // With the focus, a ring at the edge in the page's text colour: the
  // theme's focus colour is the button's own fill, and the button's text
  // colour is the page's ground. The padding gives way to the ring.
  if (role == "primaryButton")
    return QString(
               R"(QPushButton[qmRole="primaryButton"] { background: %1; color: %2; border: none; border-radius: 6px; padding: 6px 12px; }
QPushButton[qmRole="primaryButton"]:hover { background: %3; }
QPushButton[qmRole="primaryButton"]:focus { border: 2px solid %4; padding: 4px 10px; })")
        .arg(css(t.primaryText), css(t.onPrimary), css(t.primaryTextHover), css(t.onSurface));
  return {};
}

ThemeStore::ThemeStore(QObject* parent) : QObject(parent), theme_(makeTheme(0)) {
  if (qApp) {
    qApp->installEventFilter(this);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &ThemeStore::save);
  }
  saveTimer_.setSingleShot(true);
  saveTimer_.setInterval(kSaveDelayMs);
  connect(&saveTimer_, &QTimer::timeout, this, &ThemeStore::save);
  QSettings settings;
  QVariant v = settings.value(kThemeKey);
  bool ok = false;
  int stored = v.toInt(&ok);
  // Only a whole number counts; an absent or unreadable value keeps index 0.
  if (v.isValid() && ok && v.toString() == QString::number(stored)) {
    index_ = stored;
    storedIndex_ = stored;
    theme_ = makeTheme(index_);
  }
}

ThemeStore::~ThemeStore() { save(); }

void ThemeStore::save() {
  saveTimer_.stop();
  if (!pending_) return;
  pending_ = false;
  if (storedIndex_ == index_) return;
  QSettings settings;
  settings.setValue(kThemeKey, index_);
  syncWhole(settings);
  storedIndex_ = index_;
}

void ThemeStore::setTheme(int index) {
  // A write syncs the settings file to disk: one for a run of switches.
  pending_ = true;
  saveTimer_.start();
  if (index == index_) return;
  index_ = index;
  theme_ = makeTheme(index);
  // Bringing one up to date can make and polish others, which become
  // followers then: the shown ones are gathered first.
  std::vector<QPointer<QWidget>> shown;
  for (auto it = followers_.begin(); it != followers_.end();) {
    const Follower& f = it->second;
    if (f.widget.isNull()) {
      it = followers_.erase(it);
      continue;
    }
    // A hidden one is brought up to date when it shows.
    if (f.widget->isVisible()) shown.push_back(f.widget);
    ++it;
  }
  for (const QPointer<QWidget>& w : shown)
    if (Follower* f = w ? find(w.data()) : nullptr) bringUpToDate(*f);
  emit themeChanged(index_);
}

void ThemeStore::apply() const {
  if (!qApp) return;
  QApplication::setPalette(themePalette(theme_));
}

namespace {
// The controls the style draws with the theme's palette roles, and dialogs:
// small windows that take the theme whole.
bool readsThemeRoles(const QWidget* w) {
  return qobject_cast<const QDialog*>(w) || qobject_cast<const QAbstractButton*>(w) ||
         qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
         qobject_cast<const QTextEdit*>(w) || qobject_cast<const QMenu*>(w) || qobject_cast<const QTabBar*>(w) ||
         qobject_cast<const QProgressBar*>(w);
}
}  // namespace

bool ThemeStore::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Polish:
      if (watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        // A role's sheet gives its widget the colours it paints with.
        if (readsThemeRoles(w) && !w->property(kOwnColoursProperty).toBool() && !w->property("qmRole").isValid())
          follow(w);
      }
      break;
    case QEvent::Show:
      if (Follower* f = find(watched); f && f->index != index_) bringUpToDate(*f);
      break;
    case QEvent::StyleChange:
      // A style sheet's polish gives the widget back the palette it had
      // before: the theme's roles go on it again.
      if (Follower* f = find(watched); f && f->palette && f->index == index_) takeRoles(f->widget);
      break;
    case QEvent::DynamicPropertyChange:
      if (static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == "qmRole" && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        QString role = w->property("qmRole").toString();
        if (!roleStyleSheet(theme_, role).isEmpty()) style(w, role);
      }
      break;
    default: break;
  }
  return QObject::eventFilter(watched, event);
}

ThemeStore::Follower* ThemeStore::find(QObject* object) {
  auto it = followers_.find(object);
  if (it == followers_.end()) return nullptr;
  // Another widget made at the address of a deleted one is no follower.
  if (it->second.widget.data() != object) {
    followers_.erase(it);
    return nullptr;
  }
  return &it->second;
}

ThemeStore::Follower& ThemeStore::entry(QWidget* widget) {
  if (Follower* f = find(widget)) return *f;
  Follower& f = followers_[widget];
  f.widget = widget;
  return f;
}

void ThemeStore::follow(QWidget* widget) {
  if (!widget) return;
  Follower& f = entry(widget);
  if (f.palette) return;
  f.palette = true;
  f.index = -1;
  bringUpToDate(f);
}

void ThemeStore::style(QWidget* widget, const QString& role) {
  if (!widget) return;
  if (widget->property("qmRole").toString() != role) widget->setProperty("qmRole", role);
  widget->setAttribute(Qt::WA_StyledBackground);
  Follower& f = entry(widget);
  f.role = role;
  f.palette = false;
  bringUpToDate(f);
}

void ThemeStore::takeRoles(QWidget* w) const {
  QPalette p = w->palette();
  setThemeRoles(p, theme_);
  w->setPalette(p);
}

void ThemeStore::bringUpToDate(Follower& f) {
  QWidget* w = f.widget;
  f.index = index_;
  if (!f.role.isEmpty()) {
    const QString sheet = roleStyleSheet(theme_, f.role);
    const QString old = w->styleSheet();
    if (old != sheet) {
      w->setStyleSheet(sheet);
      if (!old.isEmpty()) {
        // A new sheet alone leaves the background drawn from the old one's rules.
        w->style()->unpolish(w);
        w->style()->polish(w);
        w->update();
      }
    }
  }
  if (f.palette) takeRoles(w);
}

}  // namespace qm
