#include "widgets/filedialog.h"

#include <algorithm>

#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QListView>
#include <QPointer>
#include <QScreen>
#include <QSplitter>
#include <QTreeView>

namespace qm {

namespace {

// Side bar, name, size, type and date columns at the default font.
constexpr QSize kPreferred(1024, 640);
// Kept free around a dialog that would fill the screen.
constexpr int kScreenMargin = 48;

// Shows the side bar and the file list's size, type and date columns whole,
// the names taking the rest; the first time, the dialog widens for them
// where the screen has room. Qt sizes these columns for sample texts ("10/29/81
// 02:02PM"), which the real dates, a language's own headers and the side
// bar's places outgrow.
class ColumnFitter : public QObject {
 public:
  ColumnFitter(QFileDialog* dialog, QTreeView* tree, QListView* side, QSplitter* splitter)
      : QObject(dialog), dialog_(dialog), tree_(tree), side_(side), splitter_(splitter) {
    QHeaderView* header = tree->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    if (auto* files = qobject_cast<QFileSystemModel*>(tree->model()))
      connect(files, &QFileSystemModel::directoryLoaded, this, [this] { fit(); });
    dialog->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == dialog_ && e->type() == QEvent::Show) {
      widen_ = true;
      fit();
    }
    return QObject::eventFilter(watched, e);
  }

 private:
  void fit() {
    QHeaderView* header = tree_->header();
    int columns = 0;
    for (int i = 1; i < header->count(); ++i) {
      if (header->isSectionHidden(i)) continue;
      tree_->resizeColumnToContents(i);
      columns += header->sectionSize(i);
    }
    const int names = std::max(header->sectionSizeHint(0), tree_->fontMetrics().averageCharWidth() * kNameChars);
    const int list = columns + names - tree_->viewport()->width();
    const int side = static_cast<QAbstractItemView*>(side_)->sizeHintForColumn(0) + 2 * side_->frameWidth() +
                     kSideSlack - side_->width();
    if (widen_ && dialog_->isVisible() && std::max(0, list) + std::max(0, side) > 0) {
      QScreen* screen = dialog_->screen();
      const int room = screen ? screen->availableGeometry().width() - kScreenMargin : dialog_->width();
      const int wider = std::min(room, dialog_->width() + std::max(0, list) + std::max(0, side));
      if (wider > dialog_->width()) {
        // Widened about its centre, as it was placed.
        const QRect g = dialog_->geometry();
        dialog_->setGeometry(g.x() - (wider - g.width()) / 2, g.y(), wider, g.height());
        if (QLayout* l = dialog_->layout()) l->activate();
      }
    }
    if (side > 0) {
      QList<int> sizes = splitter_->sizes();
      if (sizes.size() == 2) {
        const int total = sizes[0] + sizes[1];
        sizes[0] = std::min(total, sizes[0] + side);
        sizes[1] = total - sizes[0];
        splitter_->setSizes(sizes);
      }
    }
    if (dialog_->isVisible() && tree_->model() && tree_->model()->rowCount(tree_->rootIndex()) > 0) widen_ = false;
  }

  // Room for a name of this many characters beside the other columns.
  static constexpr int kNameChars = 24;
  // Beside the longest place, for the side bar's own margins.
  static constexpr int kSideSlack = 8;

  QFileDialog* dialog_;
  QTreeView* tree_;
  QListView* side_;
  QSplitter* splitter_;
  bool widen_ = false;
};

// Centred over its window and kept on the screen: a window manager's own
// placement puts a dialog anywhere (openbox, in the top left corner).
void placeOverWindow(QFileDialog* dialog) {
  QWidget* parent = dialog->parentWidget();
  if (!parent) return;
  QRect g(QPoint(), dialog->size());
  g.moveCenter(parent->window()->frameGeometry().center());
  if (QScreen* screen = parent->screen()) {
    const QRect room = screen->availableGeometry();
    g.moveLeft(std::clamp(g.left(), room.left(), std::max(room.left(), room.right() - g.width())));
    g.moveTop(std::clamp(g.top(), room.top(), std::max(room.top(), room.bottom() - g.height())));
  }
  dialog->move(g.topLeft());
}

QString runForFile(QFileDialog* dialog) {
  placeOverWindow(dialog);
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
  // Qt's own dialog, not the desktop's: its columns are sized here.
  auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
  auto* side = dialog->findChild<QListView*>(QStringLiteral("sidebar"));
  auto* splitter = dialog->findChild<QSplitter*>(QStringLiteral("splitter"));
  if (tree && side && splitter) new ColumnFitter(dialog, tree, side, splitter);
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
