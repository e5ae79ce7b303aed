#pragma once
// One section of an option tile drawn from its table (calc/options.h): the
// sub-header, then the blocks shown for the state. The widgets of the blocks
// are made when a set of shown blocks (another character, weapon or set)
// shows for the first time and updated in place on every other refresh; the
// widgets of the last few sets stay, hidden, and come back when their set
// does. Every control reports to opt::applyTap and asks for one refresh.
#include <vector>

#include <QWidget>

#include "app/panel.h"
#include "calc/options.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace qm {

class Chip;
struct PageContext;
class StopSlider;

class OptionSectionView : public QWidget, public Panel {
  Q_OBJECT
 public:
  OptionSectionView(PageContext& page, const opt::Section& section, QWidget* parent = nullptr);
  void refresh(const CalcState& s) override;

  const opt::Section& section() const { return sec_; }
  QLabel* header() const { return header_; }

  // One shown control and the widgets that draw it.
  struct Slot {
    const opt::Control* desc = nullptr;
    QWidget* line = nullptr;    // the wrapping row it sits in
    QWidget* widget = nullptr;  // the whole control (a slider row, a drop-down row …)
    Chip* chip = nullptr;
    StopSlider* slider = nullptr;
    QLabel* caption = nullptr;  // slider and drop-down captions, texts
    QComboBox* combo = nullptr;
    QCheckBox* box = nullptr;
    QLineEdit* field = nullptr;
    // Its names were made in the language in use: they are made again only
    // when what they say changes, not on every refresh.
    bool named = false;
  };
  // The controls of the shown blocks, in page order.
  const std::vector<Slot>& controls() const { return slots_; }
  // The slot whose control shows this text now (its chip text, caption or
  // hint, in the current language); nullptr when none does.
  const Slot* find(const QString& label) const;
  // How many times the blocks' widgets were made (tests, benchmarks).
  int buildCount() const { return builds_; }
  // How many hidden sets keep their widgets.
  static constexpr std::size_t kKeptSets = 6;

 private:
  void rebuild(const CalcState& s);
  // Hides the shown blocks and keeps them; brings back those of shown_ when
  // they are kept (true) or makes them (false).
  bool swapBlocks(std::vector<bool> before, const CalcState& s);
  QWidget* makeLine(const opt::Line& line, QWidget* parent);
  void makeControl(const opt::Control& c, QWidget* line);
  void report(const opt::Control& c, const opt::Report& r);
  // A chip's caption for assistive technology, in the language; the
  // slot's other names are made again at its next push.
  void caption(Slot& slot);
  void push(Slot& slot, const opt::ControlView& v, const QColor& accent);

  PageContext& page_;
  const opt::Section& sec_;
  QLabel* header_ = nullptr;
  QWidget* body_ = nullptr;
  std::vector<bool> shown_;
  std::vector<Slot> slots_;
  std::vector<QWidget*> lines_;
  std::vector<opt::ControlView> views_;
  struct Kept {
    std::vector<bool> shown;
    QWidget* body = nullptr;
    std::vector<Slot> controls;
    std::vector<QWidget*> lines;
  };
  std::vector<Kept> kept_;  // hidden sets, by last use
  Translate tr_;
  int builds_ = 0;
  bool built_ = false;
};

}  // namespace qm
