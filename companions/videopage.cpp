/*
 * Shows one page of videos from the content server as cards and fills in their pictures
 * afterwards. The page asks for the page count and for the list separately; a good list reply
 * replaces the cards and hands each card's picture address to the loader. Both replies write to
 * the same pager, and a serial number ties a list reply to the latest request. The loader keeps
 * its results by address across page turns, so a picture already fetched shows at once when its
 * page comes back.
 */
#include "companions/videopage.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/assets.h"
#include "appcore/urls.h"
#include "app/pagecontext.h"
#include "app/http.h"
#include "app/themestore.h"
#include "companions/companionkit.h"
#include "widgets/console.h"
#include "widgets/flowlayout.h"
#include "widgets/texts.h"
#include "widgets/translator.h"

namespace qm {

namespace {

QString fromStd(const std::string& s) { return QString::fromStdString(s); }

// The mark fills a centred square half as long as the shorter side: for 284 x 160 that is 80 x 80
// at (102, 40).
QPixmap placeholderPicture(QSize size) {
  QPixmap pm(size);
  pm.fill(QColor(0xEE, 0xEE, 0xEE));
  QPainter p(&pm);
  const QPixmap mark = assetPixmap(kPlaceholderImage);
  const int side = std::min(size.width(), size.height()) / 2;
  p.drawPixmap(QRect((size.width() - side) / 2, (size.height() - side) / 2, side, side), mark);
  return pm;
}

// The picture of the bytes, covering `size`; a null pixmap when the bytes are
// no picture or a too large one.
QPixmap thumbnailOf(const std::string& bytes, QSize size) {
  const QImage img = decodeCovering(bytes, size);
  return img.isNull() ? QPixmap() : QPixmap::fromImage(img);
}

}  // namespace

// ---- Thumbnails --------------------------------------------------------------------------------

ThumbnailLoader::ThumbnailLoader(PageContext& home, QSize size, QObject* parent)
    : QObject(parent), home_(home), size_(size) {}

// The placeholder goes on first, so a label has a picture while its own is queued, loading or
// failed.
void ThumbnailLoader::load(const QString& address, QLabel* target) {
  target->setPixmap(placeholderPicture(size_));
  // Failures are remembered too, as null pixmaps: such an address keeps the placeholder and is not
  // asked for again.
  if (auto it = done_.find(address); it != done_.end()) {
    if (!it->second.isNull()) target->setPixmap(it->second);
    return;
  }
  queue_.push_back({address, target});
  pump();
}

// Requests already running go on. Their pictures still reach done_, and the QPointer in the job
// keeps a deleted label from being touched.
void ThumbnailLoader::clearQueue() { queue_.clear(); }

// Starts jobs until kParallel are running or the queue is empty. Each reply calls it again, which
// keeps the queue moving. settled() can come more than once for a page: a refused address loaded
// while nothing runs finishes at once and emits it before the next card is loaded.
void ThumbnailLoader::pump() {
  while (running_ < kParallel && !queue_.empty()) {
    Job job = queue_.front();
    queue_.pop_front();
    // The label went away while the job waited, so nothing is fetched and neither counter moves.
    if (!job.target) continue;
    if (!isWebUrl(job.address.toStdString())) {
      // Only http and https pictures are fetched.
      finish(job, {});
      continue;
    }
    // Counted before the request and taken back first thing in the reply, so the pump() at the
    // reply's end sees the free slot.
    ++running_;
    HttpOptions o;
    o.maxBytes = kMaxBytes;
    o.maxJsonDepth = 0;
    home_.http.get(
        job.address, this,
        [this, job](const HttpReply& r) {
          --running_;
          // A status other than 200 gives a null picture, which finish() counts as a failure just
          // like bytes that do not decode.
          finish(job, r.status == 200 ? thumbnailOf(r.body, size_) : QPixmap());
          pump();
        },
        o);
  }
  if (running_ == 0 && queue_.empty()) emit settled();
}

void ThumbnailLoader::finish(const Job& job, const QPixmap& picture) {
  // Stored before the target is looked at: a picture whose card is already gone still serves a
  // later visit to that page.
  done_[job.address] = picture;
  if (picture.isNull()) {
    ++failed_;
    return;  // the placeholder stays
  }
  ++loaded_;
  if (job.target) job.target->setPixmap(picture);
}

// ---- Card --------------------------------------------------------------------------------------

VideoCard::VideoCard(const DVideo& v, const QColor& primary, const Translator& tr, QWidget* parent)
    : QWidget(parent), video_(v), tr_(tr) {
  // 320 less the 18 px margins on both sides leaves 284, the thumbnail's width; change the three
  // numbers together.
  setFixedWidth(320);
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(18, 18, 18, 18);
  col->setSpacing(4);
  thumbnail_ = new QLabel;
  thumbnail_->setFixedSize(VideoPage::kThumbnail);
  col->addWidget(thumbnail_);
  // A missing text gives an empty label rather than none, and a null colour keeps the label's own.
  auto text = [](const std::optional<std::string>& s, int px, const char* color) {
    QLabel* l = makeText(px, true);
    l->setTextFormat(Qt::PlainText);  // server texts are never markup
    l->setWordWrap(true);
    l->setText(fromStd(s.value_or("")));
    if (color) l->setStyleSheet(QString("color: %1;").arg(color));
    return l;
  };
  QLabel* title = text(v.title, 16, nullptr);
  title->setObjectName("videoTitle");
  col->addWidget(title);
  col->addWidget(text(v.user, 15, "#9e9e9e"));
  col->addSpacing(10);
  openVideo_ = makeFilledButton("video", {}, primary);
  openVideo_->setObjectName("openVideo");
  openVideo_->setMinimumHeight(40);
  col->addWidget(openVideo_);
  connect(openVideo_, &QPushButton::clicked, this,
          [this] { openOutsideLink(fromStd(video_.videolink.value_or("")), true); });
  // The description hangs on the build link: without one, neither is shown and openBuild_ stays
  // null, which retranslate() checks for.
  if (v.buildlink) {
    if (v.description) {
      col->addSpacing(10);
      description_ = text(v.description, 15, nullptr);
      description_->setObjectName("videoDescription");
      col->addWidget(description_);
    }
    col->addSpacing(10);
    openBuild_ = makeFilledButton("gear", {}, primary);
    openBuild_->setObjectName("openBuild");
    openBuild_->setMinimumHeight(40);
    col->addWidget(openBuild_);
    connect(openBuild_, &QPushButton::clicked, this,
            [this] { openOutsideLink(fromStd(video_.buildlink.value_or("")), true); });
  }
  // The buttons were made without text; this gives them their first one. Title, user and
  // description come from the server and are not translated.
  retranslate();
}

void VideoCard::retranslate() {
  openVideo_->setText(tr_.T("Open Video"));
  if (openBuild_) openBuild_->setText(tr_.T("Open Build"));
}

void VideoCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRect card = rect().adjusted(10, 10, -10, -10);
  p.setPen(Qt::NoPen);
  // Three faint boxes, the largest first, overlap into a shadow that is darkest next to the card.
  // The largest reaches 2 px past the sides and 4 px below, within the 10 px kept free around the
  // card.
  for (int i = 3; i >= 1; --i) {
    p.setBrush(QColor(0, 0, 0, 14));
    p.drawRoundedRect(card.adjusted(-i + 1, -i + 2, i - 1, i + 1), 10 + i, 10 + i);
  }
  p.setBrush(Qt::white);
  p.drawRoundedRect(card, 10, 10);
}

