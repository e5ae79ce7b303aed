/*
 * Holds the pieces the companion pages share: painted icons, a box that switches between progress,
 * message and content, a pager bar, link opening, clipboard copying, checked picture decoding and
 * small widget makers. The widgets hold display state only: callers tell LoadingBox which page to
 * show and hand PagerBar a Pager after each change. The link and clipboard helpers report failures
 * on the console, and a copy is announced to the user only once it has been confirmed. Both
 * decoders go through CheckedReader, which judges a picture by its stated size before its pixels
 * are decoded.
 */
#include "companions/companionkit.h"

#include <algorithm>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "appcore/contrast.h"
#include "appcore/buildexchange.h"
#include "appcore/urls.h"
#include "platform/urllauncher.h"
#include "widgets/console.h"
#include "widgets/inputorigin.h"
#include "widgets/kiticon.h"
#include "widgets/snackbarhost.h"
#include "widgets/texts.h"
#include "widgets/translator.h"

namespace qm {

namespace {

// The companion icons on a 24 x 24 grid.
void drawCompanionIcon(QPainter& p, std::string_view name, const QColor& color) {
  // The round caps matter for more than looks: the dot of the help icon is a single point that
  // gets its shape from them.
  QPen pen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  if (name == "link") {
    p.drawRoundedRect(QRectF(2, 8, 11, 8), 4, 4);
    p.drawRoundedRect(QRectF(11, 8, 11, 8), 4, 4);
  } else if (name == "copy") {
    p.drawRoundedRect(QRectF(8, 7, 12, 14), 2, 2);
    p.drawPolyline(QPolygonF({QPointF(5, 17), QPointF(5, 3), QPointF(15, 3)}));
  } else if (name == "delete") {
    p.drawLine(QPointF(4, 6), QPointF(20, 6));
    p.drawRect(QRectF(9, 3, 6, 3));
    p.drawPolyline(QPolygonF({QPointF(6, 6), QPointF(7, 21), QPointF(17, 21), QPointF(18, 6)}));
    p.drawLine(QPointF(10, 10), QPointF(10, 17));
    p.drawLine(QPointF(14, 10), QPointF(14, 17));
  } else if (name == "verified") {
    // A rosette of twelve points with a check mark cut out of it.
    QPainterPath rosette;
    // Steps of 15 degrees clockwise from the top, with radii 11 and 8.6 in turn: 24 corners, 12 of
    // them tips. The first corner is (12, 1).
    for (int i = 0; i < 24; ++i) {
      const double a = i * M_PI / 12.0;
      const double r = i % 2 ? 8.6 : 11.0;
      QPointF pt(12 + r * std::sin(a), 12 - r * std::cos(a));
      if (i == 0)
        rosette.moveTo(pt);
      else
        rosette.lineTo(pt);
    }
    rosette.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(rosette);
    // The check mark is painted white over the filled shape, so it stays white whatever the icon's
    // colour.
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(7.5, 12.5), QPointF(10.5, 15.5), QPointF(16.5, 9)}));
  } else if (name == "gear") {
    QPainterPath gear;
    for (int i = 0; i < 32; ++i) {
      const double a = i * M_PI / 16.0;
      // i / 2 groups the corners in pairs: 0 and 1 lie at radius 11, 2 and 3 at 8, and so on. 32
      // corners thus give eight flat-topped teeth.
      const double r = (i / 2) % 2 ? 8.0 : 11.0;
      QPointF pt(12 + r * std::sin(a), 12 - r * std::cos(a));
      if (i == 0)
        gear.moveTo(pt);
      else
        gear.lineTo(pt);
    }
    gear.closeSubpath();
    gear.addEllipse(QPointF(12, 12), 3.5, 3.5);
    // With the odd-even rule the inner circle counts as outside, which leaves a real hole showing
    // the background.
    gear.setFillRule(Qt::OddEvenFill);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(gear);
  } else if (name == "help") {
    p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
    QPainterPath q;
    q.moveTo(9, 9.5);
    q.cubicTo(9, 5.5, 15, 5.5, 15, 9.5);
    q.cubicTo(15, 12, 12, 12, 12, 14.5);
    p.drawPath(q);
    p.drawPoint(QPointF(12, 17.5));
  } else if (name == "video") {
    p.drawRoundedRect(QRectF(2, 6, 14, 12), 2, 2);
    // Only the lens is filled; the body before it is drawn with no brush.
    p.setBrush(color);
    p.drawPolygon(QPolygonF({QPointF(17, 10), QPointF(22, 7), QPointF(22, 17), QPointF(17, 14)}));
  } else if (name == "left") {
    p.drawPolyline(QPolygonF({QPointF(15, 5), QPointF(8, 12), QPointF(15, 19)}));
  } else if (name == "right") {
    p.drawPolyline(QPolygonF({QPointF(9, 5), QPointF(16, 12), QPointF(9, 19)}));
  }
}

}  // namespace

