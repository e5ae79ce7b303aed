// The "Weapon" and "Artifact" tiles of the "Options Panel" on the page: the
// blocks follow the weapon and set choices, their widgets are made once per
// choice, and the chips write the state through their tap rules.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QSettings>
#include <QTest>
#include <memory>

#include "app/mainwindow.h"
#include "app/themestore.h"
#include "calc/engine.h"
#include "calc/tables.h"
#include "mainpage/frame.h"
#include "mainpage/optionspanel.h"
#include "mainpage/optionsview.h"
#include "mainpage/statpanels.h"
#include "shell/application.h"
#include "tests/ui/app_fixture.h"
#include "widgets/chip.h"
#include "widgets/statblockwidget.h"
#include "widgets/statlegendentry.h"
#include "widgets/translator.h"

namespace {

using namespace qm;
using Slot = OptionSectionView::Slot;

class EquipmentTilesTest : public qmtest::StartedPageTest {
 protected:
  // As the pickers do: the loader, then a rebuild.
  void equip(std::string_view weapon) {
    weaponstatcontrol(state(), weapon);
    refresh();
  }
  void sets(std::string_view a, std::string_view b) {
    artifactstatcontrol(state(), "A", a);
    artifactstatcontrol(state(), "B", b);
    refresh();
  }
  OptionsPanelCard* card() const {
    return qobject_cast<OptionsPanelCard*>(frame->slotWidget(PageFrame::Slot::optionsPanel));
  }
  // The n-th visible chip of the view whose text is `text` (English).
  Chip* chip(OptionSectionView* v, const QString& text, int nth = 0) const {
    for (const Slot& s : v->controls())
      if (s.chip && s.chip->text() == text && s.widget->isVisibleTo(card()) && nth-- == 0) return s.chip;
    ADD_FAILURE() << "no chip " << text.toStdString();
    return nullptr;
  }
  Chip* startingWith(OptionSectionView* v, const QString& prefix) const {
    for (const Slot& s : v->controls())
      if (s.chip && s.chip->text().startsWith(prefix) && s.widget->isVisibleTo(card())) return s.chip;
    ADD_FAILURE() << "no chip " << prefix.toStdString();
    return nullptr;
  }
  QStringList texts(OptionSectionView* v) const {
    QStringList out;
    for (const Slot& s : v->controls())
      if (s.chip && s.widget->isVisibleTo(card())) out << s.chip->text();
    return out;
  }
  // Clicks and returns whether the page refreshed.
  bool click(Chip* c) {
    if (!c) return false;
    const int before = app->page().refresher().refreshCount();
    QTest::mouseClick(c, Qt::LeftButton);
    // A refresh is posted: running what was posted shows whether one came.
    return qmtest::settle(app->page().refresher()) > 0 || app->page().refresher().refreshCount() > before;
  }
};

TEST_F(EquipmentTilesTest, TilesStandOpenAfterTheCharacterTile) {
  ASSERT_NE(card(), nullptr);
  EXPECT_TRUE(card()->weaponTile()->isExpanded());
  EXPECT_TRUE(card()->artifactTile()->isExpanded());
  EXPECT_LT(card()->characterTile()->y(), card()->weaponTile()->y());
  EXPECT_LT(card()->weaponTile()->y(), card()->artifactTile()->y());
  EXPECT_EQ(card()->weapon()->header()->text(), "Weapon bonus");
  EXPECT_EQ(card()->artifact()->header()->text(), "Artifact Bonus");
  // A weapon without options leaves the sub-header alone.
  equip("gastrow");
  EXPECT_TRUE(texts(card()->weapon()).isEmpty());
  EXPECT_TRUE(card()->weapon()->header()->isVisibleTo(card()));
}

TEST_F(EquipmentTilesTest, BlocksAreMadePerChoiceAndUpdatedInPlace) {
  select("brenwyn");
  equip("calvoran");
  OptionSectionView* w = card()->weapon();
  const int builds = w->buildCount();
  EXPECT_TRUE(click(chip(w, "7")));
  EXPECT_EQ(state().calvoranstack, 7);
  EXPECT_TRUE(startingWith(w, "Aquilorne2")->isSelected());
  EXPECT_TRUE(click(chip(w, "3")));
  EXPECT_FALSE(startingWith(w, "Aquilorne2")->isSelected());
  state().weaponref = 5;
  refresh();
  EXPECT_EQ(startingWith(w, "Aquilorne2")->text(), "Aquilorne2: At maximum stacks, DMG increases by 24%");
  EXPECT_EQ(w->buildCount(), builds);  // taps and refinements update in place
  equip("qassareth");
  EXPECT_EQ(w->buildCount(), builds + 1);
  EXPECT_EQ(texts(w).size(), 11);
  // The tile reads the translations of the language in use.
  setLocale("zh_CN");
  EXPECT_TRUE(texts(w).front().startsWith(QString::fromUtf8("普通攻击伤害")));
}

TEST_F(EquipmentTilesTest, TovariskAndTarriselTapsOnThePage) {
  select("gummel");
  equip("tovarisk");
  OptionSectionView* w = card()->weapon();
  Chip* first = startingWith(w, "Valorane1");
  Chip* second = startingWith(w, "Valorane2");
  EXPECT_TRUE(first->isSelected());
  click(first);
  EXPECT_FALSE(state().tovariskOn);
  EXPECT_TRUE(state().tovariskOn2);
  EXPECT_TRUE(second->isSelected());
  click(second);
  EXPECT_TRUE(state().tovariskOn);
  equip("tarrisel");
  click(startingWith(w, "DMG"));
  click(startingWith(w, "EM"));
  click(startingWith(w, "EM"));
  EXPECT_EQ(state().tarriselmode, 0);
}

TEST_F(EquipmentTilesTest, SetGroupsAreOneItemOfTheFlow) {
  select("gummel");
  sets("pyrelle", "pyrelle");
  OptionSectionView* a = card()->artifact();
  EXPECT_EQ(texts(a), (QStringList{"2 set: Pyro Damage +15.0% ", "4 set: Overloaded and Burning Damage + 40% ",
                                   "4 set: Vaporize and Melt Damage + 15% ",
                                   "2-Piece Set Bonus +50% of its starting value (Max 3 stacks)", "1", "2", "3"}));
  // The group's stack chips stand under its chips, inside one item of the flow.
  Chip* third = chip(a, "2-Piece Set Bonus +50% of its starting value (Max 3 stacks)");
  Chip* one = chip(a, "1");
  EXPECT_EQ(third->parentWidget()->parentWidget(), one->parentWidget()->parentWidget());
  EXPECT_GT(one->mapTo(card(), QPoint(0, 0)).y(), third->mapTo(card(), QPoint(0, third->height())).y());
  click(one);
  EXPECT_EQ(state().pyrelle4stack, 1);
  EXPECT_EQ(chip(a, "2 set: Pyro Damage +22.5% ")->text(), "2 set: Pyro Damage +22.5% ");
  click(chip(a, "1"));
  EXPECT_EQ(state().pyrelle4stack, 0);
  // Display chips: a tap changes nothing.
  EXPECT_FALSE(click(chip(a, "2 set: Pyro Damage +15.0% ")));
  EXPECT_TRUE(state().pyrelle2On);
}

TEST_F(EquipmentTilesTest, ValoraneIgnoresTapsForBowsAndToggleForSwords) {
  select("tervane");  // a bow
  sets("valorane", "valorane");
  OptionSectionView* a = card()->artifact();
  Chip* two = chip(a, "2 set: ATK +18% ");
  EXPECT_TRUE(two->isSelected());
  EXPECT_FALSE(click(two));
  EXPECT_FALSE(click(startingWith(a, "4 set")));
  EXPECT_TRUE(state().valorane2On && state().valorane4On);
  EXPECT_TRUE(chip(a, "2 set: ATK +18% ")->isSelected());
  select("sivette");  // a sword
  EXPECT_TRUE(click(chip(a, "2 set: ATK +18% ")));
  EXPECT_FALSE(state().valorane2On);
  EXPECT_FALSE(chip(a, "2 set: ATK +18% ")->isSelected());
}

// Caldrisse's emblem raises the character's own element: the custom character
// has none, so there its chip stands disabled, the reason in its tooltip.
TEST_F(EquipmentTilesTest, EmblemChipIsDisabledForTheCustomCharacter) {
  select("diy");
  equip("caldrisse");
  Chip* edge = startingWith(card()->weapon(), "Caldrisse's Edge2");
  ASSERT_NE(edge, nullptr);
  EXPECT_FALSE(edge->isEnabled());
  EXPECT_EQ(edge->toolTip(),
            edge->text() + "\nThe custom character has no element, so this changes none of its damage");
  EXPECT_FALSE(click(edge));
  EXPECT_TRUE(state().caldrisseOn2);
  select("callisra");
  equip("caldrisse");
  edge = startingWith(card()->weapon(), "Caldrisse's Edge2");
  ASSERT_NE(edge, nullptr);
  EXPECT_TRUE(edge->isEnabled());
  EXPECT_EQ(edge->toolTip(), edge->text());
  EXPECT_TRUE(click(edge));
  EXPECT_FALSE(state().caldrisseOn2);
}

TEST_F(EquipmentTilesTest, AshvaneAtTwoStacksShowsPhysicalFiftyInTheDamageBonusPanel) {
  select("gummel");
  sets("ashvane", "ashvane");
  click(chip(card()->artifact(), "1"));
  click(chip(card()->artifact(), "2"));
  ASSERT_EQ(state().ashvane4stack, 2);
  auto* bonus = qobject_cast<StatPanelCard*>(frame->slotWidget(PageFrame::Slot::damagePlusPanel));
  ASSERT_NE(bonus, nullptr);
  QString value;
  for (StatLegendEntry* e : bonus->block("physical")->legends())
    if (e && e->isVisibleTo(bonus) && e->label().startsWith("Ashvane")) value = e->value();
  EXPECT_EQ(value, "50");
}

}  // namespace
