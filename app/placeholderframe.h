#pragma once
// The page frame the shell shows until the main page's own frame is put in:
// an app bar that opens the drawer and the five columns with their titles.
#include <QWidget>

#include "app/panel.h"

class QLabel;

namespace qm {

class HomePageState;

class PlaceholderFrame : public QWidget, public qm::Panel {
  Q_OBJECT
 public:
  explicit PlaceholderFrame(HomePageState& page, QWidget* parent = nullptr);
  void refresh(const CalcState& state) override;

 private:
  HomePageState& page_;
  QLabel* title_;
  QList<QLabel*> columnTitles_;
  QList<QWidget*> columns_;
};

}  // namespace qm
