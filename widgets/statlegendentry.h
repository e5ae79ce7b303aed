#pragma once
#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;

namespace qm {

// buildStatRow: a 10 x 10 colour square, then the label over the value, at
// kMinTextPx (the smallest text of the page). A block makes an entry only when it first
// shows.
class StatLegendEntry : public QWidget {
  Q_OBJECT
 public:
  explicit StatLegendEntry(QWidget* parent = nullptr);
  void update(const QColor& c, const QString& label, const QString& value);
  QString label() const;
  QString value() const;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QColor color_;
  QLabel* label_;
  QLabel* value_;
};

}  // namespace qm
