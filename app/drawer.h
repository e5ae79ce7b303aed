#pragma once
// The main page's drawer: notices, the web site with the update notice, the
// companion pages, the character list, the languages and the settings.
#include <functional>
#include <string>
#include <vector>

#include <QFrame>
#include <QPushButton>

#include "app/panel.h"

class QLabel;
class QVBoxLayout;

namespace qm {

class DrawerHost;

// One entry: icon, title and an optional subtitle.
class DrawerTile : public QPushButton {
  Q_OBJECT
 public:
  explicit DrawerTile(QWidget* parent = nullptr);
  void setIcon(const QPixmap& icon);
  void setTitle(const QString& text);
  void setSubtitle(const QString& text, bool red);
  // A check mark at the end of the row (the language in use); `inUse` is
  // what a screen reader says of the marked row, after its subtitle.
  void setMarked(bool on, const QString& inUse);
  bool isMarked() const;
  QString title() const;
  QString subtitle() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;

 private:
  // Tells the subtitle and the mark to assistive technology.
  void describe();

  bool red_ = false;
  QString inUse_;
  // The focus came from the keyboard: only then does the row show it. A row
  // tapped with the mouse keeps the focus, and gets it back when a dialog it
  // opened closes, but is not marked for it.
  bool keyboardFocus_ = false;
  QLabel* icon_;
  QLabel* title_;
  QLabel* subtitle_;
  QLabel* mark_ = nullptr;
};

class Drawer : public QFrame, public qm::Panel {
  Q_OBJECT
 public:
  explicit Drawer(DrawerHost& host, QWidget* parent = nullptr);
  void refresh(const CalcState& state) override;

  // Entries by their place in the list, for tests and the page.
  DrawerTile* notificationsTop() const { return notificationsTop_; }
  DrawerTile* officialWebsite() const { return officialWebsite_; }
  DrawerTile* recommendedVideo() const { return recommendedVideo_; }
  DrawerTile* buildBrowser() const { return buildBrowser_; }
  DrawerTile* toolbox() const { return toolbox_; }
  DrawerTile* appIcon() const { return appIcon_; }
  DrawerTile* setupWidget() const { return setupWidget_; }
  DrawerTile* notificationsBottom() const { return notificationsBottom_; }
  DrawerTile* english() const { return english_; }
  DrawerTile* chinese() const { return chinese_; }
  DrawerTile* japanese() const { return japanese_; }
  // One tile per roster entry, in roster order.
  const std::vector<DrawerTile*>& characterTiles() const { return characterTiles_; }
  // The entries shown, top to bottom, as "title|subtitle" (for tests).
  QStringList visibleEntries() const;
  // The focus to the first entry shown, scrolled into view.
  void focusFirstEntry(Qt::FocusReason reason);

 protected:
  // Tab and Shift+Tab go round the entries shown, never out to the page.
  bool focusNextPrevChild(bool next) override;

 private:
  DrawerTile* addTile(QVBoxLayout* col, const char* icon, std::function<void()> action);
  QLabel* addSection(QVBoxLayout* col);
  void addDivider(QVBoxLayout* col);

  DrawerHost& host_;
  QWidget* header_;
  std::string headerCharacter_;
  QPixmap headerIcon_;
  DrawerTile* notificationsTop_;
  DrawerTile* officialWebsite_;
  DrawerTile* recommendedVideo_;
  DrawerTile* buildBrowser_;
  DrawerTile* toolbox_;
  QLabel* characterSection_;
  std::vector<DrawerTile*> characterTiles_;
  QLabel* languagesSection_;
  DrawerTile* english_;
  DrawerTile* chinese_;
  DrawerTile* japanese_;
  QLabel* settingsSection_;
  DrawerTile* appIcon_;
  DrawerTile* setupWidget_;
  DrawerTile* notificationsBottom_;
  // The entries that take the focus by Tab, top to bottom.
  QList<QWidget*> tabStops() const;
  // Gives `w` the focus and scrolls it into view.
  void focusEntry(QWidget* w, Qt::FocusReason reason);

  QWidget* content_;

  friend class DrawerHeader;
};

}  // namespace qm
