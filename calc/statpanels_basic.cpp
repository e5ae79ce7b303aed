// The Basic and Crit panels: ATK, HP, DEF, Energy Recharge, Shield and
// Healing; Critical Rate, Critical Damage and the burst-only Critical Rate.
#include <algorithm>
#include <type_traits>

#include "calc/equipment.h"
#include "calc/format.h"
#include "calc/setpassives.h"
#include "calc/roster/brenwyn.h"
#include "calc/roster/karveth.h"
#include "calc/roster/kestrin.h"
#include "calc/roster/lommen.h"
#include "calc/roster/marrek.h"
#include "calc/roster/morvath.h"
#include "calc/roster/pipsa.h"
#include "calc/roster/sennali.h"
#include "calc/roster/siraven.h"
#include "calc/roster/strevia.h"
#include "calc/roster/tarvanne.h"
#include "calc/roster/tervane.h"
#include "calc/roster/velnira.h"
#include "calc/roster/zerevan.h"
#include "calc/statpanels_rows.h"
#include "calc/weaponpassives.h"
#include "calc/talents.h"
#include "calc/teambuffs.h"

namespace qm::panels {

using namespace rows;
using S = CalcState;

namespace {

// ---- Odd amounts with a name ----------------------------------------------------

// A percent as the rows multiply it: a passive's whole amount as the double of its int.
template <class T>
constexpr double percent(T p) {
  // The branch must be `if constexpr`: for a plain int the discarded `p.v` would not compile. T
  // comes from a by-value parameter, so const and references are already stripped and the exact
  // type test is enough. An int 18 becomes 18.0, which keeps the products in the row macros in
  // floating point.
  if constexpr (std::is_same_v<T, Num>)
    return p.v;
  else
    return static_cast<double>(p);
}

// A share of max HP as ATK, never more than four times base ATK.
double ivoressaAtk(const CalcState& s) {
  // A talent lookup without a value counts as 0 %, so the share and with it the whole amount
  // become 0 instead of failing.
  const double t = talentValue("velnira", "ivoressa atk increase", s.eskilllv).value_or(0.0);
  // The share is taken from final HP, so that total has to be settled before ATK is summed. With a
  // base ATK of 800 the cap is 3200: 30,000 HP at 6 % gives 1800 and passes, 60,000 HP gives 3600
  // and is cut to 3200. Writing 4.0 makes both arguments double, which std::min needs to deduce
  // one type.
  return std::min(s.finalHP * t / 100, 4.0 * s.baseATK);
}

// (r + 3) % per stack, raised while shielded.
Num brossamundPercent(const CalcState& s, int stack, bool shielded) {
  // This is the number for the label only; brossamundAtk() computes the amount. Both must get the
  // same stack count and shield flag, or the percent in brackets stops matching the value beside
  // it. The stack count is widened before it meets the shield factor, so the product is formed in
  // 64 bits.
  return product(brossamundStep(s).i, static_cast<long long>(stack) * brossamundShieldFactor(s, shielded));
}

// base ATK x (r + 3) x stacks, raised while shielded, as a percent.
double brossamundAtk(const CalcState& s, int stack, bool shielded) {
  // Everything is multiplied as double and divided by 100 last. With base ATK 800, a step of 4, 3
  // stacks and a shield factor of 1 this is 800 x 4 x 3 x 1 / 100 = 96. No stacks give 0, which
  // the rows wrapped in hideZero() rely on to stay out of the legend.
  return static_cast<double>(s.baseATK) * brossamundStep(s).v * static_cast<double>(stack) *
         static_cast<double>(brossamundShieldFactor(s, shielded)) / 100.0;
}

// Used twice by the same row, once inside the label's brackets and once as the amount, so that
// both come from one formula.
double gummelDefToAtk(const CalcState& s) {
  // A percentage of final DEF, not base DEF: 2000 DEF at 50 gives 1000 ATK. DEF must therefore be
  // complete before the ATK rows are summed.
  return s.finalDEF * s.gummelVarrowmontWitnessGummelTheTerribleDEF2ATK / 100;
}

// The amount in the Breskalon row, shown in its label as well. The function does not test the
// character or the burst flag; the row's condition does that.
double breskalonAtk(const CalcState& s) {
  // The C6 share joins the percentage before the multiplication, so both parts apply to the same
  // final DEF: 60 and 30 on 2000 DEF give 90 x 2000 / 100 = 1800. Without C6 the second part is 0.
  return (s.tarvanneBreskalonATKBonus + (s.tarvannec6On ? tarvanneC6DefShare(s).i : 0)) * s.finalDEF / 100;
}

// ---- ATK ----------------------------------------------------------------------

// p % of base ATK, the integer product formed first.
#define QM_OF_BASE(p) QM_NUM(static_cast<double>(s.baseATK) * percent(p) / 100.0)

// The two team weapon buffs do not add up: one entry, named after the buffs
// that are on.
void teamBuffLabel(const CalcState& s, qm::Label& out) {
  // With neither flag set the choice below would fall through to "Corvaigne"; the row that uses
  // this label shows only while at least one of them is on, so that case does not reach the panel.
  const bool h = s.halvericbuffOn, c = s.corvaignebuffOn;
  // Both buffs on gives "Aenvorst", only the first "Halveric", only the second "Corvaigne".
  // Testing the pair first matters, because `h` alone is also true when both are on.
  setLabelPiece(out, 0, h && c ? "Aenvorst" : h ? "Halveric" : "Corvaigne", true);
  // The number comes from the same teamWeaponAtkPercent() that the row multiplies with base ATK,
  // so text and amount change together. A result of 20 makes the piece "%(20)".
  setLabelPiece(out, 1, "%(" + fmt::asIs(static_cast<std::int64_t>(teamWeaponAtkPercent(s).i)) + ")", false);
  // Cuts the label to the two pieces just written, so that nothing an earlier fill left behind
  // them can stay.
  out.resize(2);
}

// Rows stand in legend order, while the leading numbers give the engine's order. They cover 0 to
// 62 without gap or repeat, and a new row must keep that. The order matters because double
// addition rounds at each step. Several rows read finalHP, finalDEF or finalEM, so those totals
// must be ready before this table is summed. The Holgar and Corvessa rows scale their own base ATK
// fields instead of s.baseATK: 800 at a ratio of 60 plus 20 for C1 gives 640.
constexpr Row kAtk[] = {
    base({C("red"), K("level"), &get<&S::charbaseATK>, Fmt::asIs, always}),
    base({C("blue"), K("weapon"), &get<&S::weaponbaseATK>, Fmt::asIs, always}),
    at(14, {C("red"), P("level", &get<&S::clevelATKpercent>), QM_NUM(s.baseATK* s.clevelATKpercent / 100.0),
            Fmt::oneDecimal, &nonZero<&S::clevelATKpercent>}),
    base({C("pink", 900), K("Basic ATK"), &get<&S::manualbasicatk>, Fmt::asIs, &on<&S::manualbasicatkOn>}),
    at(0, {C("green"), P("weapon", &get<&S::weaponatkpercent>), &get<&S::weaponatkpercentvalue>, Fmt::oneDecimal,
           &nonZero<&S::weaponatkpercentvalue>}),
    at(2, {C("red"), K("a1"), &get<&S::stat1atk>, Fmt::oneDecimal, &on<&S::stat1atkOn>, Show::both, C("yellow")}),
    at(1, {C("yellow", 700), P("a1", &get<&S::stat1atkpercent>), &get<&S::stat1atkpercentvalue>, Fmt::oneDecimal,
           &on<&S::stat1atkpercentOn>}),
    at(3, {C("pink"), K("a2"), &get<&S::a2atk>, Fmt::asIs, always}),
    at(4, {C("pink", 700), P("a2", &get<&S::stat2atkpercent>), &get<&S::stat2atkpercentvalue>, Fmt::oneDecimal,
           &on<&S::stat2atkpercentOn>}),
    at(5, {C("blue grey"), P("a3", &get<&S::a3atkpercent>), &get<&S::a3atkpercentvalue>, Fmt::oneDecimal,
           QM_WHEN(s.artifact3mainstatcat == mainstat::kAtk)}),
    at(6, {C("blue grey"), P("a3", &get<&S::stat3atkpercent>), &get<&S::stat3atkpercentvalue>, Fmt::oneDecimal,
           &on<&S::stat3atkpercentOn>}),
    at(7, {C("blue grey", 700), K("a3"), &get<&S::stat3atk>, Fmt::oneDecimal, &on<&S::stat3atkOn>}),
    at(8, {C("purple"), P("a4", &get<&S::a4atkpercent>), &get<&S::a4atkpercentvalue>, Fmt::oneDecimal,
           QM_WHEN(s.artifact4mainstatcat == mainstat::kAtk)}),
    at(9, {C("purple"), P("a4", &get<&S::stat4atkpercent>), &get<&S::stat4atkpercentvalue>, Fmt::oneDecimal,
           &on<&S::stat4atkpercentOn>}),
    at(10, {C("purple", 700), K("a4"), &get<&S::stat4atk>, Fmt::oneDecimal, &on<&S::stat4atkOn>}),
    at(11, {C("teal"), P("a5", &get<&S::a5atkpercent>), &get<&S::a5atkpercentvalue>, Fmt::oneDecimal,
            QM_WHEN(s.artifact5mainstatcat == mainstat::kAtk)}),
    at(12, {C("teal"), P("a5", &get<&S::stat5atkpercent>), &get<&S::stat5atkpercentvalue>, Fmt::oneDecimal,
            &on<&S::stat5atkpercentOn>}),
    at(13, {C("teal", 700), K("a5"), &get<&S::stat5atk>, Fmt::oneDecimal, &on<&S::stat5atkOn>}),
    at(18, {C("red"), P("2 Pyro", &pyroResonanceAtkPercent), QM_OF_BASE(pyroResonanceAtkPercent(s)), Fmt::oneDecimal,
            &on<&S::pyro2On>}),
    at(19, {C("yellow", 400), P("Stalwen4", &stalwenTeamAtkPercent), QM_OF_BASE(stalwenTeamAtkPercent(s)),
            Fmt::oneDecimal, &on<&S::stalwen4pOn>}),
    at(20, {C("blue", 400), P("Regalind4", &regalindAtkPercent), QM_OF_BASE(regalindAtkPercent(s)), Fmt::oneDecimal,
            &on<&S::regalind4pOn>}),
    at(21, {C("red"), P("Valorane2", &valoraneAtkPercent), QM_OF_BASE(valoraneAtkPercent(s)), Fmt::oneDecimal,
            &on<&S::valorane2On>}),
    at(23, {C("light green", 400), P("Tolvessine2", &tolvessineAtkPercent), QM_OF_BASE(tolvessineAtkPercent(s)),
            Fmt::oneDecimal, &on<&S::tolvessine2On>}),
    at(24, {C("purple", 400), P("Roussane2", &roussaneAtkPercent), QM_OF_BASE(roussaneAtkPercent(s)), Fmt::oneDecimal,
            &on<&S::roussane2On>}),
    at(25, {C("deep purple", 400), P("Roussane4", &roussaneStackAtkPercent), QM_OF_BASE(roussaneStackAtkPercent(s)),
            Fmt::oneDecimal, &on<&S::roussane4On>}),
    at(22, {C("red"), P("Wistarel2", &wistarelAtkPercent), QM_OF_BASE(wistarelAtkPercent(s)), Fmt::oneDecimal,
            &on<&S::wistarel2On>}),
    at(27, {C("blue"), P("Regalind4", &regalindAtkPercent), QM_OF_BASE(regalindAtkPercent(s)), Fmt::oneDecimal,
            &on<&S::regalind4On>}),
    at(15, {A("teal"), P("Nevaroth", &umbriskAtkPercent, Fmt::oneDecimal), QM_OF_BASE(umbriskAtkPercent(s)),
            Fmt::oneDecimal, &on<&S::umbriskOn>}),
    at(16, {A("teal"), P("Valorane", &tovariskAtkDefPercent, Fmt::oneDecimal), QM_OF_BASE(tovariskAtkDefPercent(s)),
            Fmt::oneDecimal, &on<&S::tovariskOn>}),
    at(17, {A("teal"), P("Valorane", &tovariskLoneAtkPercent, Fmt::oneDecimal), QM_OF_BASE(tovariskLoneAtkPercent(s)),
            Fmt::oneDecimal, &on<&S::tovariskOn2>}),
    at(34, {A("teal"), P("Aquilorne", &calvoranAtkStep, Fmt::oneDecimal),
            QM_NUM(s.baseATK* calvoranAtkStep(s) / 100.0 * s.calvoranstack), Fmt::oneDecimal, &on<&S::calvoranOn>}),
    at(28, {C("grey"), P("Tellavoss", &tellavossTeamAtkPercent), QM_OF_BASE(tellavossTeamAtkPercent(s)),
            Fmt::oneDecimal, &on<&S::tellavossOn>}),
    at(29, {C("red"), K("Holgar(burst)"),
            QM_NUM(s.holgarbasicatk*(supportTable(SupportTable::holgarqlvtoratio).at(s.holgarqlv) +
                                     (s.holgarc1On ? 20 : 0)) /
                   100.0),
            Fmt::oneDecimal, &on<&S::holgarqOn>}),
    at(30, {C("purple"), K("Corvessa(skill)"),
            QM_NUM(s.corvessabasicatk* supportTable(SupportTable::corvessaelvtoratio).at(s.corvessaelv) / 100.0),
            Fmt::oneDecimal, &on<&S::corvessaeOn>}),
    at(31, {C("red", 300), Label{"Manual", "ATK"}, &get<&S::manualatk>, Fmt::oneDecimal, &on<&S::manualatkOn>}),
    at(32, {C("red", 300), Label{"Manual", "ATK", "%(", &get<&S::manualatkpercent>, Fmt::asIs, ")"},
            QM_OF_BASE(s.manualatkpercent), Fmt::oneDecimal, &on<&S::manualatkpercentOn>}),
    at(35, {C("purple"), P("Brellavon1", &skorvaneAtkPercent, Fmt::oneDecimal), QM_OF_BASE(skorvaneAtkPercent(s)),
            Fmt::oneDecimal, &on<&S::skorvaneOn>}),
    at(33, hideZero({kBlack, P("Mirravolt", &merrivaneAtkPercent, Fmt::oneDecimal),
                     QM_NUM(static_cast<double>(s.baseATK) * merrivaneAtkStep(s).v / 100.0 * s.merrivanestack),
                     Fmt::oneDecimal, &on<&S::merrivaneOn>})),
    at(36,
       {C("green"), K("Dorvansel"), QM_NUM(s.finalHP* vintaraHpToAtk(s) / 100.0), Fmt::oneDecimal, &on<&S::vintaraOn>}),
    at(41, {C("purple", 300), Label{"Evertholm%(", {}, {}, &ossadelAtk, Fmt::oneDecimal, ")"},
            QM_NUM(s.baseATK / 100.0 * ossadelAtk(s)), Fmt::oneDecimal, &on<&S::ossadelOn>}),
    at(37, {C("red"), K("Roskander1"), QM_NUM(s.finalHP* cindravelHpAtk(s) / 100.0), Fmt::oneDecimal,
            QM_WHEN(isWeapon(s, WeaponId::cindravel))}),
    at(38, {C("gold"), K("Roskander2"), QM_NUM(s.finalHP* cindravelLowHpAtk(s) / 100.0), Fmt::oneDecimal,
            QM_WHEN(isWeapon(s, WeaponId::cindravel) && s.lowHPOn)}),
    at(40, {C("red"), K("Ivoressa"), QM_NUM(ivoressaAtk(s)), Fmt::oneDecimal,
            QM_WHEN(isChar(s, CharacterId::velnira) && s.velniraeOn)}),
    at(42, {A("light blue"), P("Ballardon1", &hollisantAtkPercent, Fmt::oneDecimal), QM_OF_BASE(hollisantAtkPercent(s)),
            Fmt::oneDecimal, QM_WHEN(isWeapon(s, WeaponId::hollisant))}),
    at(43, {A("teal"), P("Ballardon2", &hollisantSwitchedAtkPercent, Fmt::oneDecimal),
            QM_OF_BASE(hollisantSwitchedAtkPercent(s)), Fmt::oneDecimal, &on<&S::hollisantOn>}),
    at(44, hideZero({C("blue grey", 300), K("ashvane4"), QM_OF_BASE(ashvaneAtkPercent(s)), Fmt::oneDecimal,
                     &on<&S::ashvane4On>})),
    at(45, {C("red", 300), P("Lupressa1", &marguthAtkPercent, Fmt::oneDecimal), QM_OF_BASE(marguthAtkPercent(s)),
            Fmt::oneDecimal, QM_WHEN(isWeapon(s, WeaponId::marguth))}),
    at(46,
       {C("red", 400), P("Lupressa2", &marguthPartyAtkPercent, Fmt::oneDecimal), QM_OF_BASE(marguthPartyAtkPercent(s)),
        Fmt::oneDecimal, QM_WHEN(isWeapon(s, WeaponId::marguth) && s.marguthOn)}),
    at(26, {C("blue", 300), P("Brannoch", &brannochPercent, Fmt::oneDecimal),
            QM_NUM(s.baseATK* brannochPercent(s) / 100.0), Fmt::oneDecimal, QM_WHEN(isWeapon(s, WeaponId::brannoch))}),
    // orthevan shows even at no stack; the second weapon of its kind only with stacks.
    at(47, {C("yellow"),
            P("Brossamund", QM_NUM(brossamundPercent(s, s.orthevanstack, s.orthevanshieldOn)), Fmt::oneDecimal),
            QM_NUM(brossamundAtk(s, s.orthevanstack, s.orthevanshieldOn)), Fmt::oneDecimal,
            QM_WHEN(isWeapon(s, WeaponId::orthevan))}),
    at(48,
       hideZero({C("yellow"),
                 P("Brossamund", QM_NUM(brossamundPercent(s, s.orthevanstack, s.orthevanshieldOn)), Fmt::oneDecimal),
                 QM_NUM(brossamundAtk(s, s.orthevanstack, s.orthevanshieldOn)), Fmt::oneDecimal,
                 QM_WHEN(isWeapon(s, WeaponId::grevalis))})),
    at(49,
       hideZero({C("yellow"),
                 P("Brossamund", QM_NUM(brossamundPercent(s, s.stralmontstack, s.stralmontshieldOn)), Fmt::oneDecimal),
                 QM_NUM(brossamundAtk(s, s.stralmontstack, s.stralmontshieldOn)), Fmt::oneDecimal,
                 QM_WHEN(isWeapon(s, WeaponId::stralmont))})),
    at(50, hideZero({C("blue", 300), P("Tessarin", &tessarinAtkPercent, Fmt::oneDecimal),
                     QM_NUM(s.baseATK* tessarinAtkPercent(s).v / 100.0), Fmt::oneDecimal,
                     QM_WHEN(isWeapon(s, WeaponId::tessarin))})),
    at(51, {C("yellow"),
            Label{"Varrowmont:Witness Gummel the Terrible", {}, "(", QM_NUM(gummelDefToAtk(s)), Fmt::oneDecimal, ")"},
            QM_NUM(gummelDefToAtk(s)), Fmt::oneDecimal, QM_WHEN(isChar(s, CharacterId::gummel) && s.gummelqOn)}),
    at(39, {C("grey"), K("Tarrisel"), QM_OF_BASE(tarriselAtkPercent(s)), Fmt::oneDecimal,
            QM_WHEN(isWeapon(s, WeaponId::tarrisel) && s.tarriselmode == 1)}),
    at(52, {C("red"), P("Scovinne", &pipsaScovinneAtkPercent), QM_OF_BASE(pipsaScovinneAtkPercent(s)), Fmt::oneDecimal,
            QM_WHEN(isChar(s, CharacterId::pipsa) && s.pipsatalent4On)}),
    at(53, {C("blue", 600), fillLabel(&teamBuffLabel), QM_OF_BASE(teamWeaponAtkPercent(s)), Fmt::oneDecimal,
            QM_WHEN(s.halvericbuffOn || s.corvaignebuffOn)}),
    at(54, {C("blue grey"), P("aurivane4", &aurivaneAtkPercent), QM_OF_BASE(aurivaneAtkPercent(s)), Fmt::oneDecimal,
            &on<&S::aurivane4On>}),
    at(55,
       {C("yellow", 400), K("Sahvrenne"),
        QM_NUM((sahvrenneEmShare(s).v * s.finalEM + sahvrenneStackEmShare(s).v * s.finalEM * s.sahvrennestack) / 100.0),
        Fmt::oneDecimal, QM_WHEN(isWeapon(s, WeaponId::sahvrenne))}),
    at(56, {C("teal"), K("Nocterre"), QM_NUM(nocterreEmShare(s).v* s.finalEM / 100.0), Fmt::oneDecimal,
            QM_WHEN(isWeapon(s, WeaponId::nocterre))}),
    at(57, {C("purple", 300), P("Strevia(Constellation4)", &streviaC4AtkPercent), QM_OF_BASE(streviaC4AtkPercent(s)),
            Fmt::oneDecimal, QM_WHEN(isChar(s, CharacterId::strevia) && s.streviac4On)}),
    at(58, {C("red", 300), P("Pellacine(Pyro)", &kestrinPellacineAtkPercent), QM_OF_BASE(kestrinPellacineAtkPercent(s)),
            Fmt::oneDecimal, QM_WHEN(isChar(s, CharacterId::kestrin) && s.kestrinPyroOn)}),
    at(59,
       {C("brown", 300), Label{"Tovrenna", {}, "1%(", &tovrennaAtkPercent, Fmt::oneDecimal, ")"},
        QM_OF_BASE(tovrennaAtkPercent(s)), Fmt::oneDecimal, QM_WHEN(isWeapon(s, WeaponId::tovrenna) && s.tovrennaOn)}),
    at(60,
       {C("brown", 400), Label{"Tovrenna", {}, "2%(", &tovrennaAtkPercent, Fmt::oneDecimal, ")"},
        QM_OF_BASE(tovrennaAtkPercent(s)), Fmt::oneDecimal, QM_WHEN(isWeapon(s, WeaponId::tovrenna) && s.tovrennaOn2)}),
    at(61, {C("green", 600), P("Oshavelle4", &oshavelleAtkPercent), QM_OF_BASE(oshavelleAtkPercent(s)), Fmt::oneDecimal,
            &on<&S::oshavelle4On>, Show::both, C("green", 400)}),
    at(62, {C("yellow", 400), P("Breskalon", QM_NUM(breskalonAtk(s)), Fmt::oneDecimal), QM_NUM(breskalonAtk(s)),
            Fmt::oneDecimal, QM_WHEN(isChar(s, CharacterId::tarvanne) && s.tarvanneqOn)}),
};
// Gives the engine the same rows the panel draws, so a changed amount or condition reaches both at
// once. Three rows here are base rows (level, weapon and the manual base ATK); the rest belong to
// the bonus. With 300 from the level, 600 from the weapon and the manual row off, the base is 900.
QM_STAT_TABLE(kAtkTable, kAtk);

// ---- HP -----------------------------------------------------------------------

// p % of base HP, as (p / 100) x base HP.
#define QM_OF_HP(p) QM_NUM(percent(p) / 100.0 * s.baseHP)

// Most percent rows here divide by 100 before multiplying, unlike ATK and DEF. In doubles the
// order can show in the last digits: 7 / 100.0 x 100 gives 7.000000000000001, while 100 x 7 /
// 100.0 gives exactly 7. The Lumivesk and Manual rows multiply first, so they should not be folded
// into QM_OF_HP. The two Vespillon rows share an amount and differ in label format; their
// conditions, below 4 and equal to 4, keep them from counting together.
constexpr Row kHp[] = {
    base({C("red"), K("level"), &get<&S::baseHP>, Fmt::asIs, always}),
    at(0, {C("blue"), P("weapon", &get<&S::weaponHPpercent>), &get<&S::weaponHPpercentvalue>, Fmt::oneDecimal,
           &nonZero<&S::weaponHPpercentvalue>}),
    at(1, {C("red"), P("level", &get<&S::clevelHPpercent>), QM_NUM(s.clevelHPpercent* s.baseHP / 100.0),
           Fmt::oneDecimal, &nonZero<&S::clevelHPpercent>}),
    at(3, {C("yellow"), K("a1"), &get<&S::stat1hp>, Fmt::oneDecimal, &on<&S::stat1hpOn>}),
    at(2, {C("yellow", 700), P("a1", &get<&S::stat1hppercent>), &get<&S::stat1hppercentvalue>, Fmt::oneDecimal,
           &on<&S::stat1hppercentOn>}),
    at(4, {C("yellow"), K("a1"), &get<&S::a1hp>, Fmt::asIs, always}),
    at(6, {C("pink", 700), K("a2"), &get<&S::stat2hp>, Fmt::oneDecimal, &on<&S::stat2hpOn>, Show::both, C("pink")}),
    at(5, {C("pink"), P("a2", &get<&S::stat2hppercent>), &get<&S::stat2hppercentvalue>, Fmt::oneDecimal,
           &on<&S::stat2hppercentOn>, Show::both, C("pink", 700)}),
    at(7, {C("blue grey"), P("a3", &get<&S::a3HPpercent>), &get<&S::a3HPpercentvalue>, Fmt::oneDecimal,
           QM_WHEN(s.artifact3mainstatcat == mainstat::kHp)}),
    at(8, {C("blue grey"), P("a3", &get<&S::stat3hppercent>), &get<&S::stat3hppercentvalue>, Fmt::oneDecimal,
           &on<&S::stat3hppercentOn>}),
    at(9, {C("blue grey", 700), K("a3"), &get<&S::stat3hp>, Fmt::oneDecimal, &on<&S::stat3hpOn>}),
    at(10, {C("purple"), P("a4", &get<&S::a4HPpercent>), &get<&S::a4HPpercentvalue>, Fmt::oneDecimal,
            QM_WHEN(s.artifact4mainstatcat == mainstat::kHp)}),
    at(11, {C("purple"), P("a4", &get<&S::stat4hppercent>), &get<&S::stat4hppercentvalue>, Fmt::oneDecimal,
            &on<&S::stat4hppercentOn>}),
    at(12, {C("purple", 700), K("a4"), &get<&S::stat4hp>, Fmt::oneDecimal, &on<&S::stat4hpOn>}),
    at(13, {C("teal"), P("a5", &get<&S::a5HPpercent>), &get<&S::a5HPpercentvalue>, Fmt::oneDecimal,
            QM_WHEN(s.artifact5mainstatcat == mainstat::kHp)}),
    at(14, {C("teal"), P("a5", &get<&S::stat5hppercent>), &get<&S::stat5hppercentvalue>, Fmt::oneDecimal,
            &on<&S::stat5hppercentOn>}),
    at(15, {C("teal", 700), K("a5"), &get<&S::stat5hp>, Fmt::oneDecimal, &on<&S::stat5hpOn>}),
    at(16, {C("green"), P("Dorvansel", &vintaraHpPercent, Fmt::oneDecimal), QM_OF_HP(vintaraHpPercent(s)),
            Fmt::oneDecimal, &on<&S::vintaraOn>}),
    at(19, {C("red"), P("Roskander1", &cindravelHpPercent, Fmt::oneDecimal), QM_OF_HP(cindravelHpPercent(s)),
            Fmt::oneDecimal, QM_WHEN(isWeapon(s, WeaponId::cindravel))}),
    at(17, {C("yellow", 300), P("Stalwen2", &stalwenHpPercent), QM_OF_HP(stalwenHpPercent(s)), Fmt::oneDecimal,
            &on<&S::stalwen2On>}),
    at(18, {C("pink", 300), P("Lumarra2", &lumarraHpPercent), QM_OF_HP(lumarraHpPercent(s)), Fmt::oneDecimal,
            &on<&S::lumarra2On>}),
    at(20, {C("blue", 300), P("Marrek Constellation2", &marrekC2HpPercent),
            QM_NUM(marrekC2HpPercent(s).v / 100.0 * s.baseHP), Fmt::oneDecimal,
            QM_WHEN(isChar(s, CharacterId::marrek) && s.marrekc2On && s.marrekTalviquestack >= 3)}),
    at(21, {C("indigo", 200), P("Lumivesk", &lumiveskHpPercent, Fmt::oneDecimal),
            QM_NUM(static_cast<double>(s.baseHP) * lumiveskHpPercent(s).v / 100.0), Fmt::oneDecimal,
            QM_WHEN(isWeapon(s, WeaponId::lumivesk))}),
    at(22, {C("blue", 300), P("Vespillon", &siravenVespillonHpPercent, Fmt::oneDecimal),
            QM_OF_HP(siravenVespillonHpPercent(s)), Fmt::oneDecimal,
            QM_WHEN(isChar(s, CharacterId::siraven) && s.siraventalent1num < 4)}),
    at(23, {C("blue", 300), P("Vespillon", &siravenVespillonHpPercent), QM_OF_HP(siravenVespillonHpPercent(s)),
            Fmt::oneDecimal, QM_WHEN(isChar(s, CharacterId::siraven) && s.siraventalent1num == 4)}),
    at(24,
       {C("blue", 600), P("Siraven Constellation4", &siravenC4HpPercent, Fmt::oneDecimal),
        QM_OF_HP(siravenC4HpPercent(s)), Fmt::oneDecimal, QM_WHEN(isChar(s, CharacterId::siraven) && s.siravenc4On)}),
    at(25, {C("blue"), P("2 Hydro", &hydroResonanceHpPercent), QM_OF_HP(hydroResonanceHpPercent(s)), Fmt::oneDecimal,
            &on<&S::hydro2On>}),
    at(26, {C("yellow", 400), P("Vedrossin", &vedrossinHpPercent, Fmt::oneDecimal), QM_OF_HP(vedrossinHpPercent(s)),
            Fmt::oneDecimal, QM_WHEN(isWeapon(s, WeaponId::vedrossin))}),
    at(27, {C("yellow", 400), P("Tovrenna", &tovrennaHpPercent, Fmt::oneDecimal), QM_OF_HP(tovrennaHpPercent(s)),
            Fmt::oneDecimal, QM_WHEN(isWeapon(s, WeaponId::tovrenna) && s.tovrennaOn3)}),
    at(28, {C("red", 300), P("Constellation1", &karvethC1HpPercent), QM_NUM(karvethC1HpPercent(s).v / 100.0 * s.baseHP),
            Fmt::oneDecimal, QM_WHEN(isChar(s, CharacterId::karveth) && s.karvethc1On)}),
    at(29, {C("red", 300), Label{"Manual", "HP", "%(", &get<&S::manualhppercent>, Fmt::asIs, ")"},
            QM_NUM(static_cast<double>(s.baseHP) * static_cast<double>(s.manualhppercent) / 100.0), Fmt::oneDecimal,
            &on<&S::manualhppercentOn>}),
};
// Only the level row is a base row. In the bonus the percent rows of a1 and a2 are added before
// their flat rows (places 2 and 5 before 3 and 6), although the legend lists the flat ones first.
QM_STAT_TABLE(kHpTable, kHp);

// ---- DEF ----------------------------------------------------------------------

// p % of base DEF, the integer product formed first.
#define QM_OF_DEF(p) QM_NUM(static_cast<double>(s.baseDEF) * percent(p) / 100.0)

// The lustrovar4 and Toskavel rows form base DEF x step in 64-bit integers, so a 32-bit overflow
// is ruled out, and only then go over to double: 800 x 6 = 4800, times 4 stacks / 100 = 192. At no
// stack they are 0 and the legend leaves them out. The Tobrask talent row carries its 25 twice, in
// the label text and in the amount, and the two have to be changed together.
constexpr Row kDef[] = {
    base({C("red"), K("level"), &get<&S::baseDEF>, Fmt::asIs, always}),
    at(0, {C("red"), P("level", &get<&S::cleveldefpercent>), QM_NUM(s.cleveldefpercent* s.baseDEF / 100.0),
           Fmt::oneDecimal, &nonZero<&S::cleveldefpercent>}),
    at(1, {C("blue"), P("weapon", &get<&S::weapondefpercent>), &get<&S::weapondefpercentvalue>, Fmt::oneDecimal,
           &nonZero<&S::weapondefpercentvalue>}),
    at(3, {C("yellow"), K("a1"), &get<&S::stat1def>, Fmt::oneDecimal, &on<&S::stat1defOn>}),
    at(2, {C("yellow", 700), P("a1", &get<&S::stat1defpercent>), &get<&S::stat1defpercentvalue>, Fmt::oneDecimal,
           &on<&S::stat1defpercentOn>}),
    at(5, {C("pink"), K("a2"), &get<&S::stat2def>, Fmt::oneDecimal, &on<&S::stat2defOn>}),
    at(4, {C("pink", 700), P("a2", &get<&S::stat2defpercent>), &get<&S::stat2defpercentvalue>, Fmt::oneDecimal,
           &on<&S::stat2defpercentOn>}),
    at(6, {C("blue grey"), P("a3", &get<&S::a3defpercent>), &get<&S::a3defpercentvalue>, Fmt::oneDecimal,
           QM_WHEN(s.artifact3mainstatcat == mainstat::kDef)}),
    at(7, {C("blue grey"), P("a3", &get<&S::stat3defpercent>), &get<&S::stat3defpercentvalue>, Fmt::oneDecimal,
           &on<&S::stat3defpercentOn>}),
    at(8, {C("blue grey", 700), K("a3"), &get<&S::stat3def>, Fmt::oneDecimal, &on<&S::stat3defOn>}),
    at(9, {C("purple"), P("a4", &get<&S::a4defpercent>), &get<&S::a4defpercentvalue>, Fmt::oneDecimal,
           QM_WHEN(s.artifact4mainstatcat == mainstat::kDef)}),
    at(10, {C("purple"), P("a4", &get<&S::stat4defpercent>), &get<&S::stat4defpercentvalue>, Fmt::oneDecimal,
            &on<&S::stat4defpercentOn>}),
    at(11, {C("purple", 700), K("a4"), &get<&S::stat4def>, Fmt::oneDecimal, &on<&S::stat4defOn>}),
    at(12, {C("teal"), P("a5", &get<&S::a5defpercent>), &get<&S::a5defpercentvalue>, Fmt::oneDecimal,
            QM_WHEN(s.artifact5mainstatcat == mainstat::kDef)}),
    at(13, {C("teal"), P("a5", &get<&S::stat5defpercent>), &get<&S::stat5defpercentvalue>, Fmt::oneDecimal,
            &on<&S::stat5defpercentOn>}),
    at(14, {C("teal", 700), K("a5"), &get<&S::stat5def>, Fmt::oneDecimal, &on<&S::stat5defOn>}),
    at(15, {A("teal"), P("Valorane", &tovariskAtkDefPercent, Fmt::oneDecimal), QM_OF_DEF(tovariskAtkDefPercent(s)),
            Fmt::oneDecimal, &on<&S::tovariskOn>}),
    at(16, {C("brown", 200), P("Tanvarelle", &dunvekarDefPercent, Fmt::oneDecimal), QM_OF_DEF(dunvekarDefPercent(s)),
            Fmt::oneDecimal, QM_WHEN(isWeapon(s, WeaponId::dunvekar))}),
    at(17, {C("blue", 300), P("Brannoch", &brannochPercent, Fmt::oneDecimal),
            QM_NUM(s.baseDEF* brannochPercent(s) / 100.0), Fmt::oneDecimal, QM_WHEN(isWeapon(s, WeaponId::brannoch))}),
    at(18, {C("yellow", 800), P("lustrovar2", &lustrovarDefPercent), QM_OF_DEF(lustrovarDefPercent(s)), Fmt::oneDecimal,
            &on<&S::lustrovar2On>}),
    at(19, hideZero({C("yellow", 900), P("lustrovar4", &lustrovarBonus, Fmt::oneDecimal),
                     QM_NUM(static_cast<double>(static_cast<long long>(s.baseDEF) * lustrovarStep(s).i) *
                            s.lustrovar4stack / 100.0),
                     Fmt::oneDecimal, &on<&S::lustrovar4On>})),
    at(20, hideZero({C("yellow", 900), P("Toskavel", &brenwynToskavelDefPercent, Fmt::oneDecimal),
                     QM_NUM(static_cast<double>(static_cast<long long>(s.baseDEF) * brenwynToskavelDefStep(s).i) *
                            s.brenwynToskavelstack / 100.0),
                     Fmt::oneDecimal, &on<&S::brenwynToskavelOn>})),
    at(21,
       {C("yellow", 800), K("Tobrask(skill:1 geo)"),
        QM_NUM(supportTable(SupportTable::tobraskelvtodef).at(s.tobraskelv)), Fmt::oneDecimal, &on<&S::tobraske1On>}),
    at(22, {C("yellow", 700), K("Tobrask(talent)", "%(25)"), QM_OF_DEF(25), Fmt::oneDecimal, &on<&S::tobrasktalentOn>}),
    at(23, {C("red", 300), Label{"Manual", "DEF", "%(", &get<&S::manualdefpercent>, Fmt::asIs, ")"},
            QM_OF_DEF(s.manualdefpercent), Fmt::oneDecimal, &on<&S::manualdefpercentOn>}),
};
// The Valorane and Brannoch rows take their percentages from the same functions as the ATK rows of
// those names, applied here to base DEF. A change in tovariskAtkDefPercent() or brannochPercent()
// therefore moves both stats.
QM_STAT_TABLE(kDefTable, kDef);

// ---- Energy Recharge, Shield, Healing -----------------------------------------------

constexpr Row kEr[] = {
    base({C("red"), K("baseER", "%"), &get<&S::baseER>, Fmt::asIs, always}),
    at(0, {C("blue"), K("weapon", "%"), &get<&S::weaponERpercent>, Fmt::asIs, &nonZero<&S::weaponERpercent>}),
    at(2, {C("yellow", 700), K("a1", "%"), &get<&S::stat1ERpercent>, Fmt::asIs, &on<&S::stat1ERpercentOn>}),
    at(3, {C("pink", 700), K("a2", "%"), &get<&S::stat2ERpercent>, Fmt::asIs, &on<&S::stat2ERpercentOn>}),
    at(1, {C("blue grey"), K("a3", "%"), &get<&S::a3ERpercentvalue>, Fmt::asIs,
           QM_WHEN(s.artifact3mainstatcat == mainstat::kEnergyRecharge)}),
    at(4, {C("blue grey"), K("a3", "%"), &get<&S::stat3ERpercent>, Fmt::asIs, &on<&S::stat3ERpercentOn>}),
    at(5, {C("purple"), K("a4", "%"), &get<&S::stat4ERpercent>, Fmt::asIs, &on<&S::stat4ERpercentOn>}),
    at(6, {C("teal"), K("a5", "%"), &get<&S::stat5ERpercent>, Fmt::asIs, &on<&S::stat5ERpercentOn>}),
    at(7, {C("deep purple"), K("Coravenne", "%"), &coravenneEnergyRecharge, Fmt::asIs, &on<&S::coravenne2On>}),
    at(9, {C("gold"), K("Evertholm"), &ossadelEnergyRecharge, Fmt::asIs, &on<&S::ossadelOn2>}),
    at(10, {C("purple", 300), K("Merrovance"), &streviaMerrovanceEnergyRecharge, Fmt::asIs,
            QM_WHEN(isChar(s, CharacterId::strevia) && s.streviatalent4On)}),
    at(8, {C("red", 300), K("Manual"), &get<&S::manualERpercent>, Fmt::oneDecimal, &on<&S::manualERpercentOn>}),
};
// Energy Recharge rows already hold percentage points, so they are added as they are, with no base
// to multiply. The a3 main stat is added second, ahead of all the other artifact rows, though the
// legend shows it after a2.
QM_STAT_TABLE(kErTable, kEr);

// No row here is a base row, so the sum starts from nothing and stays 0 until a condition holds.
// The block's presence is tied to that total, which hides header and rows together at 0.
constexpr Row kShield[] = {
    at(1, {C("yellow", 300), K("Stalwen4"), &stalwenShieldStrength, Fmt::asIs, &on<&S::stalwen4On>}),
    at(2, {C("orange", 300), K("Meteorel2"), &meteorelShieldStrength, Fmt::asIs, &on<&S::meteorel2On>}),
    at(3,
       {C("yellow"), K("Brossamund"), &stralmontShieldStrength, Fmt::asIs, QM_WHEN(isWeapon(s, WeaponId::stralmont))}),
    at(0, {C("yellow", 300), K("2 Geo"), QM_NUM(15), Fmt::asIs, &on<&S::geo2On>}),
    // Only while morvath is selected, although morvatheOn is a team buff.
    at(4, {C("gold"), K("Quivarel"), &morvathQuivarelShield, Fmt::asIs,
           QM_WHEN(isChar(s, CharacterId::morvath) && s.morvatheOn)}),
};
// The "2 Geo" row has place 0 and is added first, although it stands fourth in the legend. Its 15
// is a constant in the row; the other amounts come from functions of the state.
QM_STAT_TABLE(kShieldTable, kShield);

// The last row goes to the block's second sum, because incoming healing is kept apart from the
// healing bonus and the header prints the two separately. The other rows form the bonus: dovrasi
// with Nacrelle2 gives 25 + 15 = 40, whatever the Amorette4 flag says.
constexpr Row kHealing[] = {
    at(0, {C("red"), K("character"), &get<&S::clevelHBpercent>, Fmt::asIs, &nonZero<&S::clevelHBpercent>}),
    at(1, {C("blue", 300), K("dovrasi"), QM_NUM(25), Fmt::asIs, QM_WHEN(isChar(s, CharacterId::dovrasi))}),
    at(5, {C("pink", 300), K("Amorette2"), &amoretteHealingBonus, Fmt::asIs, &on<&S::amorette2On>}),
    at(2, {C("blue", 700), K("Nacrelle2"), QM_NUM(15), Fmt::asIs, &on<&S::nacrelle2On>}),
    at(3, {C("purple", 300), K("selvarine"), &selvarineHealingBonus, Fmt::asIs,
           QM_WHEN(isWeapon(s, WeaponId::selvarine))}),
    at(4, {C("teal"), K("a5", "%"), &get<&S::a5HBpercent>, Fmt::asIs,
           QM_WHEN(s.artifact5mainstatcat == mainstat::kHealingBonus)}),
    at(6, {C("green", 500), K("Lammarine"), &lommenLammarineHealing, Fmt::asIs,
           QM_WHEN(isChar(s, CharacterId::lommen) && s.lommentalent1On)}),
    // The incoming-healing bonus, in the same row as the healing bonuses.
    second({C("pink", 400), K("Amorette4"), &amoretteIncomingHealing, Fmt::asIs, &on<&S::amorette4On>}),
};
// Besides its bonus rows this table has one row for the second sum, the part StatTable::second
// adds up from 0.0. Marking that row as a bonus row instead would raise the healing bonus itself.
QM_STAT_TABLE(kHealingTable, kHealing);

// ---- Critical Rate, Critical Damage, burst Critical Rate ---------------------------

constexpr Row kCritRate[] = {
    base({C("red"), K("character"), &get<&S::baseCR>, Fmt::asIs, always}),
    at(0, {C("blue", 700), K("weapon"), &get<&S::weaponCRpercent>, Fmt::asIs, &nonZero<&S::weaponCRpercent>}),
    at(2, {C("yellow", 700), K("a1"), &get<&S::stat1CRpercent>, Fmt::asIs, &on<&S::stat1CRpercentOn>}),
    at(3, {C("pink", 700), K("a2"), &get<&S::stat2CRpercent>, Fmt::asIs, &on<&S::stat2CRpercentOn>}),
    at(4, {C("blue grey"), K("a3"), &get<&S::stat3CRpercent>, Fmt::asIs, &on<&S::stat3CRpercentOn>}),
    at(5, {C("purple"), K("a4"), &get<&S::stat4CRpercent>, Fmt::asIs, &on<&S::stat4CRpercentOn>}),
    at(1, {C("purple"), K("a5"), &get<&S::a5CRpercentvalue>, Fmt::asIs,
           QM_WHEN(s.artifact5mainstatcat == mainstat::kCritRate), Show::both, C("teal")}),
    at(6, {C("teal"), K("a5"), &get<&S::stat5CRpercent>, Fmt::asIs, &on<&S::stat5CRpercentOn>}),
    at(7, {C("gold"), K("Tessalune"), &tervaneTessaluneCritRate, Fmt::asIs,
           QM_WHEN(isChar(s, CharacterId::tervane) && s.tervanetalent1On)}),
    at(8, {C("gold"), K("Ferrovane"), &aubrevinCritRate, Fmt::asIs, &on<&S::aubrevinOn>}),
    at(9, {C("gold"), K("Sabravel"), &aurimelCritRate, Fmt::asIs, &on<&S::aurimelOn>}),
    at(10, {C("blue", 300), K("Skadrine 4 set(cryo)"), &skadrineCritRate, Fmt::asIs, &on<&S::skadrine4On>}),
    at(11, {C("blue", 400), K("Skadrine 4 set(frozen)"), &skadrineCritRate, Fmt::asIs, &on<&S::skadrine4On2>}),
    at(12, {C("blue", 200), K("2 Cryo"), &cryoResonanceCritRate, Fmt::asIs, &on<&S::cryo2On>}),
    // Its segment stands after the "Sennali(Constellation6)" one.
    [] {
      // The row is built first and changed afterwards because segmentShift is the last field of
      // Row; the lambda is called on the spot, so the result is still a constant element of the
      // table.
      Row row = at(14, {C("grey"), K("velnira C6"), &velniraC6CritRate, Fmt::asIs, &on<&S::velnirac6On>});
      // The shift counts segments, not rows. The next rows are Solvendry, dovrasi and Sennali, but
      // dovrasi is legend-only and has no segment, so two segments later is just behind Sennali
      // and before Merrovance. Inserting or removing a segment in between means adjusting the 2.
      row.segmentShift = 2;
      // Only the bar order changes. The legend entry stays at this point of the table, and the
      // engine still adds the row at place 14.
      return row;
    }(),
    at(15, {C("grey", 300), K("Solvendry"), &solvendryCritRate, Fmt::asIs, QM_WHEN(isWeapon(s, WeaponId::solvendry))}),
    // No segment: the gradient row under the bar stands for it.
    at(16, {C("blue", 300), K("dovrasi"), QM_NUM(-100), Fmt::asIs, QM_WHEN(isChar(s, CharacterId::dovrasi)),
            Show::legendOnly}),
    at(17, {A("blue"), K("Sennali(Constellation6)"), &sennaliC6CritRate, Fmt::oneDecimal,
            QM_WHEN(isChar(s, CharacterId::sennali) && s.sennalic6On)}),
    at(18, {C("purple", 300), K("Merrovance"), &streviaMerrovanceCritRate, Fmt::asIs,
            QM_WHEN(isChar(s, CharacterId::strevia) && s.streviatalent4On)}),
    at(19, {C("blue", 300), K("Pellacine(Cryo)"), &kestrinPellacineCritRate, Fmt::asIs,
            QM_WHEN(isChar(s, CharacterId::kestrin) && s.kestrinCryoOn)}),
    at(20, {C("green"), K("Drellium"), &drelliumCritRate, Fmt::asIs, QM_WHEN(isWeapon(s, WeaponId::drellium))}),
    at(21, {C("green", 900), K("Zerevan(Constellation6)"), &zerevanC6CritRate, Fmt::asIs,
            QM_WHEN(isChar(s, CharacterId::zerevan) && s.zerevanc6On)}),
    at(13, {C("red", 300), K("Manual"), &get<&S::manualCRpercent>, Fmt::oneDecimal, &on<&S::manualCRpercentOn>}),
};
// The dovrasi row's -100 is counted like any other row even though it draws no segment: other
// bonuses of 40 turn into -60. The two Skadrine rows call the same function under separate flags,
// so with both flags on the amount is added twice. The Manual row closes the legend but is added
// at place 13, before velnira C6.
QM_STAT_TABLE(kCritRateTable, kCritRate);

// 10 with the first skill flag, then 30 with the third, added one by one.
constexpr Row tobraskC6() {
  // The row's condition is only the C6 flag. With C6 on and both skill flags off, the entry is
  // still there and its amount is 0, since the row is not marked to hide zeros.
  Row row{C("yellow"), K("Tobrask(C6)"), QM_NUM(s.tobraske1On ? 10 : 0), Fmt::asIs, &on<&S::tobraskc6On>};
  // A separate addend, so that the engine rounds after each of the two steps instead of adding 40
  // at once. With both flags on it adds 10 and then 30; with only the third flag on, 0 and then
  // 30.
  row.extra = QM_NUM(s.tobraske3On ? 30 : 0);
  // The row leaves here without a place in the sum; the Critical Damage table puts it at 9. Used
  // without one, its `sum` would stay kUnplaced.
  return row;
}

// The amounts are percentage points and simply add up: Corvessa's C6 and Tavizen's C6 together
// give 60 + 40 = 100. Neither tests the selected character, while the Sennali and Zerevan rows
// count only when that character is selected and the C6 flag is set.
constexpr Row kCritDmg[] = {
    base({C("red"), K("character"), &get<&S::baseCD>, Fmt::asIs, always}),
    at(0, {C("blue"), K("weapon"), &get<&S::weaponCDpercent>, Fmt::asIs, &nonZero<&S::weaponCDpercent>}),
    at(2, {C("yellow", 700), K("a1"), &get<&S::stat1CDpercent>, Fmt::asIs, &on<&S::stat1CDpercentOn>}),
    at(3, {C("pink", 700), K("a2"), &get<&S::stat2CDpercent>, Fmt::asIs, &on<&S::stat2CDpercentOn>}),
    at(4, {C("blue grey"), K("a3"), &get<&S::stat3CDpercent>, Fmt::asIs, &on<&S::stat3CDpercentOn>}),
    at(5, {C("purple"), K("a4"), &get<&S::stat4CDpercent>, Fmt::asIs, &on<&S::stat4CDpercentOn>}),
    at(1, {C("teal"), K("a5"), &get<&S::a5CDpercentvalue>, Fmt::asIs,
           QM_WHEN(s.artifact5mainstatcat == mainstat::kCritDamage)}),
    at(6, {C("teal"), K("a5"), &get<&S::stat5CDpercent>, Fmt::asIs, &on<&S::stat5CDpercentOn>}),
    at(7, {A("teal"), K("Talvarunne1"), &aerlithCritDamage, Fmt::asIs, &on<&S::aerlithOn>}),
    at(8, {C("purple"), K("Corvessa(C6)"), QM_NUM(60), Fmt::asIs, &on<&S::corvessac6On>}),
    at(9, tobraskC6()),
    at(10, {C("teal"), K("Tavizen(C6)"), QM_NUM(40), Fmt::asIs, &on<&S::tavizenc6On>}),
    at(11, {A("blue"), K("Sennali(Constellation6)"), &sennaliC6CritDmg, Fmt::oneDecimal,
            QM_WHEN(isChar(s, CharacterId::sennali) && s.sennalic6On)}),
    at(13, {C("green", 900), K("Zerevan(Constellation6)"), &zerevanC6CritDmg, Fmt::asIs,
            QM_WHEN(isChar(s, CharacterId::zerevan) && s.zerevanc6On)}),
    at(12, {C("red", 300), K("Manual"), &get<&S::manualCDpercent>, Fmt::oneDecimal, &on<&S::manualCDpercentOn>}),
};
// The a5 main stat is added at place 1, ahead of the sub stats, and the Manual row at 12, before
// Zerevan's C6 at 13, although the legend shows Manual last.
QM_STAT_TABLE(kCritDmgTable, kCritDmg);

// Burst hits only; not part of finalCR.
constexpr Row kBurstCrit[] = {
    at(0, {C("light blue"), K("Trawnix"), &trawnixBurstCritRate, Fmt::asIs, QM_WHEN(isWeapon(s, WeaponId::trawnix))}),
};
// The table has a single bonus row and no base row, so its sum is either that weapon's amount or
// 0.
QM_STAT_TABLE(kBurstCritTable, kBurstCrit);

// ---- Headers ------------------------------------------------------------------

// tr(key) ":" base " + " bonus " = " final, with the separators given.
std::string baseBonusFinal(const Translate& tr, std::string_view key, const std::string& base, std::string_view plus,
                           double bonus, std::string_view equals, double total, std::string_view end) {
  // The base arrives as finished text because the callers format it differently: ATK, HP, DEF and
  // Energy Recharge as it is, the crit and healing headers with one decimal.
  std::string t = tr(key);
  t += ':';
  t += base;
  // The separators carry the percent signs and blanks, which lets one function serve plain and
  // percent stats. For ATK with 800, 1200.5 and 2000.5 the text becomes "ATK:800 + 1200.5 =
  // 2000.5".
  t += plus;
  t += fmt::oneDecimal(bonus);
  t += equals;
  // The total is passed in rather than added up from the printed parts, so each number is rounded
  // by itself. 10.04 and 5.04 print as 10.0 and 5.0 while their total 15.08 prints as 15.1; that
  // last-digit difference is expected.
  t += fmt::oneDecimal(total);
  t += end;
  return t;
}

// The header functions share the signature of BlockDef::custom, through which the block lists
// below refer to them.
std::string atkHeader(const CalcState& s, const Translate& tr) {
  // Base, bonus and final value are read from the state and not recomputed, so the header is only
  // as current as the last calculation. The rows, in contrast, work out their amounts from the
  // state when they are evaluated.
  return baseBonusFinal(tr, "ATK", fmt::asIs(s.baseATK), " + ", s.bonusATK, " = ", s.finalATK, "");
}
// Like the ATK header, with the three HP fields and no percent signs.
std::string hpHeader(const CalcState& s, const Translate& tr) {
  return baseBonusFinal(tr, "HP", fmt::asIs(s.baseHP), " + ", s.bonusHP, " = ", s.finalHP, "");
}
// The same layout for DEF; the empty last argument means that nothing follows the total.
std::string defHeader(const CalcState& s, const Translate& tr) {
  return baseBonusFinal(tr, "DEF", fmt::asIs(s.baseDEF), " + ", s.bonusDEF, " = ", s.finalDEF, "");
}
// The percent sign after the base sits in the first separator and the one after the bonus in the
// second: 100, 20 and 120 read "Energy Recharge:100% + 20.0% = 120.0%".
std::string erHeader(const CalcState& s, const Translate& tr) {
  return baseBonusFinal(tr, "Energy Recharge", fmt::asIs(s.baseER), "% + ", s.bonusERpercent, "% = ", s.finalER, "%");
}
// No blank after "% +" and "% =": the card has always read so.
std::string healingHeader(const CalcState& s, const Translate& tr) {
  // Two translated names share this header, and baseBonusFinal() takes only one key, so the first
  // name and its plus sign are put in front here.
  std::string t = tr("Healing Bonus");
  t += '+';
  // The healing bonus takes the place of the base and the incoming bonus that of the bonus. Their
  // total is formed here from the two fields: 25 and 15 read "Healing Bonus+Incoming Healing
  // Bonus:25.0% +15.0% =40.0%" when the names translate to themselves.
  return t + baseBonusFinal(tr, "Incoming Healing Bonus", fmt::oneDecimal(s.HBpercent), "% +", s.healingreceivedpercent,
                            "% =", s.HBpercent + s.healingreceivedpercent, "%");
}
// The base is printed with one decimal, unlike the base of Energy Recharge: 5, 30 and 35 read
// "Critical Rate:5.0% + 30.0% = 35.0%". Burst-only Critical Rate is not in these fields and has
// its own block.
std::string critRateHeader(const CalcState& s, const Translate& tr) {
  return baseBonusFinal(tr, "Critical Rate", fmt::oneDecimal(s.baseCR), "% + ", s.bonusCRpercent, "% = ", s.finalCR,
                        "%");
}
// Same form as the Critical Rate header, from the Critical Damage fields.
std::string critDmgHeader(const CalcState& s, const Translate& tr) {
  return baseBonusFinal(tr, "Critical Damage", fmt::oneDecimal(s.baseCD), "% + ", s.bonusCDpercent, "% = ", s.finalCD,
                        "%");
}

// The fields are filled by position, so they must follow the order of BlockDef. A block with
// HeaderStyle::custom needs a header function; shield has another style and leaves that pointer
// null. HP has its own bar view because its amounts are larger: at a stat scale of 10, 1400 ATK
// gives 200 pixels and so does 15,000 HP. The healing block depends on HBpercent alone, so
// incoming healing by itself does not bring it up.
constexpr BlockDef kBasicBlocks[] = {
    {"atk", "ATK", &get<&S::finalATK>, HeaderStyle::custom, Presence::always, Presence::always, Bar::stat, kAtk,
     &atkHeader},
    {"hp", "HP", &get<&S::finalHP>, HeaderStyle::custom, Presence::always, Presence::always, Bar::hp, kHp, &hpHeader},
    {"def", "DEF", &get<&S::finalDEF>, HeaderStyle::custom, Presence::always, Presence::always, Bar::stat, kDef,
     &defHeader},
    {"er", "Energy Recharge", &get<&S::finalER>, HeaderStyle::custom, Presence::always, Presence::always, Bar::percent,
     kEr, &erHeader},
    {"shield", "Shield Strength", &get<&S::shieldstrengthpercent>, HeaderStyle::oneDecimal, Presence::nonZero,
     Presence::nonZero, Bar::percent, kShield},
    {"healing", "Healing Bonus", &get<&S::HBpercent>, HeaderStyle::custom, Presence::nonZero, Presence::nonZero,
     Bar::percent, kHealing, &healingHeader},
};

// The 1.0 and nullptr after critRateHeader repeat the defaults of segmentScale and gapAfter, only
// to reach extraRow by position. That condition is the same as the one on the dovrasi legend row,
// so the gradient appears together with the -100 entry it stands for. The burst block hides its
// header at 0, and its rows are then governed by the weapon condition of the row itself.
constexpr BlockDef kCritBlocks[] = {
    {"critrate", "Critical Rate", &get<&S::finalCR>, HeaderStyle::custom, Presence::always, Presence::always,
     Bar::percent, kCritRate, &critRateHeader, 1.0, nullptr, QM_WHEN(isChar(s, CharacterId::dovrasi))},
    {"critdmg", "Critical Damage", &get<&S::finalCD>, HeaderStyle::custom, Presence::always, Presence::always,
     Bar::percent, kCritDmg, &critDmgHeader},
    {"burstcrit", "Elemental Burst Critical Rate", &get<&S::trawnixburstCRpercent>, HeaderStyle::asIsPercent,
     Presence::positive, Presence::always, Bar::percent, kBurstCrit},
};

// The panel holds only a span over the block array, and each block a span over its rows. All of
// them are constants at namespace scope, so the views stay valid for the whole run.
constexpr PanelDef kBasic{"Basic Panel", kBasicBlocks};
// Built like the Basic panel, over the crit blocks. The order of the array is the order in which a
// reader of the span meets the blocks.
constexpr PanelDef kCrit{"Crit Panel", kCritBlocks};

}  // namespace

// Returns the same constant object on each call, so a caller may keep the reference and need not
// copy the panel.
const PanelDef& basicPanel() { return kBasic; }

namespace rows {
// The tables above have internal linkage, so other source files get at them through this function.
// It returns a pointer rather than a reference because it covers only part of Stat and needs a way
// to say that a stat is not one of its own.
const StatTable* basicStatTable(Stat stat) {
  // A new stat in this file needs a row array, its table and a case here. The default label keeps
  // the compiler from warning about a forgotten case, which would then simply come back as
  // nullptr.
  switch (stat) {
    case Stat::atk: return &kAtkTable;
    case Stat::hp: return &kHpTable;
    case Stat::def: return &kDefTable;
    case Stat::er: return &kErTable;
    case Stat::shield: return &kShieldTable;
    case Stat::healing: return &kHealingTable;
    case Stat::critRate: return &kCritRateTable;
    case Stat::critDmg: return &kCritDmgTable;
    case Stat::burstCrit: return &kBurstCritTable;
    // Damage bonuses, reactions, Elemental Mastery and the core bonus end here. Null means that
    // this file has no table for the stat, so the result has to be tested before it is used.
    default: return nullptr;
  }
}
}  // namespace rows
// As with basicPanel(), the reference is to a constant with static lifetime, and nothing is
// calculated by the call.
const PanelDef& critPanel() { return kCrit; }

}  // namespace qm::panels
