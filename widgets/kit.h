#pragma once
// The small widgets every panel of the page is made of. One implementation
// each; panels create them once and update them in place on every refresh.
//
//   Texts        setTextIfChanged, labelString, swatchColor, makeText, FitLabel
//   PanelCard    white card (80 % opacity, radius 10, margin and padding 10), title 20 px, body
//   ExpansionTile  header widgets + body shown while open; a tap on the header toggles
//   Chip         filter (bool), choice (one number of a group) or display-only chip
//   StopSlider   integer QSlider over stop indexes; an off-stop value shows as it is
//   DigitField   whole-number field (digits only, max length), bound to a TextController
//   DecimalField decimal field (^\d+\.?\d{0,2}), bound to a TextController
//   HScroll      a horizontally scrolling box as tall as its content
//   ListLayout   a layout owning its items in a list (base of the two below)
//   FlowLayout   wrapping row layout
//   CaptionRowsLayout  caption + slider rows, side by side or stacked by width
//   SnackBarHost notices at the foot of the window with the "×" action
//   SpeedDial    floating button that opens a column of labelled entries upwards
//   kitIcon      the app's small vector icons by name
#include <functional>
#include <string_view>
#include <vector>

#include <QAbstractButton>
#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>

#include "calc/damagelines.h"
#include "calc/statpanels.h"


class QSlider;
class QVBoxLayout;
class QHBoxLayout;

namespace qm {

class TextController;

// ---- Texts and colours ---------------------------------------------------------------

// Sets the text only when it differs (no relayout, no repaint otherwise).
void setTextIfChanged(QLabel* label, const QString& text);
void setTextIfChanged(QAbstractButton* button, const QString& text);
// The pieces of a label joined, keys translated.
QString labelString(const Label& label);
// A named Material colour; black for a name the colour table does not know.
QColor swatchColor(const Swatch& s);
// The colour for text: itself where it reads on ground (4.5:1), else a deeper
// shade of its hue. Bars and chips keep the light swatch.
QColor readableColor(const QColor& c, const QColor& ground);
// A swatch as the colour of text on a card (checked on the darkest column tint).
QColor textSwatchColor(const Swatch& s);
// A label with the page's text look: pixel size, colour, selectable or not
// (a selectable one takes the flag when the pointer first enters it).
QLabel* makeText(int pixelSize, bool selectable = true, QWidget* parent = nullptr);
// Sets a label's text colour (style sheet) only when it changes.
void setTextColor(QLabel* label, const QColor& c);

// No text of the page is drawn smaller than this; a label that would need
// less wraps or is cut short with "…" and a tool tip.
inline constexpr int kMinTextPx = 11;

// A one-line label whose text scales down to fit its width, down to
// `minPixelSize` (never below kMinTextPx), then is cut short with "…". It
// asks for the width of its text at full size, but a narrow column squeezes
// it instead of growing wider.
class FitLabel : public QLabel {
  Q_OBJECT
 public:
  FitLabel(int pixelSize, int minPixelSize, bool selectable = true, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  int fullPixelSize() const { return full_; }
  int minPixelSize() const { return min_; }
  // Picks the size for the current text and width; setTextIfChanged calls it.
  void refit();
  // Cut short with "…" (the whole text in the tool tip): even the smallest
  // size does not fit.
  bool isElided() const { return elided_; }
  // Before it is cut short, the text may break into lines as long as they
  // take no more than `maxHeight` (0: one line only); whoever places the
  // label gives it that height while wordWrap() is on.
  void setTwoLines(int maxHeight) {
    twoLinesHeight_ = maxHeight;
    refit();
  }

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  QSize textSize(int pixelSize) const;
  int full_, min_;
  bool elided_ = false;
  int twoLinesHeight_ = 0;
};

// ---- Panel card ---------------------------------------------------------------------------

// The box every panel of columns 2 to 4 sits in: outer margin 10, inner
// spacing 10, white at 80 % opacity, corner radius 10; its first line is its
// translated title (selectable, 20 px), then a 10-high gap, then the body.
class PanelCard : public QWidget {
  Q_OBJECT
 public:
  explicit PanelCard(std::string_view titleKey = {}, QWidget* parent = nullptr);
  QVBoxLayout* body() const { return body_; }
  void addWidget(QWidget* w, int stretch = 0, Qt::Alignment a = {});
  void setTitleKey(std::string_view key);
  // Re-reads the title's translation (call on refresh; cheap when unchanged).
  void retranslate();
  QLabel* titleLabel() const { return title_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  std::string titleKey_;
  QLabel* title_;
  QVBoxLayout* body_;
};

// ---- Expansion tile ------------------------------------------------------------------------

// A collapsible tile without inner padding: a header (one or more widgets, one
// above the other) with an arrow, and a body shown while the tile is open. A
// tap on the header that selects no text toggles it.
class ExpansionTile : public QWidget {
  Q_OBJECT
 public:
  explicit ExpansionTile(bool expanded = false, QWidget* parent = nullptr);
  void addHeaderWidget(QWidget* w);
  void addBodyWidget(QWidget* w);
  QVBoxLayout* headerLayout() const { return header_; }
  QVBoxLayout* bodyLayout() const { return bodyLayout_; }
  bool isExpanded() const { return expanded_; }
  void setExpanded(bool open);
  void toggle() { setExpanded(!expanded_); }

