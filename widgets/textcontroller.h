#pragma once
// The text of a field kept apart from the field, so the text outlives the
// widget across refreshes and a build code can set it.
#include <QObject>
#include <QString>

class QLineEdit;

namespace qm {

// The text of one field, kept by the page between refreshes. Fields bind to it
// with bindLineEdit; the build-code reader writes it with setText.
class TextController : public QObject {
  Q_OBJECT
 public:
  explicit TextController(QString initial, QObject* parent = nullptr) : QObject(parent), text_(std::move(initial)) {}
  const QString& text() const { return text_; }
  void setText(const QString& t) {
    if (t == text_) return;
    text_ = t;
    emit textChanged(text_);
  }

 signals:
  void textChanged(const QString& text);

 private:
  QString text_;
};

// Keeps a line edit and a controller in step both ways. A field that has the
// focus keeps the user's text while the controller changes.
void bindLineEdit(QLineEdit* edit, TextController* controller);

}  // namespace qm
