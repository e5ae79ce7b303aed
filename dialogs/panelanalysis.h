#pragma once
// The panel analysis: for the selected character, by how much the expected
// damage of its key attack grows with fixed stat increments (calc/analysis.h),
// one fixed-size box per block, or a notice for characters without one. The
// dialog only reads the state. A tap on a box closes it with "user1", which
// refreshes the page once; dismissing it changes nothing.
#include <optional>
#include <vector>

#include <QColor>
#include <QDialog>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include "app/themestore.h"
#include "calc/analysis.h"
#include "calc/state.h"
#include "dialogs/pickerdialog.h"
#include "widgets/inwindowdialog.h"

namespace qm {

struct PageContext;

// One block: a box of its fixed size, drawn whole and scaled down uniformly
// when it is given less width than the box (never up). A tap anywhere on it
// emits tapped().
class AnalysisBlockWidget : public QWidget {
  Q_OBJECT
 public:
  explicit AnalysisBlockWidget(const Translator& tr, QWidget* parent = nullptr);
  // Takes the view's texts (translated now) and the icon; `secondColour` is
  // the theme's on-error colour.
  void setView(const analysis::AnalysisView& view, const QPixmap& icon, const QColor& secondColour);

  QSize boxSize() const { return box_; }
  // The scale the box is drawn at for the present width.
  double scale() const;
  // The height the box takes at a width.
  int heightFor(int width) const;
  // The box's rectangle inside the widget.
  QRectF boxRect() const;

  // The shown texts, top to bottom; each row's cells joined by `between`.
  bool hasIconCard() const { return iconCard_; }
  QString targetText() const { return target_; }
  QStringList rowTexts(QChar between = u'|') const;
  // The rectangle of the i-th row inside the box, unscaled.
  QRectF rowBoxRect(int i) const;

  QSize sizeHint() const override { return box_; }
  QSize minimumSizeHint() const override { return {1, 1}; }

 signals:
  void tapped();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  const Translator& tr_;
  struct Cell {
    QString text;
    bool second = false;
  };
  void layoutItems();
  // A text size of the box, grown where the box's scale would draw it
  // below the page's smallest text.
  int textPx(int px) const;
  double laidOutScale_ = 1.0;

  QSize box_{500, 500};
  bool iconCard_ = true;
  bool notice_ = false;
  QPixmap icon_;
  QColor second_;
  QString target_;       // the target line, or the notice text
  QString explanation_;  // empty for the notice
  std::vector<std::vector<Cell>> rows_;
  // Item tops inside the box, in order: icon card, target, explanation, rows.
  std::vector<QRectF> items_;
  bool hover_ = false;
  bool pressed_ = false;
};

class PanelAnalysisDialog : public InWindowDialog {
  Q_OBJECT
 public:
  // `theme` colours the second cell of a row.
  PanelAnalysisDialog(const CalcState& state, const Theme& theme, const Translator& tr, QWidget* parent = nullptr);

  const std::vector<AnalysisBlockWidget*>& blocks() const { return blocks_; }
  // "user1" once a block was tapped; none while open or after a dismissal.
  std::optional<QString> resultText() const { return result_; }
  // Sizes the dialog for its parent window: as wide as the widest box needs,
  // at most the window's width less 40 on each side.
  void fitToWindow(const QSize& window);

 protected:
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void fitBlocks();

  std::vector<AnalysisBlockWidget*> blocks_;
  QWidget* body_ = nullptr;
  std::optional<QString> result_;
};

// The speed dial's "Panel Analysis": the dialog over the page, returned at
// once; its result (or none) goes to the page's label when it closes.
PanelAnalysisDialog* openPanelAnalysis(PageContext& page);

}  // namespace qm