 signals:
  void expandedChanged(bool open);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void watch(QWidget* w);
  QWidget* headerBox_;
  QVBoxLayout* header_;
  QLabel* arrow_;
  QWidget* body_;
  QVBoxLayout* bodyLayout_;
  bool expanded_;
  QPoint pressPos_;
  bool pressed_ = false;
};

// ---- Chips ---------------------------------------------------------------------------------

// A rounded chip. A filter chip shows one bool and reports the new state; a
// choice chip shows whether its number is the chosen one and reports a tap;
// a display chip is drawn selected and changes nothing; an indicator is a
// display chip whose selected state the page sets. Its text is also its
// tooltip. The chip keeps no value: the page sets `selected` on every refresh.
// A text wider than the room wraps onto more lines.
class Chip : public QAbstractButton {
  Q_OBJECT
 public:
  enum class Kind { filter, choice, display, indicator };
  explicit Chip(Kind kind, QWidget* parent = nullptr);
  Kind kind() const { return kind_; }
  void setLabel(const QString& text);  // text and tooltip, when changed
  void setSelected(bool on);           // no signal
  bool isSelected() const { return selected_; }
  // Selected colour (the theme's); unselected chips are grey 300 unless
  // given their own colour.
  void setAccent(const QColor& c);
  void setBase(const QColor& c);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int w) const override;

 signals:
  // filter: the new state; choice: true; display and indicator: never.
  void activated(bool state);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void nextCheckState() override {}

 private:
  Kind kind_;
  bool selected_ = false;
  QColor accent_;
  QColor base_{0xE0E0E0};
};

// ---- Slider with stops ----------------------------------------------------------------------

// A slider from min to max with n divisions (0: every whole number is a stop).
// Stop k has the value min + k x (max - min) / n, truncated toward zero, in
// integer arithmetic. setValue places the thumb at the stop of that value;
// a value off the stops (from a loaded build) keeps its text and a thumb drawn
// where the value lies until the user moves the slider. The value text beside the
// slider shows the value as is.
class StopSlider : public QWidget {
  Q_OBJECT
 public:
  StopSlider(int min, int max, int divisions, QWidget* parent = nullptr);
  int stopCount() const { return n_ + 1; }
  int stopValue(int index) const;
  // The stop index of a value: exact, or nearest (ties to the lower one).
  int nearestStop(double value) const;
  void setValue(double value);  // no signal
  void setValue(int value) { setValue(static_cast<double>(value)); }
  // A range that follows the state; the value is placed again by setValue.
  void setRange(int min, int max, int divisions);
  void setValueText(const QString& text);
  QString valueText() const;
  void setValueLabelVisible(bool on);
  QSlider* slider() const { return slider_; }
  // Where the thumb is drawn, in stops: between two for a value off the stops.
  double thumbPosition() const;
  void setAccent(const QColor& active, const QColor& inactive);

 signals:
  // The user moved the thumb (drag or click): the stop's value.
  void valueChanged(int value);

 private:
  int min_, max_, n_;
  QSlider* slider_;
  QLabel* value_;
};

// ---- Number fields ----------------------------------------------------------------------------

// Digits only, up to maxLength; bound to its controller both ways (a focused
// field keeps the user's text). textEdited reports the user's changes.
class DigitField : public QLineEdit {
  Q_OBJECT
 public:
  explicit DigitField(int maxLength, TextController* controller = nullptr, QWidget* parent = nullptr);
  // The text read as a whole number; 0 when empty or not a number.
  static int readWhole(const QString& text);
};

// Keeps only text matching ^\d+\.?\d{0,2} (or empty).
class DecimalField : public QLineEdit {
  Q_OBJECT
 public:
  explicit DecimalField(TextController* controller = nullptr, QWidget* parent = nullptr);
  // The text read as a decimal number; 0.0 when empty or not a number.
  static double readDecimal(const QString& text);
};

// ---- Horizontal scroller --------------------------------------------------------------------

// A box as wide as its parent and as tall as its content; content wider than
// the box scrolls sideways with a scroll bar under it.
class HScroll : public QScrollArea {
  Q_OBJECT
 public:
  explicit HScroll(QWidget* content, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
};

// ---- Layouts ----------------------------------------------------------------------------------

// A layout that owns its items in a list; subclasses only place them.
class ListLayout : public QLayout {
 public:
  explicit ListLayout(QWidget* parent = nullptr);
  ~ListLayout() override;
  void addItem(QLayoutItem* item) override { items_.push_back(item); }
  int count() const override { return static_cast<int>(items_.size()); }
  QLayoutItem* itemAt(int i) const override;
  QLayoutItem* takeAt(int i) override;

