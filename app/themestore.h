#pragma once
// The theme collection: one theme per character (index 0..28) and a plain
// fallback theme. The current index is the selected character; it is kept
// under "selectedThemeId" and applied to the whole app at once.
#include <QColor>
#include <QObject>
#include <QPalette>
#include <QString>

#include "app/core/themes.h"

namespace qm {

struct Theme {
  QColor primary, onPrimary, secondary, onSecondary, error, onError;
  QColor background, onBackground, surface, onSurface;
  bool fallback = false;
};

Theme makeTheme(int index);
QPalette themePalette(const Theme& t);
// Style sheet of the app for a theme. Widgets pick a look with the dynamic
// property "qmRole": appBar, card, primaryButton, sectionTitle, drawer,
// drawerHeader, divider, errorText, noticeBar, noticeBox.
QString themeStyleSheet(const Theme& t);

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
  // Puts the current theme's palette and style sheet on the application.
  void apply() const;

 signals:
  void themeChanged(int index);

 private:
  int index_ = 0;
  Theme theme_;
};

}  // namespace qm
