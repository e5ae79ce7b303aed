#include "app/themestore.h"

#include <QApplication>
#include <QEvent>
#include <QSettings>
#include <QStyle>

namespace qm {

namespace {
constexpr const char* kThemeKey = "selectedThemeId";

QColor rgb(std::uint32_t v) { return QColor::fromRgb(v); }
QString css(const QColor& c) { return c.name(QColor::HexRgb); }
}  // namespace

Theme makeTheme(int index) {
  ThemeColors c = themeColors(index);
  return Theme{rgb(c.primary),    rgb(c.onPrimary),    rgb(c.secondary), rgb(c.onSecondary),
               rgb(c.error),      rgb(c.onError),      rgb(c.background), rgb(c.onBackground),
               rgb(c.surface),    rgb(c.onSurface),    c.fallback,
               rgb(c.primaryText), rgb(c.primaryTextHover)};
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

QString roleStyleSheet(const Theme& t, const QString& role) {
  if (role == "appBar")
    return QString(R"(*[qmRole="appBar"] { background: %1; color: %2; })")
        .arg(css(t.secondary), css(t.onSecondary));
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
  if (role == "primaryButton")
    return QString(R"(QPushButton[qmRole="primaryButton"] { background: %1; color: %2; border: none; border-radius: 6px; padding: 6px 12px; }
QPushButton[qmRole="primaryButton"]:hover { background: %3; })")
        .arg(css(t.primaryText), css(t.onPrimary), css(t.primaryTextHover));
  return {};
}

ThemeStore::ThemeStore(QObject* parent)
    : QObject(parent), theme_(makeTheme(0)) {
  if (qApp) qApp->installEventFilter(this);
  QSettings settings;
  QVariant v = settings.value(kThemeKey);
  bool ok = false;
  int stored = v.toInt(&ok);
  // Only a whole number counts; an absent or unreadable value keeps index 0.
  if (v.isValid() && ok && v.toString() == QString::number(stored)) {
    index_ = stored;
    theme_ = makeTheme(index_);
  }
}

void ThemeStore::setTheme(int index) {
  QSettings().setValue(kThemeKey, index);
  if (index == index_) return;
  index_ = index;
  theme_ = makeTheme(index);
  apply();
  restyle();
  emit themeChanged(index_);
}

void ThemeStore::apply() const {
  if (!qApp) return;
  QApplication::setPalette(themePalette(theme_));
}

bool ThemeStore::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::DynamicPropertyChange &&
      static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == "qmRole" &&
      watched->isWidgetType()) {
    auto* w = static_cast<QWidget*>(watched);
    QString role = w->property("qmRole").toString();
    if (!roleStyleSheet(theme_, role).isEmpty()) style(w, role);
  }
  return QObject::eventFilter(watched, event);
}

void ThemeStore::style(QWidget* widget, const QString& role) {
  if (!widget) return;
  if (widget->property("qmRole").toString() != role) widget->setProperty("qmRole", role);
  widget->setAttribute(Qt::WA_StyledBackground);
  QString sheet = roleStyleSheet(theme_, role);
  if (widget->styleSheet() != sheet) widget->setStyleSheet(sheet);
  for (auto& [w, r] : styled_)
    if (w == widget) {
      r = role;
      return;
    }
  styled_.emplace_back(widget, role);
}

void ThemeStore::restyle() {
  std::erase_if(styled_, [](const auto& e) { return e.first.isNull(); });
  for (auto& [w, role] : styled_) {
    w->setStyleSheet(roleStyleSheet(theme_, role));
    // A new sheet alone leaves the background drawn from the old one's rules.
    w->style()->unpolish(w);
    w->style()->polish(w);
    w->update();
  }
}

}  // namespace qm
