#include "app/themestore.h"

#include <QApplication>
#include <QSettings>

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
               rgb(c.surface),    rgb(c.onSurface),    c.fallback};
}

QPalette themePalette(const Theme& t) {
  QPalette p;
  const QColor grey = rgb(*materialShade(Hue::Grey, 600));
  p.setColor(QPalette::Window, t.background);
  p.setColor(QPalette::WindowText, t.onSurface);
  p.setColor(QPalette::Base, t.surface);
  p.setColor(QPalette::AlternateBase, t.onBackground);  // shade 50 of the swatch
  p.setColor(QPalette::Text, t.onSurface);
  p.setColor(QPalette::Button, t.secondary);
  p.setColor(QPalette::ButtonText, t.onSecondary);
  p.setColor(QPalette::Highlight, t.primary);
  p.setColor(QPalette::HighlightedText, t.onPrimary);
  p.setColor(QPalette::Link, t.primary);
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

QString themeStyleSheet(const Theme& t) {
  QColor divider = t.primary;
  divider.setAlphaF(0.5);
  const QString dividerCss = QString("rgba(%1,%2,%3,0.5)")
                                 .arg(divider.red())
                                 .arg(divider.green())
                                 .arg(divider.blue());
  return QString(R"(
*[qmRole="appBar"] { background: %2; color: %3; }
*[qmRole="card"] { background: rgba(255,255,255,204); border-radius: 10px; }
*[qmRole="drawer"] { background: %6; }
*[qmRole="drawerHeader"] { background: transparent; }
*[qmRole="sectionTitle"] { color: %1; font-weight: 600; }
*[qmRole="divider"] { background: %7; border: none; min-height: 1px; max-height: 1px; }
*[qmRole="errorText"] { color: #F44336; }
*[qmRole="noticeBar"] { background: %1; color: %4; font-weight: 700; }
*[qmRole="noticeBox"] { background: white; border-bottom-left-radius: 10px; border-bottom-right-radius: 10px; }
QPushButton[qmRole="primaryButton"] { background: %1; color: %4; border: none; border-radius: 6px; padding: 6px 12px; }
QPushButton[qmRole="primaryButton"]:hover { background: %5; }
QToolTip { background: %2; color: %3; border: 1px solid %1; }
)")
      .arg(css(t.primary), css(t.secondary), css(t.onSecondary), css(t.onPrimary), css(t.onError),
           css(t.surface), dividerCss);
}

ThemeStore::ThemeStore(QObject* parent) : QObject(parent), theme_(makeTheme(0)) {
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
  emit themeChanged(index_);
}

void ThemeStore::apply() const {
  if (!qApp) return;
  QApplication::setPalette(themePalette(theme_));
  qApp->setStyleSheet(themeStyleSheet(theme_));
}

}  // namespace qm
