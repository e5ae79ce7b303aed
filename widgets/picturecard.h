#pragma once
#include <functional>
#include <string_view>

#include <QPixmap>
#include <QString>
#include <QWidget>

class QKeyEvent;
class QMouseEvent;

namespace qm {

using PictureLoader = std::function<QPixmap(std::string_view path)>;

// A picture fitted inside a white card with rounded corners and a shadow of
// the given elevation. A tap emits clicked() and shows a light blue splash.
// Given a focus policy, it is a button to the keyboard (Space or Enter
// emits clicked(), a ring shows the focus) and to assistive technology.
class PictureCard : public QWidget {
  Q_OBJECT
 public:
  // `load` reads the picture of a path (the app's asset loader).
  PictureCard(QSize pictureSize, int elevation, PictureLoader load, QWidget* parent = nullptr);
  // Shows the picture at a path; the same path twice loads nothing.
  void setImage(std::string_view path);
  const QString& imagePath() const { return path_; }
  // What the picture shows, for its tooltip and screen readers.
  void setName(const QString& name);

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  PictureLoader load_;
  QPixmap pixmap_;
  QString path_;
  bool pressed_ = false;
};

}  // namespace qm
