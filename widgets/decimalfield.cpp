#include "widgets/decimalfield.h"

#include <cmath>

#include <QRegularExpressionValidator>

#include "widgets/textcontroller.h"

namespace qm {

DecimalField::DecimalField(TextController* controller, QWidget* parent) : QLineEdit(parent) {
  setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("(\\d+\\.?\\d{0,2})?")), this));
  if (controller) bindLineEdit(this, controller);
}

double DecimalField::readDecimal(const QString& text) {
  bool ok = false;
  const double v = text.toDouble(&ok);
  return ok && std::isfinite(v) ? v : 0.0;
}

}  // namespace qm
