#pragma once
// Column 1 of the main page: the character's element and name over its splash
// picture, and the level card with the character level, the three talent
// levels and the constellation.
#include <array>
#include <span>
#include <vector>

#include <QLayout>
#include <QPixmap>
#include <QWidget>

#include "app/panel.h"
#include "calc/equipment.h"

class QLabel;

namespace qm {

class HomePageState;
class StopSlider;

// A caption ("Lv: 80") beside a slider with stops, writing one whole number.
// Shared by both columns.
struct LevelRow {
  LevelSliderInfo info{};
  QLabel* caption = nullptr;
  StopSlider* slider = nullptr;

  // Makes the caption (at most `captionWidth` wide; it scales down where it
  // must) and the slider (at most `sliderWidth`); moving the slider writes the
  // variable and refreshes.
  static LevelRow make(HomePageState& page, const LevelSliderInfo& info, int fontPx, int captionWidth,
                       int sliderWidth);
  // The thumb and the track up to it in `active`, the rest in `inactive`.
  void refresh(const CalcState& s, const QColor& active, const QColor& inactive);
};

// Level rows one under the other, centred. Where the widest caption and a
// slider of `sliderMin` fit side by side, the captions take one column and
// the sliders the next, so that the sliders line up; in a narrower column
// each caption stands over its slider (and scales down if it must).
class LevelRowsLayout : public QLayout {
 public:
  LevelRowsLayout(std::span<LevelRow> rows, int rowSpacing, int sliderMin);
  ~LevelRowsLayout() override;
  // Whether the rows stand side by side at a width.
  bool sideBySide(int width) const;

  void addItem(QLayoutItem* item) override { items_.push_back(item); }
  int count() const override { return static_cast<int>(items_.size()); }
  QLayoutItem* itemAt(int i) const override;
  QLayoutItem* takeAt(int i) override;
  Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int w) const override { return place(QRect(0, 0, w, 0), false); }
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  void setGeometry(const QRect& r) override;

 private:
  int captionColumn() const;
  int place(const QRect& r, bool apply) const;
  std::vector<QLayoutItem*> items_;  // caption, slider, caption, slider, ...
  int rowSpacing_, sliderMin_;
};

class CharacterColumn : public QWidget, public qm::Panel {
  Q_OBJECT
 public:
  explicit CharacterColumn(HomePageState& page, QWidget* parent = nullptr);
  void refresh(const CalcState& state) override;

  QLabel* nameLabel() const { return name_; }
  QLabel* elementIcon() const { return element_; }
  const LevelRow& levelRow(int i) const { return rows_[static_cast<std::size_t>(i)]; }
  LevelRowsLayout* levelRows() const { return levelRows_; }
  static constexpr int kRows = 5;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void fitElementIcon();
  HomePageState& page_;
  QLabel* element_;
  QLabel* name_;
  std::array<LevelRow, kRows> rows_;
  LevelRowsLayout* levelRows_ = nullptr;
  QPixmap elementPixmap_;
  std::string_view splashPath_;
  std::string_view elementPath_;
  QPixmap splash_;
};

}  // namespace qm
