#pragma once
#include <QLineEdit>

namespace qm {

class TextController;

// Keeps the leading part of its text that matches ^\d+\.?\d{0,2}; the rest is dropped.
class DecimalField : public QLineEdit {
  Q_OBJECT
 public:
  explicit DecimalField(TextController* controller = nullptr, QWidget* parent = nullptr);
  // The text read as a decimal number; 0.0 when empty or not a number.
  static double readDecimal(const QString& text);
};

}  // namespace qm
