#pragma once
#include <QColor>
#include <QStringList>
#include <QWidget>

#include "calc/whatif.h"

class QLabel;

namespace qm {

// One what-if row (calc/whatif.h) in plain, not selectable, 15 px text:
// tr(stat) + step, a 10-wide gap, tr("DMG") + "+" + gain + "%"; for rows with
// a second pair, a 10-wide gap and that pair in the second colour.
class AnalysisRowWidget : public QWidget {
  Q_OBJECT
 public:
  explicit AnalysisRowWidget(QWidget* parent = nullptr);
  // `secondColour`: the theme's on-error colour.
  void update(const AnalysisRow& row, const QColor& secondColour);
  // The shown texts: stat, gain, and the second pair's when it is shown.
  QStringList texts() const;
  QColor secondColour() const;

 private:
  QLabel* stat_[2];
  QLabel* gain_[2];
  QWidget* second_;
};

}  // namespace qm
