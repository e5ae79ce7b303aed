#pragma once
// The recommended videos: a pager over a grid of video cards, each with its
// thumbnail (loaded in the background), title, uploader and buttons.
#include <deque>
#include <map>
#include <vector>

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include "appcore/contentlists.h"

class QLabel;
class QPushButton;

namespace qm {

struct PageContext;
class Translator;
class LoadingBox;
class PagerBar;

// Loads pictures from their addresses in the background, a few at a time,
// each within a size limit; a picture that fails shows the placeholder.
class ThumbnailLoader : public QObject {
  Q_OBJECT
 public:
  static constexpr int kParallel = 4;
  static constexpr qint64 kMaxBytes = 4 * 1024 * 1024;
  ThumbnailLoader(PageContext& home, QSize size, QObject* parent = nullptr);
  // Shows the picture of `address` on `target` once it is loaded.
  void load(const QString& address, QLabel* target);
  // Drops what is queued (a new page replaces the cards).
  void clearQueue();
  int running() const { return running_; }
  int loaded() const { return loaded_; }
  int failed() const { return failed_; }

 signals:
  void settled();

 private:
  struct Job {
    QString address;
    QPointer<QLabel> target;
  };
  void pump();
  void finish(const Job& job, const QPixmap& picture);
  PageContext& home_;
  QSize size_;
  std::deque<Job> queue_;
  std::map<QString, QPixmap> done_;
  int running_ = 0, loaded_ = 0, failed_ = 0;
};

class VideoCard : public QWidget {
  Q_OBJECT
 public:
  VideoCard(const DVideo& v, const QColor& primary, const Translator& tr, QWidget* parent = nullptr);
  const DVideo& video() const { return video_; }
  QLabel* thumbnail() const { return thumbnail_; }
  QPushButton* openVideo() const { return openVideo_; }
  QPushButton* openBuild() const { return openBuild_; }
  QLabel* descriptionLabel() const { return description_; }
  void retranslate();

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  DVideo video_;
  const Translator& tr_;
  QLabel* thumbnail_;
  QLabel* description_ = nullptr;
  QPushButton* openVideo_;
  QPushButton* openBuild_ = nullptr;
};

class VideoPage : public QWidget {
  Q_OBJECT
 public:
  explicit VideoPage(PageContext& home, QWidget* parent = nullptr);
  static constexpr QSize kThumbnail{284, 160};

  const Pager& pager() const { return pager_; }
  void setPage(int page);
  void fetchpagenum();
  void fetchDVideoList();

  PagerBar* pagerBar() const { return pagerBar_; }
  LoadingBox* box() const { return box_; }
  const std::vector<VideoCard*>& cards() const { return cards_; }
  ThumbnailLoader* thumbnails() const { return thumbnails_; }

 signals:
  void listSettled();

 private:
  void retranslate();

  PageContext& home_;
  Pager pager_;
  quint64 serial_ = 0;
  PagerBar* pagerBar_;
  LoadingBox* box_;
  QWidget* grid_;
  std::vector<VideoCard*> cards_;
  ThumbnailLoader* thumbnails_;
};

}  // namespace qm
