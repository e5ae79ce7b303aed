#include "app/navigator.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include "widgets/inputorigin.h"
#include "widgets/snackbarhost.h"

namespace qm {

void Navigator::setRoot(QWidget* root) {
  // The stack hands the focus on to the page it shows: the app's own move.
  const InputOrigin::OwnMove own;
  while (count() > 0) {
    QWidget* w = widget(count() - 1);
    removeWidget(w);
    if (w != root) w->deleteLater();
  }
  addWidget(root);
}

void Navigator::push(QWidget* page, const QString& title, const QString& backName) {
  auto* holder = new QWidget;
  auto* col = new QVBoxLayout(holder);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  auto* bar = new QWidget;
  bar->setProperty("qmRole", "appBar");
  auto* row = new QHBoxLayout(bar);
  auto* back = new QToolButton;
  back->setObjectName("backButton");
  back->setText(QStringLiteral("←"));
  back->setAccessibleName(backName);
  back->setAutoRaise(true);
  auto* heading = new QLabel(title);
  heading->setTextFormat(Qt::PlainText);
  QFont f = heading->font();
  f.setPointSize(16);
  heading->setFont(f);
  row->addWidget(back);
  row->addWidget(heading, 1);
  // A page may put one action at the bar's right end.
  if (auto* action = page->property("qmAppBarAction").value<QWidget*>()) row->addWidget(action);
  col->addWidget(bar);
  col->addWidget(page, 1);
  connect(back, &QToolButton::clicked, this, &Navigator::pop);
  // The page's own notices show over it, not over the page it covers.
  new SnackBarHost(holder);
  addWidget(holder);
  const InputOrigin::OwnMove own;
  setCurrentWidget(holder);
}

void Navigator::pop() {
  if (count() <= 1) return;
  const InputOrigin::OwnMove own;
  QWidget* top = widget(count() - 1);
  removeWidget(top);
  top->deleteLater();
  setCurrentIndex(count() - 1);
}

void Navigator::popToFirst() {
  // Qt's own dialogs are windows; the app's are drawn in this one.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->reject();
  QList<QPointer<QDialog>> shown;
  for (QDialog* d : window()->findChildren<QDialog*>())
    if (d->isVisible()) shown << d;
  for (const QPointer<QDialog>& d : shown)
    if (d && d->isVisible()) d->reject();
  while (count() > 1) pop();
}

}  // namespace qm
