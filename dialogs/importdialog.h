#pragma once
// The "Import from uid" dialog: the id field, the import button with its
// countdown, one card per showcase character and the help text.
#include <vector>

#include <QDialog>

#include "widgets/inwindowdialog.h"

class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QToolButton;

namespace qm {

class CountdownButton;
struct PageContext;
class ShowcaseImport;

class ImportDialog : public InWindowDialog {
  Q_OBJECT
 public:
  ImportDialog(PageContext& page, ShowcaseImport& import, QWidget* parent = nullptr);

  QLineEdit* uidField() const { return uid_; }
  CountdownButton* importButton() const { return button_; }
  // The cards shown, in slot order; each carries its slot in the property "slot".
  const std::vector<QToolButton*>& cards() const { return cards_; }
  QLabel* hint() const { return hint_; }

  static constexpr int kCardSize = 100;
  static constexpr int kLogoBarHeight = 50;

 protected:
  // Enter that no control takes (the id field's) imports, as the button does.
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void rebuildCards();

  PageContext& page_;
  ShowcaseImport& import_;
  QLineEdit* uid_;
  CountdownButton* button_;
  QWidget* cardRow_;
  QHBoxLayout* cardLayout_;
  std::vector<QToolButton*> cards_;
  QWidget* cardScroll_ = nullptr;
  QLabel* hint_;
};

}  // namespace qm