// ---- Page ---------------------------------------------------------------------------------------

VideoPage::VideoPage(PageContext& home, QWidget* parent)
    : QWidget(parent), home_(home), thumbnails_(new ThumbnailLoader(home, kThumbnail, this)) {
  setObjectName("videoPage");
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 8, 0, 0);
  col->setSpacing(8);
  pagerBar_ = new PagerBar(200);
  col->addWidget(pagerBar_, 0, Qt::AlignHCenter);
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  grid_ = new QWidget;
  new FlowLayout(grid_, 1, 1);
  scroll->setWidget(grid_);
  box_ = new LoadingBox(scroll, home_.themes.current().primary, home_.translator);
  col->addWidget(box_, 1);
  // On page 1 this asks for page 0, which setPage() ignores.
  connect(pagerBar_, &PagerBar::previousPressed, this, [this] { setPage(pager_.page - 1); });
  connect(pagerBar_, &PagerBar::nextPressed, this, [this] { setPage(pager_.page + 1); });
  connect(&home_.translator, &Translator::localeChanged, this, &VideoPage::retranslate);
  // The two requests run side by side and either may answer first. Both end up in pagerBar_, so it
  // has to exist by now.
  fetchpagenum();
  fetchDVideoList();
}

void VideoPage::retranslate() {
  for (VideoCard* c : cards_) c->retranslate();
  box_->retranslate();
}

