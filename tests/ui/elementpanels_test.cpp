// The skill, burst and reactions cards as widgets: which bars follow the
// damage scale, the reaction rows' texts and the card left out for four
// characters.
#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QScrollBar>

#include "calc/elementpanels.h"
#include "calc/engine.h"
#include "calc/format.h"
#include "tests/ui/app_fixture.h"
#include "widgets/damageblockwidget.h"
#include "widgets/damagelinewidget.h"
#include "widgets/damagepanelcard.h"
#include "widgets/hscroll.h"
#include "widgets/texts.h"
#include "widgets/translator.h"

namespace qm {
namespace {

class ElementCards : public qmtest::IsolatedTest {
 protected:
  void SetUp() override {
    IsolatedTest::SetUp();
    translator = std::make_unique<Translator>(QM_SOURCE_DIR "/assets", "en_US");
  }
  void TearDown() override {
    translator.reset();
    IsolatedTest::TearDown();
  }
  CalcState stateOf(const char* character) {
    CalcState s;
    s.character = character;
    s.level = 90;
    buildcalc(s);
    return s;
  }
  QString T(const char* key) const { return translator->T(key); }
  std::unique_ptr<Translator> translator;
};

std::vector<DamageLineWidget*> linesOf(const DamagePanelCard& card) {
  std::vector<DamageLineWidget*> out;
  for (DamageBlockWidget* b : card.blockViews())
    for (DamageLineWidget* l : b->lines()) out.push_back(l);
  return out;
}

DamageLineWidget* titled(const DamagePanelCard& card, const QString& prefix) {
  for (DamageLineWidget* l : linesOf(card))
    if (l->titleText().startsWith(prefix)) return l;
  return nullptr;
}

// Plain reaction bars are damage / 50 whatever the scale; the critical form
// is a damage triple and follows the scale.
TEST_F(ElementCards, ReactionBarsAndTheCriticalForm) {
  CalcState s = stateOf("tervane");
  DamagePanelCard card(reactionsPanel(), *translator);
  card.show();
  for (int scale : {10, 1}) {
    card.update(s, scale);
    DamageLineWidget* ec = titled(card, "Electro-Charged:(240.0% × 2)");
    ASSERT_TRUE(ec);
    EXPECT_EQ(ec->valuesRowTexts(),
              (QStringList{"DMG:", QString::fromStdString(fmt::oneDecimal(s.electrochargedDMG)) + " × 2"}));
    EXPECT_DOUBLE_EQ(ec->bars()->targets().at(0).width, s.electrochargedDMG / 50);
    DamageLineWidget* swirlPyro = nullptr;
    for (DamageLineWidget* l : linesOf(card))
      if (!l->isHidden() && l->valuesRowTexts().value(0) == "DMG on Pyro:") swirlPyro = l;
    ASSERT_TRUE(swirlPyro);
  }

  s.faylinneconstellation2On2 = true;
  card.update(s, 10);
  DamageLineWidget* bloom = titled(card, "Bloom:(400.0%)");
  ASSERT_TRUE(bloom);
  // The plain Bloom row hides and the critical one shows under the same header.
  int shownBlooms = 0;
  for (DamageLineWidget* l : linesOf(card))
    if (!l->isHidden() && l->titleText() == "Bloom:(400.0%)") {
      ++shownBlooms;
      bloom = l;
    }
  EXPECT_EQ(shownBlooms, 1);
  EXPECT_EQ(bloom->kind(), LineKind::precomputed);
  EXPECT_EQ(bloom->valuesRowTexts().value(0), "Non-Crit:");
  const double wide = bloom->bars()->targetExtent();
  card.update(s, 1);
  EXPECT_NEAR(bloom->bars()->targetExtent(), wide / 10, 1e-9);
  EXPECT_DOUBLE_EQ(wide, damageBarWidth(s.bloomDMG * 2, 10));
}

// Of the reaction rows whose bars outgrow the card, only Bellanth Cores Bloom
// shows a scroll bar; the Brinavelle row scrolls sideways without one.
TEST_F(ElementCards, OnlyBellanthCoresBloomShowsAScrollBar) {
  CalcState s = stateOf("sennali");
  s.nacrelle4On = true;
  buildcalc(s);
  DamagePanelCard card(reactionsPanel(), *translator);
  card.resize(60, 2000);  // narrower than either bar
  card.show();
  card.update(s, 10);
  qmtest::settleLayouts();
  auto boxOf = [&](const QString& prefix) -> HScroll* {
    DamageLineWidget* l = titled(card, prefix);
    return l && l->isVisible() ? l->findChild<HScroll*>() : nullptr;
  };
  HScroll* brinavelle = boxOf(T("Brinavelle"));
  HScroll* bellanth = boxOf(T("Bellanth Cores Bloom"));
  ASSERT_TRUE(brinavelle && bellanth);
  for (HScroll* box : {brinavelle, bellanth}) EXPECT_GT(box->horizontalScrollBar()->maximum(), 0);
  EXPECT_FALSE(brinavelle->horizontalScrollBar()->isVisible());
  EXPECT_TRUE(bellanth->horizontalScrollBar()->isVisible());
}

// tervane's and gummel's HP bars keep their width when the scale changes;
// dovrasi's regeneration bar follows it.
TEST_F(ElementCards, ValueRowBars) {
  struct Case {
    const char* character;
    const char* prefix;
    bool scaled;
  };
  const Case cases[] = {{"tervane", "Trail of the Sarrowin HP", false},
                        {"gummel", "Bovarrek: Ruddhorn Burst HP", false},
                        {"dovrasi", "Gellinth Regeneration", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.character);
    CalcState s = stateOf(c.character);
    DamagePanelCard card(skillPanel(), *translator);
    card.show();
    card.update(s, 10);
    DamageLineWidget* row = titled(card, c.prefix);
    ASSERT_TRUE(row);
    const double at10 = row->bars()->targets().at(0).width;
    EXPECT_GT(at10, 0.0);
    card.update(s, 5);
    EXPECT_DOUBLE_EQ(row->bars()->targets().at(0).width, c.scaled ? at10 / 2 : at10);
  }
}

TEST_F(ElementCards, BurstCardHiddenForFourCharacters) {
  DamagePanelCard card(burstPanel(), *translator);
  card.show();
  for (const char* c : {"gummel", "pellarn", "vorhun", "faylinne"}) {
    card.update(stateOf(c), 10);
    EXPECT_TRUE(card.isHidden()) << c;
  }
  card.update(stateOf("tervane"), 10);
  EXPECT_FALSE(card.isHidden());
  EXPECT_TRUE(titled(card, T("Ilmarrow/per Ice Shard")));
}

// Texts become selectable when the pointer first reaches them, and stay so
// through later refreshes.
TEST_F(ElementCards, TextsSelectableOnceThePointerEnters) {
  DamagePanelCard card(reactionsPanel(), *translator);
  card.show();
  const CalcState s = stateOf("tervane");
  card.update(s, 10);
  DamageLineWidget* line = titled(card, "Superconduct");
  ASSERT_TRUE(line);
  const QList<QLabel*> labels = line->findChildren<QLabel*>();
  ASSERT_FALSE(labels.isEmpty());
  QLabel* title = labels.front();
  EXPECT_FALSE(title->textInteractionFlags() & Qt::TextSelectableByMouse);
  QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QApplication::sendEvent(title, &enter);
  EXPECT_TRUE(title->textInteractionFlags() & Qt::TextSelectableByMouse);
  card.update(s, 5);
  EXPECT_TRUE(title->textInteractionFlags() & Qt::TextSelectableByMouse);
  EXPECT_EQ(withoutBreaks(title->text()), line->titleText());
}

}  // namespace
}  // namespace qm
