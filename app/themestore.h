#pragma once
// The theme collection: one theme per character (index 0..28) and a plain
// fallback theme. The current index is the selected character; it is kept
// under "selectedThemeId" and applied to the whole app at once.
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
};

Theme makeTheme(int index);
QPalette themePalette(const Theme& t);
// The app's style sheet: looks that do not depend on the theme. Widgets pick
// one with the dynamic property "qmRole": card, drawer, drawerTile,
// errorText, noticeBox.
QString baseStyleSheet();
// The style sheet of one widget with a theme-dependent look: appBar,
// sectionTitle, divider, noticeBar, primaryButton; empty for another role.
// Kept per widget, so a theme change restyles a few widgets only, not the
// whole page.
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
  // Puts the current theme's palette and the style sheet on the application.
  void apply() const;
  // Gives a widget a role's look (see roleStyleSheet) that follows the theme.
  // Setting the property "qmRole" on a widget does the same.
  void style(QWidget* widget, const QString& role);
  // The store in use (the last one made that still lives), or nullptr.
  static ThemeStore* instance();
  ~ThemeStore() override;

 signals:
  void themeChanged(int index);

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void restyle();
  int index_ = 0;
  Theme theme_;
  std::vector<std::pair<QPointer<QWidget>, QString>> styled_;
  ThemeStore* previous_ = nullptr;
};

// ThemeStore::instance()->style(widget, role), when there is a store.
void themeRole(QWidget* widget, const QString& role);

}  // namespace qm