 protected:
  std::vector<QLayoutItem*> items_;
};

// ---- Flow layout ----------------------------------------------------------------------------

// Items left to right, wrapping into runs; items centred vertically in a run.
// An item wider than the whole width gets the width. With shrinking on, a run
// takes items while their minimum widths fit, and the items of a run share
// the room between their minimum and preferred widths; centred runs sit in
// the middle of the width.
class FlowLayout : public ListLayout {
 public:
  explicit FlowLayout(QWidget* parent = nullptr, int hSpacing = 0, int vSpacing = 10);
  void setShrinking(bool on) { shrink_ = on; invalidate(); }
  void setCentredRuns(bool on) { centred_ = on; invalidate(); }
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int w) const override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  void setGeometry(const QRect& r) override;

 private:
  int doLayout(const QRect& r, bool apply) const;
  int hSpace_, vSpace_;
  bool shrink_ = false;
  bool centred_ = false;
};

// Items in cells of one width (the widest item's), as many to a line as fit,
// the lines as even as they can be: six items make one line, or 3 + 3, or
// 2 + 2 + 2, never 5 + 1. The cells line up in columns from line to line.
class EvenGridLayout : public ListLayout {
 public:
  EvenGridLayout(QWidget* parent, int hSpacing, int vSpacing);
  // Items in one line at a width.
  int columnsAt(int width) const;
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int w) const override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  void setGeometry(const QRect& r) override;

 private:
  std::vector<QLayoutItem*> shown() const;
  QSize cell() const;
  int doLayout(const QRect& r, bool apply) const;
  int hSpace_, vSpace_;
};

// ---- Caption rows ------------------------------------------------------------------------

// Rows of a caption and its control (a slider), one under the other and
// centred. Where the widest caption and a control of `controlMin` fit side by
// side, the captions take one column and the controls the next, so that the
// controls line up; in a narrower box each caption stands over its control.
class CaptionRowsLayout : public ListLayout {
 public:
  CaptionRowsLayout(int rowSpacing, int controlMin);
  void addRow(QWidget* caption, QWidget* control);
  // Whether the rows stand side by side at a width.
  bool sideBySide(int width) const;

  Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int w) const override { return place(QRect(0, 0, w, 0), false); }
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  void setGeometry(const QRect& r) override;

 private:
  int captionColumn() const;
  int place(const QRect& r, bool apply) const;  // items: caption, control, caption, control, ...
  int rowSpacing_, controlMin_;
};

// ---- Snack bars -------------------------------------------------------------------------------

// Notices at the foot of a window. A new notice replaces the one shown. The
// "×" action (white) hides the shown notice.
class SnackBarHost : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kOneDay = 86400 * 1000;
  explicit SnackBarHost(QWidget* over);
  // The host of the window that holds `w` (made on first use).
  static SnackBarHost* of(QWidget* w);
  void show(const QString& text, const QColor& background, int durationMs, bool closeAction);
  void hideCurrent();
  bool isShowing() const { return isVisible(); }
  QString text() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void place();
  QLabel* text_;
  QAbstractButton* close_;
  QTimer timer_;
};

// ---- Speed dial --------------------------------------------------------------------------------

// A floating round button at the lower right of its parent; a tap opens a
// column of labelled entries upwards, a tap on an entry runs it and closes.
class SpeedDial : public QWidget {
  Q_OBJECT
 public:
  explicit SpeedDial(QWidget* over);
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
  bool isOpen() const { return open_; }
  void setOpen(bool open);
  void retranslate();
  QAbstractButton* button() const { return button_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  struct Entry {
    std::string key;
    QWidget* row;
    QLabel* label;
    std::function<void()> onTap;
    bool visible = true;
    bool enabled = true;
  };
  void place();
  QWidget* over_;
  QAbstractButton* button_;
  QWidget* menu_;
  QVBoxLayout* menuLayout_;
  std::vector<Entry> entries_;
  bool open_ = false;
};

// ---- Icons --------------------------------------------------------------------------------------

// A vector icon by name: "upload", "download", "share", "list", "paste", "save",
// "badge", "restart", "insights", "wand", "pie", "edit", "barchart", "account",
// "menu", "add", "close". Unknown names draw a dot.
QIcon kitIcon(std::string_view name, const QColor& color, int size = 24);

}  // namespace qm
