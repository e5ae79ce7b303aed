// A chip that shows an amount adds that amount: turned off and on, some stat
// row (or enemy RES) moves by each number its text shows. The chips come from
// the sections and the tables, so a new set, buff or weapon is checked as
// soon as it has a chip.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "calc/artifactsets.h"
#include "calc/engine.h"
#include "calc/options.h"
#include "calc/tables.h"
#include "calc/weaponpassives.h"
#include "calc/weapontable.h"
#include "tests/core/built_state.h"
#include "tests/core/chip_amounts.h"

namespace qm {
namespace {

using Flags = std::vector<bool CalcState::*>;
constexpr double kAny = std::numeric_limits<double>::quiet_NaN();

// The first character of the roster with this weapon type.
std::string_view characterWith(std::string_view wtype) {
  for (const CharacterInfo& c : characterinfo())
    if (c.wtype == wtype) return c.key;
  ADD_FAILURE() << "no character with a " << wtype;
  return "diy";
}

// Numbers of set chips that the chip's own flag does not add, and those that
// are part of a name or a count, and why.
qmtest::Skips setSkips() {
  return {
      {
          {"4 set: ATK +20% Shield Strength", 20,
           "the party buff's ATK (its own chip): the wearer's adds the shield only"},
          {"4 set: Normal Attack DMG +", 35, "bows and catalysts get none of it; the chip only shows the flag", "bow"},
          {"2 set: Electro RES +", 40, "the wearer's own Electro RES, which no stat of the page holds"},
          {"2-Piece Set Bonus +", 50, "half the 2-piece's starting 15 a stack: the stack chips add it to its row"},
          {"4 set: Normal Attack DMG +", 70, "a flat part of normal attacks: the damage formula adds it, no stat row"},
      },
      {
          {"2 set:", "the pieces the 2-piece bonus needs"},
          {"4 set:", "the pieces the 4-piece bonus needs"},
          {"2-Piece", "the bonus it raises"},
          {"(Max 3 stacks)", "the most stacks"},
          {"for 12s", "how long it lasts"},
      }};
}
// Every set worn in both slots, by a melee and a ranged character, at each
// stack count the stack chips offer.
TEST(ChipAmounts, SetChipsMoveTheirRowsByTheirNumbers) {
  qmtest::Skips skips = setSkips();
  for (const ArtifactSetInfo& set : artifactSets()) {
    Flags flags{set.twoPiece};
    if (set.fourPiece) flags.push_back(set.fourPiece);
    if (set.fourPiece2) flags.push_back(set.fourPiece2);
    for (std::string_view wtype : {"sword", "bow"})
      for (int stack = 0; stack <= 5; ++stack) {
        const CalcState s = qmtest::builtFor(characterWith(wtype), [&](CalcState& x) {
          artifactstatcontrol(x, "A", set.key);
          artifactstatcontrol(x, "B", set.key);
          for (int CalcState::*v : {&CalcState::pyrelle4stack, &CalcState::ashvane4stack, &CalcState::lustrovar4stack,
                                    &CalcState::roussane4stack, &CalcState::aurivane4num, &CalcState::ilvendry4stack,
                                    &CalcState::oshavelle4stack, &CalcState::lumarra4num})
            x.*v = stack;
        });
        qmtest::expectChipsMoveTheirRows(
            opt::artifactSection(), s, flags, skips,
            std::string(set.key) + " " + std::string(wtype) + " at " + std::to_string(stack));
      }
  }
  skips.expectEverySkipUsed();
}

// The "Usual Buffs" chips, each alone and each with all the others on.
TEST(ChipAmounts, TeamBuffChipsMoveTheirRowsByTheirNumbers) {
  qmtest::Skips skips{
      {
          // The two weapons' ATK parts do not add up: with both on, the ATK row
          // counts the larger refinement's (Halveric's 40), so turning Halveric
          // off leaves Corvaigne's 20 and turning Corvaigne off changes nothing.
          {"Halveric", 40, "with Corvaigne on, the ATK row counts the larger refinement's", "others on"},
          {"Corvaigne", 20, "with Halveric on, the ATK row counts the larger refinement's", "others on"},
          // The two further Dendro chips count only with the first: a tap on one
          // turns the first on too, and the first takes them off with it.
          {"2 Dendro: EM + ", 20, "its tap turns the first chip on as well: the row moves by 50 + 20", "alone"},
          {"2 Dendro: EM + ", 30, "its tap turns the first chip on as well: the row moves by 50 + 30", "alone"},
          {"2 Dendro: EM + ", 50, "turning it off turns the two further chips off as well", "others on"},
      },
      {
          {"2 Pyro:", "the party members of the element"},
          {"2 Hydro:", "the party members of the element"},
          {"2 Geo:", "the party members of the element"},
          {"2 Cryo:", "the party members of the element"},
          {"2 Dendro:", "the party members of the element"},
          {"(C1)", "the teammate's constellation that gives it"},
          {"C2(", "the teammate's constellation that gives it"},
          {"(Constellation 2)", "the teammate's constellation that gives it"},
          {"(C6)", "the teammate's constellation that gives it"},
          {"(R5)", "the refinement of the teammate's weapon"},
          {"(Skill: 1 Geo)", "the Geo party members the teammate's skill counts"},
          {"(Skill: 3 Geo)", "the Geo party members the teammate's skill counts"},
          {"Regalind 4:", "the pieces of the set the teammate wears"},
          {"Stalwen4:", "the pieces of the set the teammate wears"},
      },
      {
          {"Halveric: EM +", "its EM number and the ATK word are written together"},
      }};
  for (std::string_view wtype : {"sword", "catalyst"})
    for (bool othersOn : {false, true}) {
      const CalcState s = qmtest::builtFor(characterWith(wtype), [&](CalcState& x) {
        for (const opt::Section* sec : {&opt::resonanceSection(), &opt::partyBuffSection(), &opt::weaponBuffSection()})
          for (const qmtest::FlagChip& c : qmtest::flagChips(*sec, x, {}))
            if (c.flag) x.*c.flag = othersOn;
        x.halvericref = 5;  // the two refinements differ, so a wrong one shows
        x.corvaigneref = 1;
      });
      for (const opt::Section* sec : {&opt::resonanceSection(), &opt::partyBuffSection(), &opt::weaponBuffSection()})
        qmtest::expectChipsMoveTheirRows(*sec, s, {}, skips,
                                         std::string(wtype) + (othersOn ? " with the others on" : " alone"));
    }
  skips.expectEverySkipUsed();
}

// Numbers of weapon chips that no stat row holds, and those that are part of
// a name or a count, and why.
qmtest::Skips weaponSkips() {
  return {
      {
          {"Brossamund: While protected by a shield", 100, "it doubles the stack ATK: the row moves by its own amount"},
          {"Energy reaches", 100, "the energy the bonus waits for, a condition", "kelvarro"},
          {"Roskander2: When HP is less than", 50, "the HP below which it adds, a condition", "cindravel"},
          {"Nevaroth: Charged Attack hits on weak points", 10, "movement speed, which no stat holds", "umbrisk"},
          {"Ballardon2: Normal ATK SPD + ", 12, "attack speed, which no stat holds", "hollisant r1"},
          {"Ballardon2: Normal ATK SPD + ", 24, "attack speed, which no stat holds", "hollisant r5"},
          {"Evertholm-Undying Hearth1", 80, "the cap the ATK reaches at a high energy recharge", "ossadel r1"},
          {"Evertholm-Undying Hearth1", 120, "the cap the ATK reaches at a high energy recharge", "ossadel r5"},
          {"Normal Attack DMG&Elemental Skill DMG + ", kAny, "a flat part of the hits: the damage formula adds it",
           "drellium"},
          {"Charged Attack DMG +", kAny, "a flat part of the hits: the damage formula adds it", "dalvorin"},
          {"Sabravel1: Crit Rate + ", 10, "attack speed, which no stat holds", "aurimel"},
          {"Sabravel2", kAny, "a chance and an extra hit, a damage line of its own", "aurimel"},
          {"Ferrovane2", kAny, "movement and attack speed, and an extra hit, a damage line of its own", "aubrevin"},
          {"Iskavorre:", kAny, "the energy each seed gives back, which no stat holds", "tocharn"},
      },
      {
          {"Aquilorne1:", "the passive's name"},
          {"Aquilorne2:", "the passive's name"},
          {"Ballardon2:", "the passive's name"},
          {"Brellavon2:", "the passive's name"},
          {"Edge2:", "the passive's name"},
          {"Hearth1:", "the passive's name"},
          {"Hearth2:", "the passive's name"},
          {"Ferrovane1:", "the passive's name"},
          {"Ferrovane2:", "the passive's name"},
          {"Lupressa2:", "the passive's name"},
          {"Roskander2:", "the passive's name"},
          {"Sabravel1:", "the passive's name"},
          {"Sabravel2:", "the passive's name"},
          {"Valorane1:", "the passive's name"},
          {"Valorane2:", "the passive's name"},
          {"stack lv2", "the stack level it needs"},
          {"Emblem lv3", "the stack level it needs"},
          {"at least 2 opponents", "the opponents it needs nearby"},
          {"fewer than 2 opponents", "the opponents it needs nearby"},
          {"Gain 1 Legacy Seed", "the seeds a skill gains"},
          {"up to 3", "the most seeds"},
          {"for 6s", "how long it lasts"},
          {"for 10s", "how long it lasts"},
          {"for 12s", "how long it lasts"},
      }};
}

// Every weapon, on a character of its type, at refinements 1 and 5.
TEST(ChipAmounts, WeaponChipsMoveTheirRowsByTheirNumbers) {
  qmtest::Skips skips = weaponSkips();
  Flags switches;
  for (const WeaponSwitch& w : weaponSwitches()) switches.push_back(w.flag);
  for (std::string_view wtype : kWeaponTypes)
    for (const WeaponPickerEntry& w : weaponPickerList(wtype))
      for (int r : {1, 5}) {
        const CalcState s = qmtest::builtFor(characterWith(wtype), [&](CalcState& x) {
          weaponstatcontrol(x, w.key);
          x.weaponref = r;
        });
        qmtest::expectChipsMoveTheirRows(opt::weaponSection(), s, switches, skips,
                                         std::string(w.key) + " r" + std::to_string(r));
      }
  skips.expectEverySkipUsed();
}

}  // namespace
}  // namespace qm
