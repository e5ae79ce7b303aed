#pragma once
// The main page frame: app bar, the vertically scrolling body with the
// five-column responsive grid, column 5 (build functions and bar scales), the
// snack bars and the floating speed dial.
//
// Grid: 12 units; tiers xs < 576, sm < 768, md < 992, lg < 1200, xl from 1200
// on, by the page's width W. Columns 1 to 4 take 12 units below lg (so all five
// stack below 992) and 3 from lg on; column 5 takes 12, or 6 from lg on.
// Column 1 is H high; columns 2 to 4 are H high and scroll on their own only
// while W > 1200, else they are as tall as their content; H is the page's
// height less 200 when that exceeds 800, else 800.
//
// Panels go into slots; until a panel is put in, its slot holds a card with
// the panel's title only. The frame registers itself with the page and
// refreshes the damage panels and whatever else it owns on every refresh.
#include <array>
#include <functional>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "app/panel.h"
#include "widgets/scrollstops.h"

class QLabel;
class QScrollArea;
class QVBoxLayout;
class QAbstractButton;
class QToolButton;

namespace qm {

struct PageContext;
class PanelCard;
class SpeedDial;
class StopSlider;
class TabRound;
class SnackBarHost;
struct PanelDesc;

enum class Tier { xs, sm, md, lg, xl };
Tier tierOf(int width);
// Units of 12 that a column (1..5) takes in a tier.
int columnSpan(int column, Tier tier);
// The column height H for a page height.
double columnHeight(int pageHeight);
// Whether columns 2 to 4 have the fixed height H and scroll on their own.
inline bool columnsScrollOnTheirOwn(int width) { return width > 1200; }
// Whether the speed dial shows its five navigation entries.
inline bool showsNavigationEntries(int width) { return width < 1200; }

// What the frame's buttons and entries do beyond the frame itself. Each may be
// left empty: its button or speed-dial entry is then hidden (the import by id
// also counts as wired while the page has its own import dialog).
struct FrameActions {
  std::function<void()> importData, exportData, shareBuild, pasteBuild, saveBuild;
  std::function<void()> dialPasteBuild;
  std::function<void()> openDamageCard;     // "Character Damage Card"
  std::function<void()> openPanelAnalysis;  // "Panel Analysis"
  std::function<void()> importFromUid;      // empty: the page's openImportDialog
  // The unreleased-content swipe's callback: true when both strokes completed.
  std::function<void(bool)> unreleasedSwipe;
};

class PageFrame : public QWidget, public Panel, public RevealsStops {
  Q_OBJECT
 public:
  // The panels of columns 1 to 4, in page order.
  enum class Slot {
    characterColumn,
    equipmentColumn,
    basicPanel,
    critPanel,
    damagePlusPanel,
    reactionPanel,
    enemyResistancePanel,
    enemyDefencePanel,
    optionsPanel,
    normalAttackPanel,
    skillPanel,
    burstPanel,
    reactionsDamagePanel,
  };
  static constexpr int kSlotCount = 13;

  explicit PageFrame(PageContext& page, QWidget* parent = nullptr);
  ~PageFrame() override;

  void refresh(const CalcState& state) override;

  // Puts a panel in its slot in place of what was there (deleted). The keys of
  // the Basic and Options panels follow the widget.
  void setSlotWidget(Slot slot, QWidget* w);
  QWidget* slotWidget(Slot slot) const { return slots_[static_cast<std::size_t>(slot)]; }
  // Shows a damage panel (data) in a column-4 slot; the frame refreshes it.
  void setDamagePanel(Slot slot, const PanelDesc& desc);

  FrameActions& actions() { return actions_; }
  // Enables or disables the buttons and speed-dial entries of an action.
  void setActionEnabled(std::function<void()> FrameActions::*action, bool enabled);

  // A tap that no control takes: the focused field loses the focus (and an
  // open speed dial closes).
  void onPageTap();
  // The speed dial's scroll entries.
  void onScrollToTop();
  void onScrollToBasicPanel();
  void onScrollToOptionsPanel();
  void onScrollToDmgPanel();
  void onScrollToMoreFunctions();
  void onResetBuffs();

  // For tests and the window: the parts of the frame.
  QWidget* column(int index) const { return columns_[static_cast<std::size_t>(index)]; }
  QWidget* grid() const { return grid_; }
  QScrollArea* body() const { return body_; }
  SpeedDial* speedDial() const { return dial_; }
  SnackBarHost* snackBars() const { return snack_; }
  StopSlider* statScaleSlider() const { return statSlider_; }
  StopSlider* dmgScaleSlider() const { return dmgSlider_; }
  QLabel* versionLabel() const { return version_; }
  QWidget* appBarShadow() const { return shadow_; }
  Tier tier() const { return tierOf(width()); }

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  // Tab and Shift+Tab go round the page in reading order (see tabRound), each
  // stop scrolled into view.
  bool focusNextPrevChild(bool next) override;

 private:
  struct DamageSlot;
  QWidget* makeAppBar();
  QWidget* makeFunctions();
  void makeSpeedDial();
  void placeSlot(Slot slot, QWidget* w);
  void applyWidth();
  void applyTheme();
  void holdLayouts(bool hold);
  void fitTitle();
  // The control a tap pressed keeps its place on the screen through the
  // refresh the tap causes: the rows it adds or removes above it in its
  // column are scrolled away.
  void takeAnchor();
  void keepAnchor();
  // The stops of the page in the order Tab takes them: the app bar, the
  // slots (see kTabOrder), column 5, then the rest of the frame in the
  // window's order.
  TabRound tabRound();
  // Scrolls a stop into view, clear of the closed speed dial.
  void reveal(QWidget* w) override;
  QPointer<QWidget> tapped_;
  QPointer<QWidget> anchor_;
  int anchorY_ = 0;
  const QEvent* lastPress_ = nullptr;  // compared, never followed
  quint64 lastPressStamp_ = 0;

  PageContext& page_;
  FrameActions actions_;
  QLabel* title_ = nullptr;
  QLabel* version_ = nullptr;
  QWidget* appBar_ = nullptr;
  QToolButton* menuButton_ = nullptr;  // opens the drawer
  QWidget* shadow_ = nullptr;          // the app bar's shadow while the body is scrolled
  QScrollArea* body_ = nullptr;
  QWidget* grid_ = nullptr;
  std::array<QWidget*, 5> columns_{};
  std::array<QVBoxLayout*, 5> columnLists_{};
  std::array<QWidget*, kSlotCount> slots_{};
  std::vector<DamageSlot> damage_;
  std::vector<PanelCard*> placeholders_;
  struct ActionControl {
    std::function<void()> FrameActions::*action;
    QAbstractButton* button;  // a button of column 5, or
    int entry;                // an entry of the speed dial (-1 for none)
  };
  bool isWired(std::function<void()> FrameActions::*action) const;
  void runAction(std::function<void()> FrameActions::*action);
  void applyActions();
  std::vector<std::pair<QAbstractButton*, const char*>> buttons_;
  std::vector<ActionControl> actionControls_;
  QLabel* statLabel_ = nullptr;
  QLabel* dmgLabel_ = nullptr;
  StopSlider* statSlider_ = nullptr;
  StopSlider* dmgSlider_ = nullptr;
  QLabel* credit_ = nullptr;
  SpeedDial* dial_ = nullptr;
  SnackBarHost* snack_ = nullptr;
  std::array<int, 5> navEntries_{};
  int themeIndex_ = -1;
};

}  // namespace qm
