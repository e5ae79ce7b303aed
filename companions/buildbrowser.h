#pragma once
// The build browser: the character filter, the verified builds with their
// pager, the builds saved on this device, and the community builds with
// their pager.
#include <functional>
#include <string>

#include <QWidget>

#include "appcore/contentlists.h"

class QComboBox;
class QLabel;

namespace qm {

class CardBand;
struct PageContext;
class LoadingBox;
class PagerBar;

class BuildBrowserPage : public QWidget {
  Q_OBJECT
 public:
  explicit BuildBrowserPage(PageContext& home, QWidget* parent = nullptr);

  // ---- State -------------------------------------------------------------------------
  const std::string& selectedcharacter() const { return selectedcharacter_; }
  const Pager& communityPager() const { return community_.pager; }
  const Pager& verifiedPager() const { return verified_.pager; }
  int savedRefreshes() const { return savedRefreshes_; }

  // ---- Actions -------------------------------------------------------------------------
  // Sets the filter; both lists go back to their first page.
  void selectCharacter(const std::string& key);
  void setPage(bool verified, int page);
  void onOpenLink(const QString& id);
  void onCopyPanel(QWidget* context, const QString& code);
  // Asks first; removes the entry only while it still holds `code`.
  void onDeletePanel(int number, const QString& code);
  // Asked before a saved build is deleted; the default opens a dialog.
  std::function<bool(QWidget* parent, int number)> confirmDelete;

  // ---- Views, for tests ----------------------------------------------------------------
  QComboBox* filter() const { return filter_; }
  CardBand* band(bool verified) const { return verified ? verified_.band : community_.band; }
  LoadingBox* box(bool verified) const { return verified ? verified_.box : community_.box; }
  PagerBar* pagerBar(bool verified) const { return verified ? verified_.pagerBar : community_.pagerBar; }
  QWidget* savedSection() const { return savedSection_; }
  CardBand* savedBand() const { return savedBand_; }

 signals:
  // A list finished loading (or failed); for tests.
  void listSettled(bool verified);

 private:
  struct Section {
    bool verified = false;
    Pager pager;
    quint64 serial = 0;
    LoadingBox* box = nullptr;
    CardBand* band = nullptr;
    PagerBar* pagerBar = nullptr;
  };
  void request(Section& s);
  void loadSaved();
  void retranslate();

  PageContext& home_;
  std::string selectedcharacter_ = "ALL";
  int savedRefreshes_ = 1;
  Section community_, verified_;
  QComboBox* filter_;
  QLabel* verifiedHeading_;
  QLabel* communityHeading_;
  QLabel* savedHeading_;
  QWidget* savedSection_;
  CardBand* savedBand_;
};

}  // namespace qm
