// The normal-attack card on the main page: the selected character's block
// built once and updated in place, a tile that comes and goes with its
// option, the weapon lines in grey, and screenshots on request.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QSettings>
#include <QTest>

#include "appcore/settings.h"
#include "appcore/translations.h"
#include "mainpage/homepage.h"
#include "app/themestore.h"
#include "calc/damagepanels.h"
#include "calc/engine.h"
#include "calc/format.h"
#include "calc/tables.h"
#include "mainpage/frame.h"
#include "mainpage/mainpage.h"
#include "tests/ui/app_fixture.h"
#include "widgets/colors.h"
#include "widgets/damageblockwidget.h"
#include "widgets/damagelinewidget.h"
#include "widgets/damagepanelcard.h"
#include "widgets/expansiontile.h"
#include "widgets/translator.h"

namespace qm {
namespace {

class NormalAttackCardTest : public qmtest::BarePageTest {
 protected:
  void SetUp() override {
    BarePageTest::SetUp();
    page->resize(1600, 1000);
    showFrame(makeMainPage(page->context()));
  }
  DamagePanelCard* card() const {
    return qobject_cast<DamagePanelCard*>(frame->slotWidget(PageFrame::Slot::normalAttackPanel));
  }
  // The shown titles of every line view, tile bodies included (a body is
  // filled as its tile opens).
  QStringList titles() const {
    QStringList out;
    for (DamageBlockWidget* b : card()->blockViews()) {
      for (ExpansionTile* t : b->tiles()) t->setExpanded(true);
      for (DamageLineWidget* l : b->lines())
        if (!l->isHidden()) out << l->titleText();
    }
    return out;
  }
};

TEST_F(NormalAttackCardTest, ShowsTheSelectedCharactersBlockThenTheGapAndWeaponBlocks) {
  select("karveth");
  ASSERT_NE(card(), nullptr);
  EXPECT_EQ(card()->titleLabel()->text(), "Normal ATK DMG Panel");
  ASSERT_EQ(card()->blockViews().size(), 3u);  // the gap after talvessa's place, karveth, the weapon lines
  const QStringList t = titles();
  ASSERT_FALSE(t.isEmpty());
  EXPECT_EQ(t[0], "Normal Attack DMG/per loop:");
  EXPECT_TRUE(t.contains(QString("3-Hit Damage:(%1% ×2)").arg(QString::fromStdString(fmt::asIs(state.ratio3hitDMG)))))
      << t.join(" | ").toStdString();
  // The same character again: the widgets stay, only their texts change.
  DamageLineWidget* first = card()->blockViews()[1]->lines()[0];
  state.normalatklv = 10;
  refresh();
  EXPECT_EQ(card()->blockViews()[1]->lines()[0], first);
}

TEST_F(NormalAttackCardTest, SiravensSecondTileFollowsItsOption) {
  select("siraven");
  auto tiles = card()->blockViews()[1]->tiles();
  ASSERT_EQ(tiles.size(), 2u);
  state.siravenc6On = false;
  refresh();
  EXPECT_FALSE(tiles[1]->isVisibleTo(card()));
  state.siravenc6On = true;
  refresh();
  EXPECT_TRUE(tiles[1]->isVisibleTo(card()));
  EXPECT_TRUE(titles().contains(QString("Special Skevarro Damage:(%1% * 156%)")
                                    .arg(QString::fromStdString(fmt::asIs(state.siravenSkevarroDMG)))));
}

TEST_F(NormalAttackCardTest, WeaponLinesAreGreyWhateverTheCharacter) {
  select("lommen");
  weaponstatcontrol(state, "kaldorin");
  state.weaponref = 3;
  refresh();
  const auto lines = card()->blockViews().back()->lines();
  QStringList shown;
  for (DamageLineWidget* l : lines)
    if (l->isVisibleTo(card())) {
      shown << l->titleText();
      EXPECT_EQ(l->bars()->targets().size(), 3u);
      EXPECT_EQ(l->bars()->targets()[0].color, swatchColor(Swatch{"grey", 900}));  // critical at the back
    }
  EXPECT_EQ(shown, (QStringList{"Kaldorin:(110%)", "KaldorinCryo:(280%)"}));
}

}  // namespace
}  // namespace qm
