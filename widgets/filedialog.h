#pragma once
// Qt's file dialogs at a size that shows every column of the file list: Qt's
// own first size cuts the type and date columns, and its columns are sized
// for sample texts that real dates, other languages and the side bar's places
// outgrow. The columns and the side bar are fitted to what they show.
#include <QSize>
#include <QString>

class QFileDialog;
class QWidget;

namespace qm {

// The size of a file dialog on a screen with `available` room: wide enough
// for the side bar and every column, never larger than the screen's room
// less a margin, never smaller than `minimum`.
QSize fileDialogSize(const QSize& available, const QSize& minimum);

// A file dialog over `parent`, sized for the screen it will show on; the
// caller sets its modes and runs it.
QFileDialog* makeFileDialog(QWidget* parent, const QString& caption, const QString& path,
                            const QString& filter = QString());

// As QFileDialog's static functions: the chosen file, or empty when cancelled.
// `path` is a folder, or a folder and the name to propose.
QString chooseSaveFileName(QWidget* parent, const QString& caption, const QString& path,
                           const QString& filter = QString());
QString chooseOpenFileName(QWidget* parent, const QString& caption, const QString& folder = QString());

}  // namespace qm
