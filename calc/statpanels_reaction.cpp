// The Reaction panel: the Elemental Mastery breakdown and the bonus of each
// of thirteen reactions.
#include <algorithm>
#include <cmath>

#include "calc/engine_stats.h"
#include "calc/equipment.h"
#include "calc/format.h"
#include "calc/setpassives.h"
#include "calc/roster/faylinne.h"
#include "calc/roster/lommen.h"
#include "calc/roster/sennali.h"
#include "calc/roster/tamsel.h"
#include "calc/roster/zerevan.h"
#include "calc/statpanels_rows.h"
#include "calc/teambuffs.h"
#include "calc/weaponpassives.h"

namespace qm::panels {

using namespace rows;
using S = CalcState;

namespace {

// ---- Elemental Mastery ----------------------------------------------------------

// A rounded share of max HP, half away from zero.
int roundedHpShare(double amount) { return steps::num::roundHalfAway(amount); }

// The order of the rows and the order of adding are separate: at(n) gives the place at which
// sumInOrder adds a row, so the main stats take places 0 to 2 and the sub-stats 3 to 7 although
// they alternate here. Doubles added in another order can differ in their last bits, so keep the
// places when moving rows. The counted rows fill 0 to 26 without a gap; a new one takes 27, and a
// missing or doubled place stops the build in sumOrder. The base and second rows stand outside
// this sum.
constexpr Row kEm[] = {
    base(hideZero(
        {C("red"), K("baseEM"), QM_NUM(charLevelInt(CharTable::ascEMbyLVL, s.character, s.level)), Fmt::asIs, always})),
    base({C("blue"), K("weapon"), &get<&S::weaponEM>, Fmt::asIs, &nonZero<&S::weaponEM>}),
    at(3, {C("yellow"), K("a1"), &get<&S::stat1EM>, Fmt::asIs, &on<&S::stat1EMOn>}),
    at(4, {C("pink"), K("a2"), &get<&S::stat2EM>, Fmt::asIs, &on<&S::stat2EMOn>}),
    at(0, {C("blue grey"), K("a3"), &get<&S::a3EMvalue>, Fmt::asIs, QM_WHEN(s.artifact3mainstatcat == mainstat::kEm)}),
    at(5, {C("blue grey"), K("a3"), &get<&S::stat3EM>, Fmt::asIs, &on<&S::stat3EMOn>}),
    at(1, {C("purple"), K("a4"), &get<&S::a4EMvalue>, Fmt::asIs, QM_WHEN(s.artifact4mainstatcat == mainstat::kEm)}),
    at(6, {C("purple"), K("a4"), &get<&S::stat4EM>, Fmt::asIs, &on<&S::stat4EMOn>}),
    at(2, {C("teal"), K("a5"), &get<&S::a5EMvalue>, Fmt::asIs, QM_WHEN(s.artifact5mainstatcat == mainstat::kEm)}),
    at(7, {C("teal"), K("a5"), &get<&S::stat5EM>, Fmt::asIs, &on<&S::stat5EMOn>}),
    at(8, {C("green", 400), K("Mellibrand 2 set"), &mellibrandEm, Fmt::asIs, &on<&S::mellibrand2On>}),
    at(9, {C("grey"), K("Tarrisel"), &tarriselEm, Fmt::asIs,
           QM_WHEN(isWeapon(s, WeaponId::tarrisel) && s.tarriselmode == 3)}),
    at(12, {C("red", 300), K("Manual"), &get<&S::manualEM>, Fmt::oneDecimal, &on<&S::manualEMOn>}),
    at(13, {C("blue", 600), K("Halveric"), &halvericTeamEm, Fmt::asIs, &on<&S::halvericbuffOn>}),
    at(10, {C("green", 300), K("Perrivant"), &tamselPerrivantEm, Fmt::asIs,
            QM_WHEN(isChar(s, CharacterId::tamsel) && s.tamseltalent1On)}),
    // Counted for whoever is selected, as the engine counts them.
    at(17, {C("light green", 700), K("Tamsel(Constellation4-1)"), &tamselC4Em, Fmt::asIs, &on<&S::tamselc4On1>}),
    at(18, {C("light green", 900), K("Tamsel(Constellation4-2)"), &tamselC4Em, Fmt::asIs, &on<&S::tamselc4On2>}),
    at(19, {A("blue"), K("Maurivelle"), &sennaliMaurivelleEm, Fmt::asIs,
            QM_WHEN(isChar(s, CharacterId::sennali) && s.sennalitalent1On)}),
    at(11, {C("light green"), K("2 Dendro"), &dendroResonanceTotalEm, Fmt::asIs, &on<&S::dendro2On>}),
    at(14, {C("brown", 400), K("aurivane2"), &aurivaneEm, Fmt::asIs, &on<&S::aurivane2On>}),
    at(15, {C("deep purple", 400), K("Ilvendry2"), &ilvendryEm, Fmt::asIs, &on<&S::ilvendry2On>}),
    at(16, {C("blue grey"), K("aurivane4"), &aurivaneStackEm, Fmt::asIs, &on<&S::aurivane4On>}),
    at(20, {C("yellow", 400), K("Vedrossin", "1"), QM_NUM(roundedHpShare(vedrossinStackEm(s))), Fmt::noDecimals,
            QM_WHEN(isWeapon(s, WeaponId::vedrossin))}),
    at(21, {C("brown", 200), K("Vedrossin", "2"), QM_NUM(roundedHpShare(vedrossinFullEm(s))), Fmt::noDecimals,
            &on<&S::vedrossinOn>}),
    at(22, {C("purple", 300), K("Garmossa"), QM_NUM(100), Fmt::asIs,
            QM_WHEN(isChar(s, CharacterId::vorhun) && s.vorhunqOn)}),
    at(23, {C("green", 300), K("somnivel"), &somnivelEm, Fmt::asIs, QM_WHEN(isWeapon(s, WeaponId::somnivel))}),
    // The party's share, added after the bonus is known.
    second({C("green", 600), K("Orravail"), QM_NUM(faylinneOrravailEm(s)), Fmt::noDecimals,
            QM_WHEN(isChar(s, CharacterId::faylinne) && s.faylinneqOn && s.faylinnetalent1On)}),
    at(24, {C("green", 900), K("Faylinne(Constellation4)"), &faylinneC4Em, Fmt::noDecimals,
            QM_WHEN(isChar(s, CharacterId::faylinne) && s.faylinnec4On)}),
    at(25, {C("green", 600), K("Zerevan(Constellation2)"), &zerevanC2Em, Fmt::noDecimals,
            QM_WHEN(isChar(s, CharacterId::zerevan) && s.zerevanc2On)}),
    at(26, {C("green", 500), K("Lommen(C4)"), &lommenC4Em, Fmt::asIs,
            QM_WHEN(isChar(s, CharacterId::lommen) && s.lommenc4On)}),
};
// Splits kEm into three sums. The two base rows are added as 64-bit whole numbers read from the
// integer side of Num, so a base row must yield an integer. The placed rows are added as doubles,
// and the Orravail row is summed apart from 0.0. The sum that skips the first row is nullptr here,
// since it exists for reaction tables only.
QM_STAT_TABLE(kEmTable, kEm);

// Prints the three totals as the state holds them and adds nothing up itself, so they must be
// calculated before the header is drawn. A base of 96 and a bonus of 187.5 read "96 + 187.5 =
// 283.5" after the translated title and its colon.
std::string emHeader(const CalcState& s, const Translate& tr) {
  std::string t = tr("Elemental Mastery");
  t += ':';
  t += fmt::asIs(s.baseEM);
  t += " + ";
  t += fmt::oneDecimal(s.bonusEM);
  t += " = ";
  t += fmt::oneDecimal(s.finalEM);
  return t;
}

// ---- Reactions --------------------------------------------------------------------
// Rows hold fractions: the engine's bonus is 100 x (1 + EM factor + rows).

bool hasEM(const CalcState& s) { return s.finalEM != 0; }

// The three EM rows differ only in the factor they read, one for each family of reactions. They
// have no place of their own: at() takes its row by value and sets the place on the copy, which
// lets one row serve several tables.
constexpr Row kAmplifyEM{C("gold", 400), K("EM"), &S::amplifyEMbonus, Fmt::oneDecimal, &hasEM};
constexpr Row kCatalyzeEM{C("gold", 400), K("EM"), &S::catalyzeEMbonus, Fmt::oneDecimal, &hasEM};
constexpr Row kTransformEM{C("gold", 400), K("EM"), &S::transformEMbonus, Fmt::oneDecimal, &hasEM};
// The set function gives percent while reaction rows hold fractions, hence the division by 100; 15
// percent becomes 0.15. This amount goes to vaporize and melt only.
constexpr Row kPyrelle15{C("red", 600), K("Pyrelle 4 Set"), QM_NUM(pyrelleAmplifyBonus(s).v / 100), Fmt::noDecimals,
                         &on<&S::pyrelle4On>};
// Hangs on the same flag as the row above but takes the transform amount, for overloaded, burgeon
// and burning.
constexpr Row kPyrelle40{C("red", 600), K("Pyrelle 4 Set"), QM_NUM(pyrelleTransformBonus(s).v / 100), Fmt::noDecimals,
                         &on<&S::pyrelle4On>};
// Used by aggravate alone; the other reactions that this set raises take kStormaval40.
constexpr Row kStormaval20{C("purple", 400), K("Stormaval 4 Set"), QM_NUM(stormavalAggravateBonus(s).v / 100),
                           Fmt::noDecimals, &on<&S::stormaval4On>};
constexpr Row kStormaval40{C("purple", 400), K("Stormaval 4 Set"), QM_NUM(stormavalReactionBonus(s).v / 100),
                           Fmt::noDecimals, &on<&S::stormaval4On>};
// Goes in without a division by 100, unlike the set rows above, because ilvendryShare is used as a
// fraction already.
constexpr Row kIlvendry4{C("deep purple", 400), K("Ilvendry4"), &ilvendryShare, Fmt::noDecimals, &on<&S::ilvendry4On>};

// The party member's max HP: the selected character's own when it is she.
double partyMemberHP(const CalcState& s) { return isChar(s, CharacterId::lommen) ? s.finalHP : s.lommenhp; }

// The party member's share: 0.8 % per 1000 HP up to 40 % for the catalyze
// reactions, 2 % per 1000 HP up to 100 % for bloom, burning and the like.
double partyShareCatalyze(const CalcState& s) {
  const double h = partyMemberHP(s);
  // 0.8 % per 1000 HP is 0.8 / 100000 per point of HP, so 30000 HP give 0.24. At 50000 the formula
  // itself reaches 0.4, so the cap joins it without a jump; change the rate, the limit and the cap
  // together.
  return h < 50000 ? h * 0.8 / 100000 : 0.4;
}
double partyShareBloom(const CalcState& s) {
  const double h = partyMemberHP(s);
  // 30000 HP give 0.6, and 50000 reach the cap of 1.0. The factor 2 and the divisor are integers,
  // so it is the double h that keeps the fraction from being cut off.
  return h < 50000 ? h * 2 / 100000 : 1.0;
}

// The condition does not ask who is selected; partyMemberHP makes that choice when the value is
// read.
constexpr Row kShareCatalyze{C("green", 500), K("Olmveridan"), &partyShareCatalyze, Fmt::twoDecimals,
                             &on<&S::olmveridanOn>};
constexpr Row kShareBloom{C("green", 500), K("Olmveridan"), &partyShareBloom, Fmt::twoDecimals, &on<&S::olmveridanOn>};

// The share while a party member, not the selected character, holds it.
constexpr Row partyMemberOnly(Row row) {
  // Only the condition of the copied row is replaced, so kShareBloom keeps its own in the other
  // tables. With lommen ruled out as the selected character, partyShareBloom reads s.lommenhp
  // whenever this row counts.
  row.when = QM_WHEN(s.olmveridanOn && !isChar(s, CharacterId::lommen));
  return row;
}

// Vaporize and melt.
constexpr Row kAmplifying[] = {at(0, kAmplifyEM), at(1, kPyrelle15)};
// In each reaction table place 0 must be the EM factor, because the second sum made by
// QM_REACTION_TABLE starts at place 1 to leave that factor out.
constexpr Row kAggravate[] = {at(0, kCatalyzeEM), at(1, kStormaval20), at(2, kShareCatalyze)};
constexpr Row kSpread[] = {at(0, kCatalyzeEM), at(1, kShareCatalyze)};
constexpr Row kSuperconduct[] = {at(0, kTransformEM), at(1, kStormaval40)};
constexpr Row kOverloaded[] = {at(0, kTransformEM), at(1, kStormaval40), at(2, kPyrelle40)};
// With an EM factor of 0.5, a share of 0.6 and the set off, the rows add up to 1.1 and the bonus
// is 100 x (1 + 1.1) = 210.
constexpr Row kBloom[] = {at(0, kTransformEM), at(1, kIlvendry4), at(2, kShareBloom)};
constexpr Row kHyperbloom[] = {at(0, kTransformEM), at(1, kStormaval40), at(2, kIlvendry4), at(3, kShareBloom)};
constexpr Row kBurgeon[] = {at(0, kTransformEM), at(1, kPyrelle40), at(2, kIlvendry4), at(3, kShareBloom)};
constexpr Row kElectroCharged[] = {at(0, kTransformEM), at(1, kStormaval40)};
// With the EM factor as the only row, the sum after the first row has nothing to add and returns
// its starting value unchanged.
constexpr Row kShattered[] = {at(0, kTransformEM)};
constexpr Row kSwirl[] = {at(0, kTransformEM)};
constexpr Row kBurning[] = {at(0, kTransformEM), at(1, kPyrelle40), at(2, kShareBloom)};
// Shown by no panel. The cores take the share of a party member only, never
// the selected character's own.
constexpr Row kBellanthCore[] = {
    at(0, kTransformEM),
    at(1, {C("green"), K("Bellanth Cores Bloom"), &bellanthCoreShare, Fmt::twoDecimals,
           QM_WHEN(s.sennaliBellanthCoreOn&& s.finalHP > 30000)}),
    at(2, kIlvendry4),
    at(3, partyMemberOnly(kShareBloom)),
};
// The macro builds the names of its helper constants from the table's name, so each row table can
// be registered only once in this scope. Vaporize and melt therefore share this one.
QM_REACTION_TABLE(kAmplifyingTable, kAmplifying);
QM_REACTION_TABLE(kAggravateTable, kAggravate);
QM_REACTION_TABLE(kSpreadTable, kSpread);
QM_REACTION_TABLE(kSuperconductTable, kSuperconduct);
QM_REACTION_TABLE(kOverloadedTable, kOverloaded);
QM_REACTION_TABLE(kBloomTable, kBloom);
QM_REACTION_TABLE(kHyperbloomTable, kHyperbloom);
QM_REACTION_TABLE(kBurgeonTable, kBurgeon);
QM_REACTION_TABLE(kElectroChargedTable, kElectroCharged);
QM_REACTION_TABLE(kShatteredTable, kShattered);
QM_REACTION_TABLE(kSwirlTable, kSwirl);
QM_REACTION_TABLE(kBurningTable, kBurning);
QM_REACTION_TABLE(kBellanthCoreTable, kBellanthCore);

// Reaction segments draw a fifth of the legend number; the legend shows
// the rows' fractions in percent.
constexpr double kFifth = 0.2;
// A row of 0.24 shows as 24 in the legend and draws a segment of 4.8.
constexpr double kPercent = 100.0;

// The fields are filled by position, so this list must follow the order of BlockDef's members. A
// bonus of 100 means that neither EM nor a row adds anything, which is the limit
// Presence::above100 refers to. The block keeps only a span, so the rows must be static arrays.
constexpr BlockDef reaction(std::string_view id, std::string_view key, NumFn bonus, std::span<const Row> rows) {
  return BlockDef{id,
                  key,
                  bonus,
                  HeaderStyle::reaction,
                  Presence::above100,
                  Presence::always,
                  Bar::percent,
                  rows,
                  nullptr,
                  kFifth,
                  nullptr,
                  nullptr,
                  kPercent};
}

// The totals come from stored state fields, while the rows work out their amounts from the state
// when read. A row added to a block therefore explains the total only if the engine counts it too.
// Elemental Mastery is written out in full because it needs its own header function and the stat
// bar.
constexpr BlockDef kReactionBlocks[] = {
    {"em", "Elemental Mastery", &get<&S::finalEM>, HeaderStyle::custom, Presence::always, Presence::always, Bar::stat,
     kEm, &emHeader},
    reaction("vaporize", "Vaporize Damage Plus", &get<&S::vaporizebonus>, kAmplifying),
    reaction("melt", "Melt Damage Plus", &get<&S::meltbonus>, kAmplifying),
    reaction("aggravate", "Aggravate Damage Plus", &get<&S::aggravatebonus>, kAggravate),
    reaction("spread", "Spread Damage Plus", &get<&S::spreadbonus>, kSpread),
    reaction("superconduct", "Superconduct Damage Plus", &get<&S::superconductbonus>, kSuperconduct),
    reaction("overloaded", "Overloaded Damage Plus", &get<&S::overloadedbonus>, kOverloaded),
    reaction("bloom", "Bloom Damage Plus", &get<&S::bloombonus>, kBloom),
    reaction("hyperbloom", "Hyperbloom Damage Plus", &get<&S::hyperbloombonus>, kHyperbloom),
    reaction("burgeon", "Burgeon Damage Plus", &get<&S::burgeonbonus>, kBurgeon),
    reaction("electrocharged", "Electro-Charge Damage Plus", &get<&S::electrochargedbonus>, kElectroCharged),
    reaction("shattered", "Shattered Damage Plus", &get<&S::shatteredbonus>, kShattered),
    reaction("swirl", "Swirl Damage Plus", &get<&S::swirlbonus>, kSwirl),
    reaction("burning", "Burning Damage Plus", &get<&S::burningbonus>, kBurning),
};

constexpr PanelDef kReaction{"Reaction Panel", kReactionBlocks};

}  // namespace

// 40000 HP give 10000 x 0.00009 = 0.9, and the cap of 4.0 is reached near 74444 HP. There is no
// lower limit here: below 30000 the result is negative, and the row's condition on finalHP keeps
// that out of the sum.
double bellanthCoreShare(const CalcState& s) { return std::min((s.finalHP - 30000) * 0.00009, 4.0); }

// The panel is a constant with static storage, so the reference stays valid for the whole run.
const PanelDef& reactionPanel() { return kReaction; }

// A new reaction needs a case here as well as its table. Without one it falls to the default and
// the caller gets nullptr, as for a stat kept in another table file.
const StatTable* rows::reactionStatTable(Stat stat) {
  switch (stat) {
    case Stat::em: return &kEmTable;
    // Both stats use one table because their rows are the same; only the stored totals differ.
    case Stat::vaporize:
    case Stat::melt: return &kAmplifyingTable;
    case Stat::aggravate: return &kAggravateTable;
    case Stat::spread: return &kSpreadTable;
    case Stat::superconduct: return &kSuperconductTable;
    case Stat::overloaded: return &kOverloadedTable;
    case Stat::bloom: return &kBloomTable;
    case Stat::hyperbloom: return &kHyperbloomTable;
    case Stat::burgeon: return &kBurgeonTable;
    case Stat::electroCharged: return &kElectroChargedTable;
    case Stat::shattered: return &kShatteredTable;
    case Stat::swirl: return &kSwirlTable;
    case Stat::burning: return &kBurningTable;
    case Stat::bellanthCore: return &kBellanthCoreTable;
    default: return nullptr;
  }
}

}  // namespace qm::panels