QIcon companionIcon(std::string_view name, const QColor& color, int size) {
  return paintedIcon(size, [&](QPainter& p) {
    // The drawing code works in grid units, so a size of 80 scales it by 3.33. A name that matches
    // no branch draws nothing.
    p.scale(size / 24.0, size / 24.0);
    drawCompanionIcon(p, name, color);
  });
}

// ---- Loading box ---------------------------------------------------------------------------

LoadingBox::LoadingBox(QWidget* content, const QColor& accent, const Translator& tr, QWidget* parent)
    : QWidget(parent), tr_(tr) {
  stack_ = new QStackedLayout(this);
  stack_->setContentsMargins(0, 0, 0, 0);
  auto* ringPage = new QWidget;
  auto* ringLayout = new QHBoxLayout(ringPage);
  ringLayout->addWidget(new ProgressRing(accent), 0, Qt::AlignCenter);
  message_ = new QLabel;
  message_->setObjectName("loadingMessage");
  // Keeps a message from being read as rich text.
  message_->setTextFormat(Qt::PlainText);
  message_->setAlignment(Qt::AlignCenter);
  message_->setWordWrap(true);
  QFont f = message_->font();
  f.setPixelSize(16);
  message_->setFont(f);
  message_->setStyleSheet("color: #757575;");
  // The order fixes the indexes used below: 0 ring, 1 message, 2 content. The first page added
  // becomes the current one, so a new box starts out loading.
  stack_->addWidget(ringPage);
  stack_->addWidget(message_);
  stack_->addWidget(content);
}

void LoadingBox::showLoading() { stack_->setCurrentIndex(0); }

void LoadingBox::showMessage(const char* key) {
  // The key is kept, not just its translation, so that retranslate can look it up again in another
  // language.
  key_ = key;
  message_->setText(tr_.T(key));
  stack_->setCurrentIndex(1);
}

// Updates the label even while another page is showing, and does not switch pages.
void LoadingBox::retranslate() { setTextIfChanged(message_, tr_.T(key_)); }

void LoadingBox::showContent() { stack_->setCurrentIndex(2); }
bool LoadingBox::isLoading() const { return stack_->currentIndex() == 0; }
bool LoadingBox::showsContent() const { return stack_->currentIndex() == 2; }
// Empty unless the message page is in front, so an old message is not reported once loading or
// content has replaced it.
QString LoadingBox::message() const { return stack_->currentIndex() == 1 ? message_->text() : QString(); }

// ---- Pager -------------------------------------------------------------------------------

PagerBar::PagerBar(int width, QWidget* parent) : QWidget(parent) {
  setFixedSize(width, 40);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  auto button = [this](const char* icon, const char* name) {
    auto* b = new QPushButton(this);
    b->setObjectName(name);
    b->setIcon(companionIcon(icon, palette().color(QPalette::ButtonText)));
    b->setIconSize(QSize(24, 24));
    b->setStyleSheet(
        "QPushButton { border: 1px solid #bdbdbd; border-radius: 4px; background: transparent; }"
        "QPushButton:disabled { border-color: #e0e0e0; }");
    return b;
  };
  prev_ = button("left", "pagerPrevious");
  next_ = button("right", "pagerNext");
  text_ = new QLabel("1/1", this);
  text_->setObjectName("pagerText");
  text_->setAlignment(Qt::AlignCenter);
  // Equal stretch gives the two buttons and the text a third of the width each.
  row->addWidget(prev_, 1);
  row->addWidget(text_, 1);
  row->addWidget(next_, 1);
  connect(prev_, &QPushButton::clicked, this, &PagerBar::previousPressed);
  connect(next_, &QPushButton::clicked, this, &PagerBar::nextPressed);
  // Brings the text and both buttons in line with a default Pager before any list has loaded.
  show(Pager{});
}