// There is no upper limit here: a page past the end is asked for, and the page count in the list's
// reply then corrects the pager.
void VideoPage::setPage(int page) {
  if (page < 1 || page == pager_.page) return;
  pager_.page = page;
  fetchDVideoList();
}

void VideoPage::fetchpagenum() {
  // Silent, because fetchDVideoList() shows the message for a missing server.
  if (!home_.settings.hasContentServer()) return;
  const QString url = fromStd(joinUrl(home_.settings.contentServer, contentListPath(ContentList::VideoCount, 1, "")));
  home_.http.get(url, this, [this](const HttpReply& r) {
    PageCountReply c = parsePageCountReply(r);
    if (!c.ok) {
      consoleLine(QString("video page count: failed (%1)")
                      .arg(r.status ? QString("status %1").arg(r.status) : fromStd(failureReason(r))));
      return;
    }
    consoleLine(QString("video page count: %1").arg(c.pageCount));
    // The count moves the page back only through the list's own reply.
    const int page = pager_.page;
    pager_.count = c.pageCount;
    pager_.page = page;
    pagerBar_->show(pager_);
  });
}

void VideoPage::fetchDVideoList() {
  pagerBar_->show(pager_);
  // Raised for each call, so after quick turns from page 1 to 2 to 3 only the reply for page 3
  // still matches.
  const quint64 serial = ++serial_;
  // Pictures still waiting belong to cards about to be replaced and would hold up the new ones.
  thumbnails_->clearQueue();
  if (!home_.settings.hasContentServer()) {
    box_->showMessage(QM_KEY("The video list is not set up: no content server is configured"));
    emit listSettled();
    return;
  }
  box_->showLoading();
  const QString url =
      fromStd(joinUrl(home_.settings.contentServer, contentListPath(ContentList::Videos, pager_.page, "")));
  home_.http.get(url, this, [this, serial](const HttpReply& r) {
    // No listSettled() here: the newer request emits it when it ends.
    if (serial != serial_) {
      consoleLine("videos: a reply for an older request dropped");
      return;
    }
    VideoListReply reply = parseVideoListReply(r);
    if (!reply.ok) {
      consoleLine(QString("videos page %1: failed (%2)")
                      .arg(pager_.page)
                      .arg(r.status ? QString("status %1").arg(r.status) : fromStd(failureReason(r))));
      // The old cards stay in cards_ behind the message until a good reply replaces them.
      box_->showMessage(QM_KEY("Failed to load"));
      emit listSettled();
      return;
    }
    consoleLine(QString("videos page %1: %2 videos, %3 skipped, %4 pages")
                    .arg(pager_.page)
                    .arg(reply.items.size())
                    .arg(reply.skipped)
                    .arg(reply.pageCount) +
                droppedNote(reply.dropped));
    // When the new count moves the pager, these videos belong to a page no longer wanted: the list
    // is asked for again and this reply builds no cards.
    if (pager_.setCount(reply.pageCount)) {
      fetchDVideoList();
      return;
    }
    pagerBar_->show(pager_);
    for (VideoCard* c : cards_) {
      // deleteLater() leaves the card alive until control is back in the event loop, so it is
      // hidden now to keep it from showing among the new ones.
      c->hide();
      c->deleteLater();
    }
    cards_.clear();
    const QColor primary = home_.themes.current().primary;
    for (const DVideo& v : reply.items) {
      auto* card = new VideoCard(v, primary, home_.translator, grid_);
      grid_->layout()->addWidget(card);
      cards_.push_back(card);
      // The list counts as settled without waiting for pictures; the loader's settled() tells
      // about those.
      thumbnails_->load(fromStd(v.videoimagelink.value_or("")), card->thumbnail());
    }
    box_->showContent();
    emit listSettled();
  });
}

}  // namespace qm
