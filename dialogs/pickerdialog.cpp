/*
 * Builds a scrolling list of picture-and-name buttons and turns a choice into a stored result. The
 * constructor lays out the frame; addEntry appends rows that share one choosing step, which runs
 * the caller's action, records the result and accepts the dialog. openWithResult comes last, since
 * it takes the width from the minimum that addEntry sets, and on finishing it hands the result to
 * the label setter.
 */
#include "dialogs/pickerdialog.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "app/assets.h"
#include "app/pagecontext.h"
#include "widgets/keyboardtap.h"
#include "widgets/picturecard.h"
#include "widgets/scrollstops.h"
#include "widgets/translator.h"

namespace qm {

namespace {

// An entry of the list: a button holding its picture and name. Tab and the
// arrow keys go from entry to entry, Space or Enter picks the one with the
// focus, which a ring shows.
class PickerEntry : public QAbstractButton {
 public:
  PickerEntry() { setFocusPolicy(Qt::StrongFocus); }

 protected:
  // The picture and the name are child widgets that draw themselves, so only the focus ring is
  // left to paint here.
  void paintEvent(QPaintEvent*) override {
    if (!hasFocus()) return;
    QPainter p(this);
    paintFocusRing(p, this, 10);
  }
  // The base class handles Space. Enter becomes a click here, so it reaches the same clicked()
  // handler as the mouse; the repeats of a held Enter are passed on and do not click again.
  void keyPressEvent(QKeyEvent* e) override {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !e->isAutoRepeat()) {
      click();
      return;
    }
    QAbstractButton::keyPressEvent(e);
  }
};

}  // namespace

LabelSetter pageLabelSetter(PageContext& page) {
  // The page is captured by reference, so it must outlive the setter and any dialog that holds it.
  return [&page](const std::optional<QString>& t) { page.setLabelAndRefresh(t); };
}

QVBoxLayout* addTitledScrollBody(QDialog* dialog, const QString& title, const QMargins& bodyMargins, int spacing) {
  dialog->setWindowTitle(title);
  auto* col = new QVBoxLayout(dialog);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  auto* heading = new QLabel(title);
  heading->setObjectName("dialogTitle");
  heading->setTextFormat(Qt::PlainText);
  heading->setContentsMargins(24, 20, 24, 12);
  QFont f = heading->font();
  f.setPointSize(16);
  heading->setFont(f);
  col->addWidget(heading);

  auto* scroll = new ScrollPane;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* body = new QWidget;
  auto* list = new QVBoxLayout(body);
  list->setContentsMargins(bodyMargins);
  list->setSpacing(spacing);
  // The stretch takes the spare height and keeps a short list at the top. Callers have to insert
  // before it, not append.
  list->addStretch(1);
  scroll->setWidget(body);
  col->addWidget(scroll);
  return list;
}

PickerDialog::PickerDialog(const Translator& tr, const QString& title, QWidget* parent)
    : InWindowDialog(parent), tr_(tr), list_(addTitledScrollBody(this, title, QMargins(16, 0, 16, 16), 0)) {
  // The theme's colours reach a dialog when it is polished; the marked entry reads them.
  ensurePolished();
}

QWidget* PickerDialog::addEntry(std::string_view image, const QString& name, const EntryLook& look,
                                std::function<void()> action) {
  // connect copies this closure for the entry and again for its card, so result_ is what the two
  // share: if both report one click, the action still runs once. The result is set before
  // accept(), because the finished handler of openWithResult reads it.
  auto choose = [this, action = std::move(action)] {
    if (result_) return;  // a second tap while closing
    action();
    result_ = QStringLiteral("user1");
    accept();
  };
  auto* entry = new PickerEntry;
  connect(entry, &QAbstractButton::clicked, this, choose);
  entry->setObjectName("pickerEntry");
  entry->setAccessibleName(name);
  entry->setCursor(Qt::PointingHandCursor);
  entry->setFixedSize(look.entry);
  auto* row = new QHBoxLayout(entry);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(look.gap);
  auto* card = new PictureCard(QSize(look.picture, look.picture), 2, assetPixmap);
  card->setImage(image);
  connect(card, &PictureCard::clicked, entry, choose);
  row->addWidget(card, 0, Qt::AlignVCenter);
  auto* label = new QLabel(name);
  label->setObjectName("pickerName");
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setAlignment(look.nameWidth > 0 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
  QFont f = label->font();
  f.setPixelSize(20);
  label->setFont(f);
  if (look.nameWidth > 0) label->setFixedWidth(look.nameWidth);
  row->addWidget(label, 1, Qt::AlignVCenter);
  // The last item is the stretch, so count() - 1 is the place just before it: with two entries the
  // count is 3 and the new one goes in at index 2.
  list_->insertWidget(list_->count() - 1, entry, 0, Qt::AlignHCenter);
  ++entries_;
  // Wide enough for an entry, tall enough for a few; the list scrolls.
  setMinimumWidth(look.entry.width() + 60);
  return entry;
}

void PickerDialog::markCurrent(QWidget* entry) {
  current_ = entry;
  if (!entry) return;
  // A stylesheet background is not drawn for a plain widget subclass without this attribute. The
  // selector below matches the object name set in addEntry, which keeps the tint off the picture
  // and the label.
  entry->setAttribute(Qt::WA_StyledBackground);
  const QColor tint = palette().color(QPalette::Button);  // the theme's light shade
  entry->setStyleSheet(QString("#pickerEntry { background: %1; border-radius: 10px; }").arg(tint.name()));
  entry->setAccessibleDescription(tr_.T("In use"));
  if (auto* name = entry->findChild<QLabel*>("pickerName")) {
    QFont f = name->font();
    f.setBold(true);
    name->setFont(f);
  }
  // Deferred to the event loop, when the layout can have placed the entry; with the entry as
  // context, the call lapses if the entry is deleted first.
  QTimer::singleShot(0, entry, [entry, this] { revealInPanes(entry, this); });
}

void PickerDialog::setVisible(bool visible) {
  InWindowDialog::setVisible(visible);
  // The keys start from the choice in use.
  if (visible && current_) current_->setFocus(Qt::TabFocusReason);
}

void openWithResult(PickerDialog* dialog, LabelSetter setLabel) {
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(dialog, &QDialog::finished, dialog,
                   [dialog, setLabel = std::move(setLabel)] { setLabel(dialog->resultText()); });
  if (QWidget* p = dialog->parentWidget()) {
    const int h = p->window()->height();
    // Four fifths of the window's height, but at least 300: a window 1000 high gives 800, one 300
    // high would give 240 and gets 300.
    dialog->resize(dialog->minimumWidth(), std::max(300, h * 4 / 5));
  }
  dialog->open();
}

}  // namespace qm
