// One refresh of the main page with a typical build, offscreen: the
// character from the theme, buildcalc, every panel updated in place, then the
// layout and paint that the refresh causes.
#include <benchmark/benchmark.h>

#include <memory>

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "app/core/settings.h"
#include "app/homepage.h"
#include "app/themestore.h"
#include "app/translator.h"
#include "calc/damagelines.h"
#include "calc/engine.h"
#include "calc/statpanels.h"
#include "page/bars.h"
#include "page/frame.h"
#include "page/kit.h"

namespace {

using namespace qm;

QApplication& app() {
  static int argc = 1;
  static char name[] = "qm_bench";
  static char* argv[] = {name, nullptr};
  static QApplication* a = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    auto* created = new QApplication(argc, argv);
    QApplication::setStyle("Fusion");
    QCoreApplication::setOrganizationName("QuellmarkBench");
    QCoreApplication::setApplicationName("QuellmarkBench");
    return created;
  }();
  return *a;
}

// The normal-attack block of the first character: four tiles, melt lines, a combo.
const PanelDesc& normalAttackPanel() {
  const AttackType normal = AttackType::normal, charged = AttackType::charged, plunge = AttackType::plunge;
  const Element phys = Element::physical, cryo = Element::cryo;
  static const PanelDesc panel(
      "Normal ATK DMG Panel",
      {BlockDesc(
          "tervane",
          {TileDesc({hitLine("Charged Aim Shoot Damage", &CalcState::tervaneChargedAimShootDMG, cryo, charged)
                         .amplify(Amplifier::melt, {}, 0)},
                    {hitLine("1-Hit Damage", &CalcState::ratio1hitDMG, phys, normal),
                     hitLine("2-Hit Damage", &CalcState::ratio2hitDMG, phys, normal),
                     hitLine("3-Hit Damage", &CalcState::ratio3hitDMG, phys, normal),
                     hitLine("4-Hit Damage", &CalcState::ratio4hitDMG, phys, normal),
                     hitLine("5-Hit Damage", &CalcState::ratio5hitDMG, phys, normal),
                     hitLine("6-Hit Damage", &CalcState::ratio6hitDMG, phys, normal),
                     hitLine("Aim Shoot Damage", &CalcState::ratioAimShootDMG, phys, normal),
                     hitLine("Plunge Damage", &CalcState::ratioPlungeDMG, phys, plunge),
                     hitLine("Low Plunge Damage", &CalcState::ratioLPlungeDMG, phys, plunge),
                     hitLine("High Plunge Damage", &CalcState::ratioHPlungeDMG, phys, plunge)},
                    true),
           TileDesc({hitLine("Glissara Arrow", &CalcState::tervaneGlissaraArrowDMG, cryo, charged)
                         .amplify(Amplifier::melt)}),
           TileDesc({hitLine("Glissara Bloom", &CalcState::tervaneGlissaraArrowBloomDMG, cryo, charged)
                         .withBonus({&CalcState::quintarelDMGpercent})
                         .amplify(Amplifier::melt)}),
           TileDesc({loopLine(comboTitle(),
                              {HitDesc{{{&CalcState::tervaneGlissaraArrowDMG, TermType::allatk}}, {}, false, 1.0},
                               HitDesc{{{&CalcState::tervaneGlissaraArrowBloomDMG, TermType::allatk}},
                                       {&CalcState::quintarelDMGpercent},
                                       false,
                                       1.0}},
                              cryo, charged)
                         .amplify(Amplifier::melt)})})});
  return panel;
}

// The stat cards of column 3, drawn with the stat block views.
class StatCards : public QWidget, public Panel {
 public:
  StatCards(HomePageState& page, PageFrame& frame) : page_(page) {
    const PanelFrameSlot cards[] = {{&panels::basicPanel, PageFrame::Slot::basicPanel},
                                    {&panels::critPanel, PageFrame::Slot::critPanel},
                                    {&panels::damageBonusPanel, PageFrame::Slot::damagePlusPanel},
                                    {&panels::reactionPanel, PageFrame::Slot::reactionPanel}};
    for (const auto& s : cards) {
      const panels::PanelDef& def = s.def();
      auto* card = new PanelCard(def.title);
      for (const panels::BlockDef& b : def.blocks) {
        blocks_.push_back(new StatBlockWidget(b));
        card->addWidget(blocks_.back());
      }
      frame.setSlotWidget(s.slot, card);
    }
    page.addPanel(this, this);
  }
  void refresh(const CalcState& s) override {
    for (StatBlockWidget* b : blocks_) b->refresh(s, page_.statScale);
  }

