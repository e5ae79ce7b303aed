#pragma once
// The theme collection: one theme per character (index 0..28, the colour
// column of characters.def) and a plain fallback theme. The current index
// follows the selected character; it is kept under "selectedThemeId" and
// applied to the whole app at once.
#include <utility>
#include <vector>

#include <QColor>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QWidget>
#include <QString>

#include "app/core/themes.h"

namespace qm {

struct Theme {
  QColor primary, onPrimary, secondary, onSecondary, error, onError;
  QColor background, onBackground, surface, onSurface;
  bool fallback = false;
  // Text in the theme's hue on white, and the fill under white text.
  QColor primaryText, primaryTextHover;
};

Theme makeTheme(int index);
QPalette themePalette(const Theme& t);
// Theme-dependent looks, picked with the dynamic property "qmRole": appBar,
// sectionTitle, divider, noticeBar, primaryButton. Each such widget gets a
// style sheet of its own (empty for another role). There is no application
// style sheet: under one, widgets keep their palette when the theme changes,
// and replacing it re-polishes the whole page. A widget style sheet freezes
// the palette of the widget's children as well, so put roles on small
// widgets; a theme change restyles them.
QString roleStyleSheet(const Theme& t, const QString& role);

class ThemeStore : public QObject {
  Q_OBJECT
 public:
  // Starts at index 0, then reads "selectedThemeId" (any stored integer,
  // also one outside 0..28, which shows the fallback theme).
  explicit ThemeStore(QObject* parent = nullptr);

  int currentIndex() const { return index_; }
  const Theme& current() const { return theme_; }
  // Changes the theme at once and stores the index.
  void setTheme(int index);
  // Puts the current theme's palette on the application.
  void apply() const;
  // Gives a widget a role's look (see roleStyleSheet) that follows the theme.
  // Setting the property "qmRole" on a widget does the same.
  void style(QWidget* widget, const QString& role);

 signals:
  void themeChanged(int index);

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void restyle();
  int index_ = 0;
  Theme theme_;
  std::vector<std::pair<QPointer<QWidget>, QString>> styled_;
};

}  // namespace qm
