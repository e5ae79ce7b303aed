#pragma once
// Small holders the page state owns for its views: text controllers of the
// text fields, keys of widgets to scroll to, the page's scroll position and
// the capture of the damage card.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QScrollArea>
#include <QString>

#include <deque>
#include <string_view>
#include <vector>

#include "widgets/textcontroller.h"

class QWidget;

namespace qm {

// A handle to a widget that another part of the page scrolls to or captures.
struct GlobalKey {
  QPointer<QWidget> widget;
};

// The vertical scroll position of the page body. The page frame attaches its
// scroll area; without one the calls do nothing.
class ScrollController {
 public:
  void attach(QScrollArea* area) { area_ = area; }
  QScrollArea* area() const { return area_; }
  int offset() const;
  // Animates to the offset (clamped into the scroll range) with an ease-in-out curve.
  void animateTo(int offset, int ms = 400);
  // Scrolls until the widget's top edge is at the top of the view, or as near
  // as the range allows.
  void ensureVisible(QWidget* widget, int ms = 400);

 private:
  QPointer<QScrollArea> area_;
};

// Renders the widget held by its key into PNG bytes.
class CaptureController {
 public:
  GlobalKey key;
  // Empty when no widget is attached.
  QByteArray capturePng(qreal pixelRatio = 1.0) const;
};

// The text controllers of every state variable marked textField in
// variables.def, each starting with its variable's start value as text.
class TextFieldSet {
 public:
  TextFieldSet();
  TextFieldSet(const TextFieldSet&) = delete;
  TextFieldSet& operator=(const TextFieldSet&) = delete;
  // The controller of a variable name, or nullptr.
  TextController* find(std::string_view name);
  // The controller of a variable name that is known to have one.
  TextController& at(std::string_view name);

 private:
  std::vector<std::string_view> names_;
  std::deque<TextController> controllers_;
};

}  // namespace qm
