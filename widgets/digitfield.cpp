/*
 * Limits typing to digits with a validator and a length cap of at least 1, and binds the field
 * when a controller is given.
 */
#include "widgets/digitfield.h"

#include <algorithm>

#include <QRegularExpressionValidator>

#include "widgets/textcontroller.h"

namespace qm {

DigitField::DigitField(int maxLength, TextController* controller, QWidget* parent) : QLineEdit(parent) {
  setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("\\d{0,%1}").arg(std::max(1, maxLength))), this));
  setMaxLength(std::max(1, maxLength));
  if (controller) bindLineEdit(this, controller);
}

int DigitField::readWhole(const QString& text) {
  bool ok = false;
  const int v = text.toInt(&ok);
  // toInt also fails beyond the int range, so "2147483648" reads as 0.
  return ok ? v : 0;
}

}  // namespace qm
