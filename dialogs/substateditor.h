#pragma once
// The sub-stat editor of one artifact piece: ten rows, each a tick box, two
// step arrows and a slider, writing the piece's sub stats straight into the
// state. Every change hands a text to the label setter, so the page behind the
// open dialog follows at once. Nothing in it closes it; dismissing it changes
// nothing.
#include <array>

#include "calc/equipment.h"
#include "calc/state.h"
#include "dialogs/pickerdialog.h"
#include "widgets/inwindowdialog.h"

class QCheckBox;
class QStyle;
class QLabel;
class QSlider;
class QToolButton;

namespace qm {

class SubStatEditor : public InWindowDialog {
  Q_OBJECT
 public:
  // piece: 1 Flower, 2 Plume, 3 Sands, 4 Goblet, 5 Circlet.
  SubStatEditor(CalcState& state, int piece, const Translator& tr, LabelSetter setLabel, QWidget* parent = nullptr);

  int piece() const { return piece_; }
  // Shows the state's values and flags again (the dialog's own redraw).
  void refreshRows();

  struct Row {
    QWidget* widget = nullptr;
    QCheckBox* tick = nullptr;
    QToolButton* left = nullptr;
    QToolButton* right = nullptr;
    QLabel* text = nullptr;
    QSlider* slider = nullptr;
  };
  const Row& row(int i) const { return rows_[static_cast<std::size_t>(i)]; }

  // Slider positions per unit of a row's value: tenths, so a percent row
  // reaches every tenth and a whole row every point.
  static constexpr int kSliderScale = 10;

 private:
  void buildRow(int i, QWidget* parent);
  void changed(int i);

  CalcState& state_;
  int piece_;
  const Translator& tr_;
  LabelSetter setLabel_;
  std::array<Row, kSubStatCount> rows_;
  QStyle* tickStyle_ = nullptr;  // the tick boxes' look, a child of the dialog
};

// Opens the editor of piece 1–5 (Flower, Plume, Sands, Goblet, Circlet) over
// the page and returns at once. The piece's tick counter is taken from its
// flags first; the dialog's result on closing (none) goes to the page's label.
SubStatEditor* openSubStatEditor(PageContext& page, int piece);

}  // namespace qm