void PagerBar::show(const Pager& p) {
  setTextIfChanged(text_, QString::fromStdString(p.text()));
  // A focused button that turns off would pass the focus on to the next
  // control, and the page would scroll to it: the focus stays in the bar, on
  // the other button when that one is on.
  if (p.canGoBack()) prev_->setEnabled(true);
  // Enabling comes before the focus move because a disabled button cannot take the focus.
  if (p.canGoOn()) next_->setEnabled(true);
  // The window's own record of its focus child, which holds even while the window is not active.
  QWidget* focused = window()->focusWidget();
  // Lives to the end of the function, so it spans the focus moves and the disabling below.
  const InputOrigin::OwnMove own;
  if (focused == prev_ && !p.canGoBack())
    p.canGoOn() ? next_->setFocus(Qt::OtherFocusReason) : setFocus(Qt::OtherFocusReason);
  else if (focused == next_ && !p.canGoOn())
    p.canGoBack() ? prev_->setFocus(Qt::OtherFocusReason) : setFocus(Qt::OtherFocusReason);
  // Disabling comes last, once the focus has left. Arriving on the first of several pages with the
  // focus on the back button, the focus goes to the next button and only then does the back button
  // turn off.
  prev_->setEnabled(p.canGoBack());
  next_->setEnabled(p.canGoOn());
}

QString PagerBar::text() const { return text_->text(); }

// ---- Links and clipboard ---------------------------------------------------------------------

bool openOutsideLink(const QString& address, bool askFirst) {
  const QString printed = QString::fromStdString(printableUrl(address.toStdString()));
  // The address is tested before a launcher is touched; a refusal is logged without the address.
  if (!isWebUrl(address.toStdString())) {
    consoleLine("link not opened: only http and https addresses open");
    return false;
  }
  // The user information of an address never goes out with it.
  const QUrl url(QString::fromStdString(outwardUrl(address.toStdString()).value_or("")));
  const platform::UrlLauncher& launcher = platform::urlLauncher();
  // Without askFirst the launcher is not queried beforehand, but a failed launch below is still
  // reported.
  if (askFirst && !launcher.canLaunch(url)) {
    consoleLine("Could not launch " + printed);
    return false;
  }
  if (!launcher.launch(url)) {
    consoleLine("Could not launch " + printed);
    return false;
  }
  return true;
}

void copyToClipboard(QWidget* context, const QString& text, const Translator& tr) {
  QClipboard* clip = QGuiApplication::clipboard();
  clip->setText(text, QClipboard::Clipboard);
  // setText returns nothing, so reading the text back is the way to learn whether it arrived. On a
  // mismatch no notice appears.
  if (clip->text(QClipboard::Clipboard) != text) {
    consoleLine("the clipboard did not take the build code");
    return;
  }
  const Notice n = copiedNotice();
  SnackBarHost::of(context)->show(tr.T(n.text), QColor(0x32, 0x32, 0x32), n.durationMs, n.closeAction);
}

namespace {

// A reader of the bytes whose picture passed the size and shape checks, or
// none.
struct CheckedReader {
  // The order of these members counts: buffer points at data and reader at buffer. They are built
  // in this order and destroyed in reverse, so nothing outlives what it reads from.
  QByteArray data;
  QBuffer buffer{&data};
  QImageReader reader;
  QSize full;

  explicit CheckedReader(const std::string& bytes) : data(QByteArray::fromStdString(bytes)) {
    buffer.open(QIODevice::ReadOnly);
    reader.setDevice(&buffer);
    // Asks for the size the picture states, without decoding it. It stays invalid when the format
    // cannot be read, and acceptable refuses that.
    full = reader.size();
  }
  // The reason is written only on refusal and only if a place for it was given.
  bool acceptable(QString* why = nullptr) const {
    constexpr int kMaxSide = 4096;
    constexpr int kMaxShape = 16;
    auto refuse = [why](const QString& reason) {
      if (why) *why = reason;
      return false;
    };
    const QString sides = QString("%1x%2").arg(full.width()).arg(full.height());
    if (!full.isValid() || full.isEmpty()) return refuse("not a picture it can read (" + reader.errorString() + ")");
    if (full.width() > kMaxSide || full.height() > kMaxSide)
      return refuse(sides + " is larger than " + QString::number(kMaxSide) + " on a side");
    const int longSide = std::max(full.width(), full.height());
    const int shortSide = std::min(full.width(), full.height());
    // Multiplying avoids the rounding of a division: 1600 x 100 passes, 1601 x 100 does not. Both
    // sides are at most 4096 by now, so the product cannot overflow.
    if (longSide > kMaxShape * shortSide)
      return refuse(sides + " is more than " + QString::number(kMaxShape) + " times as long as it is wide");
    return true;
  }
};

}  // namespace

