#pragma once
// The web links page: three tabs, each an outside web tool with its picture
// and a button that opens it in the browser. Addresses come from settings;
// a tab without its address has its button disabled.
#include <array>
#include <string>

#include <QPixmap>

#include <QWidget>

class QLabel;
class QPushButton;
class QTabWidget;

namespace qm {

struct PageContext;

class WebsitePage : public QWidget {
  Q_OBJECT
 public:
  explicit WebsitePage(PageContext& home, QWidget* parent = nullptr);
  QTabWidget* tabs() const { return tabs_; }
  QPushButton* button(int tab) const { return tabViews_[static_cast<std::size_t>(tab)].button; }
  QLabel* picture(int tab) const { return tabViews_[static_cast<std::size_t>(tab)].picture; }

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  struct TabView {
    QLabel* picture = nullptr;
    QPushButton* button = nullptr;
    QPixmap loaded;
  };
  void retranslate();
  void loadPicture(int tab, const std::string& address);
  void placePictures();

  PageContext& home_;
  QTabWidget* tabs_;
  std::array<TabView, 3> tabViews_;
};

}  // namespace qm
