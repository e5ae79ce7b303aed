#pragma once
// The pieces the equipment pickers share: the titled frame and a modal list of
// pictures with names.
#include <functional>
#include <optional>
#include <string_view>

#include <QDialog>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include "widgets/inwindowdialog.h"

class QVBoxLayout;

namespace qm {

struct PageContext;
class Translator;

// What every dialog hands its result to: a text rebuilds the page, none (a
// dismissed dialog) does nothing.
using LabelSetter = std::function<void(const std::optional<QString>&)>;
// The page's own label setter, setLabelAndRefresh.
LabelSetter pageLabelSetter(PageContext& page);

// The frame of the equipment dialogs: the title (16 pt) over a vertically
// scrolling body. Returns the body's layout, which ends in a stretch.
QVBoxLayout* addTitledScrollBody(QDialog* dialog, const QString& title, const QMargins& bodyMargins, int spacing);

// A modal list over the page: a title and one entry per choice, each a
// picture card beside its name, a button to the keyboard and to assistive
// technology. Choosing an entry runs its action and closes the dialog with
// the result "user1".
class PickerDialog : public InWindowDialog {
  Q_OBJECT
 public:
  struct EntryLook {
    QSize entry;    // the whole entry
    int picture;    // side of the square picture
    int nameWidth;  // width of the name box, 0 for as wide as it needs
    int gap;        // between picture and name
  };

  PickerDialog(const Translator& tr, const QString& title, QWidget* parent = nullptr);
  // `name` is shown as it stands (already translated).
  QWidget* addEntry(std::string_view image, const QString& name, const EntryLook& look, std::function<void()> action);
  int entryCount() const { return entries_; }
  // Marks the entry of the current choice (a tinted box, its name in bold)
  // and scrolls it into view when the dialog opens.
  void markCurrent(QWidget* entry);
  QWidget* currentEntry() const { return current_; }
  // "user1" once an entry was chosen; none while open or after a dismissal.
  std::optional<QString> resultText() const { return result_; }

  // Opened, the focus is on the entry of the current choice.
  void setVisible(bool visible) override;

 private:
  const Translator& tr_;
  QVBoxLayout* list_;
  int entries_ = 0;
  QWidget* current_ = nullptr;
  std::optional<QString> result_;
};

// Opens the dialog window-modal over its parent and returns at once; when it
// closes, its result text (or none) goes to `setLabel`. The dialog deletes
// itself when closed.
void openWithResult(PickerDialog* dialog, LabelSetter setLabel);

}  // namespace qm
