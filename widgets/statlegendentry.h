#pragma once
#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;

namespace qm {

// buildStatRow: a 10 x 10 colour square, then the label over the value, 11 px
// (the smallest text of the page). Most entries of a block never show for a
// given character: an entry makes its labels when it is first filled.
class StatLegendEntry : public QWidget {
  Q_OBJECT
 public:
  explicit StatLegendEntry(QWidget* parent = nullptr);
  void update(const QColor& c, const QString& label, const QString& value);
  // Makes the labels; best done while the entry is hidden, so that they show with it.
  void build();
  QString label() const;
  QString value() const;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QColor color_;
  QLabel* label_ = nullptr;
  QLabel* value_ = nullptr;
};

}  // namespace qm