QImage decodePicture(const std::string& bytes, QString* why) {
  CheckedReader r(bytes);
  // The checks come before read, so a picture over the limits is refused before memory is spent on
  // its pixels.
  if (!r.acceptable(why)) return {};
  QImage img = r.reader.read();
  // A failed read returns a null image; on success the caller's reason is left untouched.
  if (img.isNull() && why) *why = "the picture could not be decoded (" + r.reader.errorString() + ")";
  return img;
}

QImage decodeCovering(const std::string& bytes, QSize size) {
  CheckedReader r(bytes);
  // An empty target is refused too, since it has no shape to fit. This path keeps no reason for
  // the caller.
  if (!r.acceptable() || size.isEmpty()) return {};
  // The part of the picture that covers `size` once scaled: the picture's
  // side that is short for the shape of `size` is taken whole.
  const QSize full = r.full;
  // The target's shape is grown until it just fits in the picture. For a 400 x 300 picture and a
  // 100 x 100 target the part is 300 x 300, cut from x 50, y 0.
  QSize part = size.scaled(full, Qt::KeepAspectRatio);
  // Whole-number scaling can bring a side down to 0: a 1000 x 1 target on that picture gives 400 x
  // 0, which becomes 400 x 1.
  part = part.boundedTo(full).expandedTo(QSize(1, 1));
  r.reader.setClipRect(QRect(QPoint((full.width() - part.width()) / 2, (full.height() - part.height()) / 2), part));
  // The reader clips first and scales the clipped part afterwards, so the clip above is in the
  // picture's own pixels.
  r.reader.setScaledSize(size);
  return r.reader.read();
}

QString droppedNote(int dropped) {
  // Starts with a semicolon so it can be added to the end of another message; a count of zero or
  // less adds nothing.
  return dropped > 0 ? QString("; %1 past the page size dropped").arg(dropped) : QString();
}

QScrollArea* fillWithScrollArea(QWidget* page) {
  // The page must not have a layout yet, since a widget takes only one. The caller puts its
  // content into the returned area.
  auto* outer = new QVBoxLayout(page);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  // Tab goes to the controls inside; a pane around them would be a stop with nothing to say.
  scroll->setFocusPolicy(Qt::NoFocus);
  outer->addWidget(scroll);
  return scroll;
}

QLabel* makeHeading(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setTextFormat(Qt::PlainText);
  QFont f = l->font();
  f.setPixelSize(20);
  f.setBold(true);
  l->setFont(f);
  l->setContentsMargins(8, 8, 8, 8);
  return l;
}

QPushButton* makeFilledButton(std::string_view icon, const QString& text, const QColor& fill, QWidget* parent) {
  auto* b = new QPushButton(companionIcon(icon, Qt::white), text, parent);
  b->setIconSize(QSize(24, 24));
  b->setCursor(Qt::PointingHandCursor);
  b->setMinimumHeight(36);
  setButtonFill(b, fill);
  return b;
}

void setButtonFill(QPushButton* b, const QColor& asked) {
  // The white label reads on the fill: a pale fill takes a deeper shade of its hue.
  QColor fill = QColor::fromRgb(readableOn(asked.rgb() & 0xFFFFFF, 0xFFFFFF, kTextContrast));
  // The contrast step sees only red, green and blue, so the transparency is put back here. A black
  // at 138 of 255 keeps its 0.54, and the contrast is reckoned as if the fill were opaque.
  fill.setAlpha(asked.alpha());
  auto css = [](const QColor& c) {
    return QString("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF(), 0, 'f', 2);
  };
  const QString sheet = QString(
                            "QPushButton { background: %1; color: white; border: none; border-radius: 4px;"
                            " padding: 0px; font-weight: 600; }"
                            "QPushButton:pressed { background: %2; }")
                            .arg(css(fill), css(fill.darker(120)));
  // Setting a style sheet makes Qt restyle the widget, so an unchanged one is skipped.
  if (b->styleSheet() != sheet) b->setStyleSheet(sheet);
}

}  // namespace qm