 private:
  struct PanelFrameSlot {
    const panels::PanelDef& (*def)();
    PageFrame::Slot slot;
  };
  HomePageState& page_;
  std::vector<StatBlockWidget*> blocks_;
};

struct Page {
  CalcState state;
  std::unique_ptr<Translator> translator;
  std::unique_ptr<ThemeStore> themes;
  std::unique_ptr<HomePageState> page;
  PageFrame* frame = nullptr;
  StatCards* stats = nullptr;

  Page() {
    app();
    setBarAnimationsEnabled(false);
    translator = std::make_unique<Translator>(QM_ASSET_DIR, "en_US");
    themes = std::make_unique<ThemeStore>();
    themes->setTheme(0);
    themes->apply();
    page = std::make_unique<HomePageState>(state, *themes, *translator, AppSettings{}, StartupTimings{});
    frame = new PageFrame(*page);
    page->setFrame(frame);
    frame->setDamagePanel(PageFrame::Slot::normalAttackPanel, normalAttackPanel());
    stats = new StatCards(*page, *frame);
    // A typical build: the first character with a full set of sub stats and a few buffs.
    state.level = 90;
    state.stat1CRpercentOn = state.stat1CDpercentOn = state.stat2atkpercentOn = true;
    state.stat1CRpercent = 7.0;
    state.stat1CDpercent = 14.0;
    state.stat2atkpercent = 9.9;
    state.pyro2On = true;
    page->resize(1600, 1000);
    page->show();
    for (auto* t : frame->findChildren<ExpansionTile*>()) t->setExpanded(true);
    refreshOnce();
  }
  void refreshOnce() {
    const int n = page->refreshCount();
    page->requestRefresh();
    while (page->refreshCount() == n) QApplication::processEvents();
    QApplication::processEvents();  // the layout and paint the refresh asked for
  }
};

Page& page() {
  static Page* p = new Page;
  return *p;
}

// Request, refresh, layout and paint, with one input changed each time.
void BM_PageRefreshFull(benchmark::State& st) {
  Page& p = page();
  for (auto _ : st) {
    p.state.cryo2On = !p.state.cryo2On;  // changes crit values and so every damage line
    p.refreshOnce();
  }
}
BENCHMARK(BM_PageRefreshFull)->Unit(benchmark::kMillisecond);

// The same without layout and paint: buildcalc and the panels' updates.
void BM_PageRefreshPanelsOnly(benchmark::State& st) {
  Page& p = page();
  for (auto _ : st) {
    p.state.cryo2On = !p.state.cryo2On;
    buildcalc(p.state);
    p.frame->refresh(p.state);
    p.stats->refresh(p.state);
  }
  QApplication::processEvents();
}
BENCHMARK(BM_PageRefreshPanelsOnly)->Unit(benchmark::kMillisecond);

// Refresh and the layout it asks for, without paint.
void BM_PageRefreshAndLayout(benchmark::State& st) {
  Page& p = page();
  for (auto _ : st) {
    p.state.cryo2On = !p.state.cryo2On;
    buildcalc(p.state);
    p.frame->refresh(p.state);
    p.stats->refresh(p.state);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  }
  QApplication::processEvents();
}
BENCHMARK(BM_PageRefreshAndLayout)->Unit(benchmark::kMillisecond);

// The damage lines' view models alone.
void BM_DamageBlockEvaluate(benchmark::State& st) {
  CalcState s;
  s.character = "tervane";
  buildcalc(s);
  BlockView v;
  for (auto _ : st) {
    evaluateBlock(normalAttackPanel().blocks[0], s, v);
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_DamageBlockEvaluate)->Unit(benchmark::kMicrosecond);

}  // namespace
