#pragma once
// Column 1 of the main page: the character's element and name over its splash
// picture, and the level card with the character level, the three talent
// levels and the constellation.
#include <array>
#include <span>

#include <QPixmap>
#include <QWidget>

#include "app/panel.h"
#include "calc/equipment.h"
#include "widgets/captionrowslayout.h"
#include "widgets/stopslider.h"

class QLabel;

namespace qm {

struct PageContext;
class StopSlider;
class Translator;

// A caption ("Lv: 80") beside a slider with stops, writing one whole number.
// Shared by both columns.
struct LevelRow {
  LevelSliderInfo info{};
  const Translator* tr = nullptr;
  QLabel* caption = nullptr;
  StopSlider* slider = nullptr;
  const char* nameKey = nullptr;  // its name where its label is another row's too ("Lv")

  // Makes the caption (at most `captionWidth` wide; it scales down where it
  // must) and the slider (at most `sliderWidth`); moving the slider writes the
  // variable and refreshes.
  static LevelRow make(PageContext& page, const LevelSliderInfo& info, int fontPx, int captionWidth, int sliderWidth);
  // Names the slider in the language: by its name, else its label, after
  // `place` where that alone is not enough to tell it from others ("Flower:"
  // before "Star").
  void name(const QString& place = {});
  // The thumb and the track up to it in `active`, the rest in `inactive`.
  void refresh(const CalcState& s, const QColor& active, const QColor& inactive);
};

// The level rows in a CaptionRowsLayout: side by side where a slider of
// `sliderMin` fits beside the widest caption, each caption over its slider
// in a narrower column.
CaptionRowsLayout* levelRowsLayout(std::span<LevelRow> rows, int rowSpacing, int sliderMin);

class CharacterColumn : public QWidget, public qm::Panel {
  Q_OBJECT
 public:
  explicit CharacterColumn(PageContext& page, QWidget* parent = nullptr);
  void refresh(const CalcState& state) override;

  QLabel* nameLabel() const { return name_; }
  QLabel* elementIcon() const { return element_; }
  const LevelRow& levelRow(int i) const { return rows_[static_cast<std::size_t>(i)]; }
  CaptionRowsLayout* levelRows() const { return levelRows_; }
  static constexpr int kRows = 5;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void fitElementIcon();
  PageContext& page_;
  QLabel* element_;
  QLabel* name_;
  std::array<LevelRow, kRows> rows_;
  CaptionRowsLayout* levelRows_ = nullptr;
  QPixmap elementPixmap_;
  std::string_view splashPath_;
  std::string_view elementPath_;
  QPixmap splash_;
};

}  // namespace qm
