#pragma once
#include <QLineEdit>

namespace qm {

class TextController;

// Keeps only text matching ^\d+\.?\d{0,2} (or empty).
class DecimalField : public QLineEdit {
  Q_OBJECT
 public:
  explicit DecimalField(TextController* controller = nullptr, QWidget* parent = nullptr);
  // The text read as a decimal number; 0.0 when empty or not a number.
  static double readDecimal(const QString& text);
};

}  // namespace qm
