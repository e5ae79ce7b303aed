#include "widgets/decimalfield.h"

#include <cmath>

#include <QRegularExpression>
#include <QValidator>

#include "widgets/textcontroller.h"

namespace qm {

namespace {

// Keeps the leading part of the text that reads as a ratio and drops the rest,
// so a paste of "12a34" keeps "12" and a text that starts with a point empties.
class LeadingDecimalValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override {
    static const QRegularExpression leading(QStringLiteral("^\\d+\\.?\\d{0,2}"));
    const QRegularExpressionMatch m = leading.match(input);
    const QString kept = m.hasMatch() ? m.captured(0) : QString();
    if (kept.size() != input.size()) {
      input = kept;
      pos = std::min<int>(pos, kept.size());
    }
    return Acceptable;
  }
};

}  // namespace

DecimalField::DecimalField(TextController* controller, QWidget* parent) : QLineEdit(parent) {
  setValidator(new LeadingDecimalValidator(this));
  if (controller) bindLineEdit(this, controller);
}

double DecimalField::readDecimal(const QString& text) {
  bool ok = false;
  const double v = text.toDouble(&ok);
  return ok && std::isfinite(v) ? v : 0.0;
}

}  // namespace qm
