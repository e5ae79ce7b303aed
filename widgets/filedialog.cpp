#include "widgets/filedialog.h"

#include <algorithm>

#include <QFileDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace qm {

namespace {

// Side bar, name, size, type and date columns at the default font.
constexpr QSize kPreferred(1024, 640);
// Kept free around a dialog that would fill the screen.
constexpr int kScreenMargin = 48;

QString runForFile(QFileDialog* dialog) {
  QPointer<QFileDialog> d(dialog);
  const int result = d->exec();
  if (!d) return QString();  // its parent went while it showed
  const QString file = result == QDialog::Accepted ? d->selectedFiles().value(0) : QString();
  delete d;
  return file;
}

}  // namespace

QSize fileDialogSize(const QSize& available, const QSize& minimum) {
  QSize s = kPreferred;
  if (available.isValid()) s = s.boundedTo(available - QSize(kScreenMargin, kScreenMargin));
  return s.expandedTo(minimum);
}

QFileDialog* makeFileDialog(QWidget* parent, const QString& caption, const QString& path, const QString& filter) {
  auto* dialog = new QFileDialog(parent, caption, path, filter);
  QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  const QSize room = screen ? screen->availableGeometry().size() : QSize();
  dialog->resize(fileDialogSize(room, dialog->minimumSizeHint()));
  return dialog;
}

QString chooseSaveFileName(QWidget* parent, const QString& caption, const QString& path, const QString& filter) {
  QFileDialog* dialog = makeFileDialog(parent, caption, path, filter);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  return runForFile(dialog);
}

QString chooseOpenFileName(QWidget* parent, const QString& caption, const QString& folder) {
  QFileDialog* dialog = makeFileDialog(parent, caption, folder);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(QFileDialog::ExistingFile);
  return runForFile(dialog);
}

}  // namespace qm
