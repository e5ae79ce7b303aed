#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <QColor>
#include <QStringList>
#include <QWidget>

class QAbstractButton;
class QKeyEvent;
class QLabel;
class QVBoxLayout;

namespace qm {

class Translator;

class ProgressRing;

// A floating round button at the lower right of its parent; a tap opens a
// column of labelled entries upwards, a tap on an entry runs it and closes.
// To the keyboard the entries follow the button in the Tab order while they
// show, and Tab goes round the button and them, from wherever the focus is
// on the page (a tap that opens them leaves it there); Escape closes them
// wherever the focus is on the page, the focus back on the button when it
// was on an entry. The button and the entries are named to assistive technology.
class SpeedDial : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kButtonSize = 56;
  static constexpr int kEdgeGap = 16;  // from the lower right corner of its parent
  // Room to leave below the end of a scrolling list so that its last line can
  // be scrolled clear of the closed dial.
  static constexpr int kClearance = kButtonSize + kEdgeGap + 8;
  SpeedDial(QWidget* over, const Translator& tr);
  // Adds an entry (in order from the top); returns its index.
  int addEntry(std::string_view labelKey, std::string_view icon, std::function<void()> onTap);
  void setEntryVisible(int index, bool visible);
  bool isEntryVisible(int index) const;
  // A disabled entry is shown dimmed and does nothing when tapped.
  void setEntryEnabled(int index, bool enabled);
  bool isEntryEnabled(int index) const;
  // The index of the entry with this label key; -1 when there is none.
  int entryIndex(std::string_view labelKey) const;
  // The translated labels of the entries that are shown, top to bottom.
  QStringList visibleLabels() const;
  void trigger(int index);
  void setColors(const QColor& button, const QColor& onButton);
  // While busy (an entry's work is on its way) the button shows a turning
  // ring in place of its icon.
  void setBusy(bool busy);
  bool isBusy() const { return busy_; }
  bool isOpen() const { return open_; }
  void setOpen(bool open);
  void retranslate();
  QAbstractButton* button() const { return button_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  bool focusNextPrevChild(bool next) override;

 private:
  // An entry's row is made when the dial first opens: most starts never open it.
  struct Entry {
    std::string key;
    std::string icon;
    std::function<void()> onTap;
    bool visible = true;
    bool enabled = true;
    QWidget* row = nullptr;
    QLabel* label = nullptr;
    QAbstractButton* button = nullptr;
  };
  // `e`, sent to `receiver`, is a key pressed in the window while the dial
  // is open and no dialog is over it; else null.
  const QKeyEvent* keyUnder(QObject* receiver, QEvent* e) const;
  void makeRow(int index);
  void place();
  void showButtonIcon();
  // The button's name and tool tip: what a tap does now.
  void nameButton();
  // The entries' buttons right after the dial's button, top to bottom.
  void orderTabs();
  QWidget* over_;
  const Translator& tr_;
  QAbstractButton* button_;
  QWidget* menu_;
  QVBoxLayout* menuLayout_;
  std::vector<Entry> entries_;
  ProgressRing* ring_;
  bool open_ = false;
  bool busy_ = false;
};

}  // namespace qm
