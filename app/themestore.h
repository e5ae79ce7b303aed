#pragma once
// The theme collection: one theme per character (its index the colour column
// of characters.def) and a plain fallback theme. The current index
// follows the selected character; it is kept under "selectedThemeId".
// A switch reaches only the widgets that paint with the theme's colours.
#include <optional>
#include <unordered_map>

#include <QColor>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QWidget>
#include <QString>
#include <QTimer>

#include "appcore/themes.h"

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
// The palette roles whose colour differs between themes. Every other role of
// themePalette is the same in all of them and stays with the application
// palette set at start.
void setThemeRoles(QPalette& p, const Theme& t);
// Theme-dependent looks, picked with the dynamic property "qmRole": appBar,
// sectionTitle, divider, noticeBar, primaryButton. Each such widget gets a
// style sheet of its own (empty for another role). There is no application
// style sheet: under one, widgets keep their palette when the theme changes,
// and replacing it re-polishes the whole page. A widget style sheet freezes
// the palette of the widget's children as well, so put roles on small
// widgets; a theme change restyles them.
QString roleStyleSheet(const Theme& t, const QString& role);

// Readers: widgets that paint with the theme's palette roles (setThemeRoles).
// The style-drawn controls (buttons, check boxes, fields, drop-downs,
// sliders, scroll bars, item views, menus, tabs) and dialogs are readers by
// their class, unless they carry kOwnColoursProperty; a widget of another
// class that reads those roles is given to follow().
class ThemeStore : public QObject {
  Q_OBJECT
 public:
  // Starts at index 0, then reads "selectedThemeId" (any stored integer,
  // also one that is no character's, which shows the fallback theme).
  explicit ThemeStore(QObject* parent = nullptr);
  // Writes an index not yet stored.
  ~ThemeStore() override;

  int currentIndex() const { return index_; }
  const Theme& current() const { return theme_; }
  // Changes the theme of the shown readers and role widgets at once (hidden
  // ones take it when shown). The index is stored a little later, once for
  // a run of switches, and at the latest when the store goes or the
  // application quits.
  void setTheme(int index);
  // Puts the current theme's palette on the application: once, at start.
  void apply() const;
  // Gives a widget a role's look (see roleStyleSheet) that follows the theme.
  // Setting the property "qmRole" on a widget does the same.
  void style(QWidget* widget, const QString& role);
  // The widget (and its children) takes the theme's roles now and on every
  // switch.
  void follow(QWidget* widget);
  // Stores an index not yet written.
  void save();
  // How long after a switch the index is written.
  static constexpr int kSaveDelayMs = 800;

 signals:
  void themeChanged(int index);

 private:
  struct Follower {
    QPointer<QWidget> widget;
    QString role;          // a role's style sheet, or none
    bool palette = false;  // takes the theme's palette roles
    int index = -1;        // the theme it shows; -1: none yet
  };
  bool eventFilter(QObject* watched, QEvent* event) override;
  Follower& entry(QWidget* widget);
  Follower* find(QObject* object);
  void bringUpToDate(Follower& f);
  void takeRoles(QWidget* w) const;
  int index_ = 0;
  std::optional<int> storedIndex_;  // what "selectedThemeId" holds
  bool pending_ = false;            // a switch not yet written
  Theme theme_;
  std::unordered_map<QObject*, Follower> followers_;
  QTimer saveTimer_;
};

}  // namespace qm
