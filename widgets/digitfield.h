#pragma once
#include <QLineEdit>

namespace qm {

class TextController;

// Digits only, up to maxLength; bound to its controller both ways (a focused
// field keeps the user's text). textEdited reports the user's changes.
class DigitField : public QLineEdit {
  Q_OBJECT
 public:
  explicit DigitField(int maxLength, TextController* controller = nullptr, QWidget* parent = nullptr);
  // The text read as a whole number; 0 when empty or not a number.
  static int readWhole(const QString& text);
};

}  // namespace qm
