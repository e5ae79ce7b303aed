// The Damageplus panel: DMG bonus by attack type and by element.
#include <algorithm>

#include "calc/equipment.h"
#include "calc/setpassives.h"
#include "calc/roster/brenwyn.h"
#include "calc/roster/callisra.h"
#include "calc/roster/dovrasi.h"
#include "calc/roster/lommen.h"
#include "calc/roster/loranth.h"
#include "calc/roster/pipsa.h"
#include "calc/roster/quessa.h"
#include "calc/roster/sivette.h"
#include "calc/roster/strevia.h"
#include "calc/roster/talvessa.h"
#include "calc/roster/tamsel.h"
#include "calc/roster/tarvanne.h"
#include "calc/roster/tervane.h"
#include "calc/roster/velnira.h"
#include "calc/roster/vorhun.h"
#include "calc/roster/zerevan.h"
#include "calc/statpanels_rows.h"
#include "calc/teambuffs.h"
#include "calc/weaponpassives.h"

namespace qm::panels {

using namespace rows;
using S = CalcState;

namespace {

// ---- Odd amounts with a name --------------------------------------------------

// A key outside the roster reads like the custom character: no element, no
// weapon type, no burst energy.
const CharacterInfo& rosterRow(const CalcState& s) {
  // findCharacter signals an unknown key with a null pointer, so a hit is returned from inside the
  // if and a miss falls through to the custom row.
  if (const CharacterInfo* c = findCharacter(s.character)) return *c;
  // This second lookup is dereferenced without a test, so the roster must keep its diy row.
  // Removing or renaming it would break the lookup for unknown characters as well as for the
  // custom one.
  return *findCharacter(name(CharacterId::diy));
}

// Weapon types that a 4-piece melee bonus leaves out.
bool rangedCharacter(const CalcState& s) {
  // The view points into the roster row's text and copies nothing. A custom or unknown character
  // has no weapon type, matches neither name below and therefore counts as melee.
  const std::string_view wtype = rosterRow(s).wtype;
  return wtype == "bow" || wtype == "catalyst";
}

// The product is capped at 60 percentage points, with no lower bound. If the rate were 0.1 per EM,
// 450 EM would give 45, while 700 EM would give 70 and be cut to 60.
double ambreveldBonus(const CalcState& s) { return std::min(s.finalEM * tamselAmbreveldPerEm(s).v, 60.0); }

// A party member's skill bonus, scaled by the selected character's burst energy.
double talvessaSkillBonus(const CalcState& s) {
  // The energy belongs to the selected character, while the ratio is looked up by Talvessa's own
  // skill level. An energy of 80 with a ratio of 0.3 gives 24. A custom or unknown character has
  // zero energy and so gets 0.
  return rosterRow(s).energy * supportTable(SupportTable::talvessaelvtoratio).at(s.talvessaelv);
}

// ---- Attack types ---------------------------------------------------------------

// Rows that several attack types share.
constexpr Row kDurmaveld1{C("purple", 300), K("Durmaveld1"), &quintarelBonus, Fmt::asIs, &on<&S::quintarelOn>};
// QM_NUM and QM_WHEN take an expression written in terms of the state s. They serve where a plain
// function or field pointer does not fit, such as a computed amount or a condition with two parts.
constexpr Row kDurmaveld2{C("blue", 300), K("Durmaveld2"), QM_NUM(quintarelStackBonus(s)), Fmt::asIs,
                          &on<&S::quintarelOn2>};
constexpr Row kWistarel4{C("red"), K("Wistarel4"), &wistarelBonus, Fmt::asIs, &on<&S::wistarel4On>};
constexpr Row kQadrenne4{C("light blue", 300), K("Qadrenne4"), &qadrenneBonus, Fmt::asIs, &on<&S::qadrenne4On>};
// Both tests are needed: the talent switch says nothing about who is selected, so without the
// character test the row could appear for somebody else.
constexpr Row kShalmorren{C("blue"), K("shalmorren"), &sivetteShalmorrenBonus, Fmt::asIs,
                          QM_WHEN(isChar(s, CharacterId::sivette) && s.sivettetalent1On)};
constexpr Row kKaverrin{kBlack, K("Kaverrin"), &quorlaneBonus, Fmt::asIs, &on<&S::quorlaneOn>};
// Isvelt has three independent switches worth 15 each. Hold feeds the normal, charged and plunge
// tables, press feeds skill and burst, and the burst switch feeds cryo alone.
constexpr Row kIsveltHold{C("blue"), K("Isvelt(skill:hold)"), QM_NUM(15), Fmt::asIs, &on<&S::isvelteholdOn>};
// The amount is read from a state field and not worked out here, so that field must be up to date
// before the panel is drawn.
constexpr Row kMalvorrane{C("green", 700), K("Malvorrane"), &get<&S::pellarnMalvorraneDMGBonus>, Fmt::asIs,
                          QM_WHEN(isChar(s, CharacterId::pellarn) && s.pellarnqOn)};
constexpr Row kMeteorel4{C("orange", 300), K("Meteorel4"), &meteorelNormalChargedBonus, Fmt::asIs,
                         &on<&S::meteorel4On>};
constexpr Row kDolvenne4{C("red", 400), K("Dolvenne4"), &dolvenneNormalChargedBonus, Fmt::asIs, &on<&S::dolvenne4On>};
// This row follows only the team switch. The general bonus table has another row with the same
// label that depends on the equipped weapon, so the two can be present together, in different
// blocks.
constexpr Row kCorvaigneBuff{C("blue", 600), K("Corvaigne"), &corvaigneTeamBonus, Fmt::asIs, &on<&S::corvaignebuffOn>};
constexpr Row kKottrel{C("grey"), K("Kottrel"), &kottrelBonus, Fmt::asIs, QM_WHEN(isWeapon(s, WeaponId::kottrel))};
// Tamsel needs no switch for this row, which goes into both the charged and burst tables. One
// decimal is shown because EM times a rate is rarely a whole number.
constexpr Row kAmbreveld{C("green", 300), K("Ambreveld"), QM_NUM(ambreveldBonus(s)), Fmt::oneDecimal,
                         QM_WHEN(isChar(s, CharacterId::tamsel))};
constexpr Row kIsveltPress{C("blue"), K("Isvelt(skill:press)"), QM_NUM(15), Fmt::asIs, &on<&S::isveltepressOn>};
constexpr Row kNimbrel{C("blue"), K("Nimbrel"), &nimbrelBonus, Fmt::asIs, QM_WHEN(isWeapon(s, WeaponId::nimbrel))};
constexpr Row kLumarra4{C("pink", 300), K("Lumarra4"), &lumarraBonus, Fmt::asIs, &on<&S::lumarra4On>};
constexpr Row kTessarin{C("blue", 300), K("Tessarin"), &tessarinSkillBurstBonus, Fmt::asIs,
                        QM_WHEN(isWeapon(s, WeaponId::tessarin))};

// Each row has two orders: its place in this list and the number given to at(). They differ on
// purpose here, as Brellavon2 is listed third but numbered 7. The numbers run from 0 to 20 without
// gaps or repeats, so an inserted row means renumbering those after it.
constexpr Row kNormal[] = {
    at(0, kDurmaveld1),
    at(1, kDurmaveld2),
    at(7, {C("gold"), K("Brellavon2"), QM_NUM(skorvaneStackBonus(s)), Fmt::asIs, &on<&S::skorvaneOn2>}),
    at(2, {C("teal", 300), K("Vollicant"), &corradinNormalBonus, Fmt::asIs, &on<&S::corradinOn>}),
    at(3, kWistarel4),
    at(4, kQadrenne4),
    at(5, kShalmorren),
    at(6, {C("red"), K("Valorane"), &valoraneNormalBonus, Fmt::asIs, QM_WHEN(s.valorane4On && !rangedCharacter(s))}),
    at(8, kKaverrin),
    at(9, kIsveltHold),
    at(10, {C("orange"), K("Lirabel(Constellation2)"), QM_NUM(15), Fmt::asIs, &on<&S::lirabelc2On>}),
    at(12, kMalvorrane),
    at(11, kMeteorel4),
    at(17, kDolvenne4),
    at(13,
       {C("purple", 200), K("Kelvarro"), &kelvarroNormalBonus, Fmt::asIs, QM_WHEN(isWeapon(s, WeaponId::kelvarro))}),
    at(14, {C("grey"), K("Albrisse"), &albrisseNormalBonus, Fmt::asIs, QM_WHEN(isWeapon(s, WeaponId::albrisse))}),
    at(15,
       {C("indigo", 300), K("Kirovane"), &kirovaneNormalBonus, Fmt::asIs, QM_WHEN(isWeapon(s, WeaponId::kirovane))}),
    at(16, {C("blue", 300), K("Orbenel Art:Ombrisa"), &get<&S::marrekOmbrisaNormalATKDMGBonus>, Fmt::asIs,
            QM_WHEN(isChar(s, CharacterId::marrek) && s.marrekqOn)}),
    at(18, kCorvaigneBuff),
    at(19, kKottrel),
    at(20,
       {C("cyan"), K("Qassareth"), &qassarethNormalBonus, Fmt::oneDecimal, QM_WHEN(isWeapon(s, WeaponId::qassareth))}),
};
// The table is built from the same array that the panel block uses, so a row added to kNormal
// reaches both the panel and the lookup in bonusStatTable.
QM_STAT_TABLE(kNormalTable, kNormal);

// Vollicant raises normal attacks but lowers charged ones. Its penalty is stored as a positive
// amount and negated in this list, so a penalty of 10 becomes -10 and can pull the charged total
// below zero. The numbers cover 0 to 17 once each.
constexpr Row kCharged[] = {
    at(2, kDurmaveld1),
    at(3, kDurmaveld2),
    at(7, {C("green", 400), K("Mellibrand 4 set"), &mellibrandChargedBonus, Fmt::asIs, &on<&S::mellibrand4On>}),
    at(0, kWistarel4),
    at(1, kQadrenne4),
    // A negative amount: named in the legend, no segment.
    at(4, {C("teal", 300), K("Vollicant"), QM_NUM(-corradinChargedPenalty(s).i), Fmt::asIs, &on<&S::corradinOn>,
           Show::legendOnly}),
    at(5, kShalmorren),
    at(8, kKaverrin),
    at(6, {C("grey"), K("sivetteconstellation6"), &sivetteC6ChargedBonus, Fmt::asIs,
           QM_WHEN(isChar(s, CharacterId::sivette) && s.sivettec6On)}),
    at(9, kIsveltHold),
    at(12, kMalvorrane),
    at(10, kMeteorel4),
    at(11, kDolvenne4),
    at(13,
       {C("purple", 200), K("Kelvarro"), &kelvarroChargedBonus, Fmt::asIs, QM_WHEN(isWeapon(s, WeaponId::kelvarro))}),
    at(14, kCorvaigneBuff),
    at(15, kAmbreveld),
    at(16, kKottrel),
    at(17, {C("yellow", 400), K("Tarvanne(C2)"), &tarvanneC2ChargedBonus, Fmt::asIs,
            QM_WHEN(isChar(s, CharacterId::tarvanne) && s.tarvannec2On)}),
};
QM_STAT_TABLE(kChargedTable, kCharged);

// Plunge attacks have no row of their own: all five are shared, so editing one of those constants
// also changes the normal and charged tables.
constexpr Row kPlunge[] = {
    at(0, kWistarel4), at(1, kQadrenne4), at(2, kIsveltHold), at(3, kMalvorrane), at(4, kCorvaigneBuff),
};
QM_STAT_TABLE(kPlungeTable, kPlunge);

// hideZero wraps rows whose condition can hold while the amount is still 0. Being Pellarn or
// Quessa is enough to satisfy these two conditions, even before the talent or passive gives
// anything.
constexpr Row kSkill[] = {
    at(0, kIsveltPress),
    at(2, kTessarin),
    at(3, hideZero({C("green"), K("Tolvinaire"), &get<&S::pellarntalent4DMGpercent>, Fmt::asIs,
                    QM_WHEN(isChar(s, CharacterId::pellarn))})),
    at(1, hideZero({C("purple", 300), K("Ostrevine"), &quessaOstrevineBonus, Fmt::oneDecimal,
                    QM_WHEN(isChar(s, CharacterId::quessa))})),
    at(4, {C("purple", 200), K("Mirethal"), &mirethalSkillBonus, Fmt::asIs, QM_WHEN(isWeapon(s, WeaponId::mirethal))}),
    at(5, kNimbrel),
    at(6, kLumarra4),
};
QM_STAT_TABLE(kSkillTable, kSkill);

// The two Talvessa rows exclude each other. When she is selected, Solthrane shows her stored
// factor times 90, so 0.3 gives 27. When somebody else is selected, her skill bonus appears
// instead, provided its switch is on.
constexpr Row kBurst[] = {
    at(0, {C("blue"), K("Regalind 2 Set"), &regalindBurstBonus, Fmt::asIs, &on<&S::regalind2On>}),
    at(1, {C("deep purple"), K("Coravenne"), QM_NUM(coravenneBurstBonus(s.finalER)), Fmt::noDecimals,
           &on<&S::coravenne4On>}),
    at(2,
       {C("light blue"), K("Trawnix"), &trawnixBurstBonus, Fmt::noDecimals, QM_WHEN(isWeapon(s, WeaponId::trawnix))}),
    at(3, kTessarin),
    at(4, {C("purple"), K("Solthrane"), QM_NUM(s.talvessaSolthranebuff * 90), Fmt::noDecimals,
           QM_WHEN(isChar(s, CharacterId::talvessa))}),
    at(5, {C("purple"), K("Talvessa(skill)"), QM_NUM(talvessaSkillBonus(s)), Fmt::noDecimals,
           QM_WHEN(!isChar(s, CharacterId::talvessa) && s.talvessaeOn)}),
    at(6,
       {C("blue grey"), K("Maressan"), &pescarelBurstBonus, Fmt::noDecimals, QM_WHEN(isWeapon(s, WeaponId::pescarel))}),
    at(7, kIsveltPress),
    at(8, kNimbrel),
    at(9, kAmbreveld),
    at(10, kLumarra4),
};
QM_STAT_TABLE(kBurstTable, kBurst);

// These rows apply whatever the attack type or element. Mirethal appears here only at exactly 3
// stacks, in addition to its skill row, which needs just the weapon. Tarrisel counts only in mode
// 2. Brevanol multiplies a step by its stack count, so zero stacks give 0, the case hideZero
// covers.
constexpr Row kAll[] = {
    at(0, {C("purple", 300), K("Astrel(burst)"), QM_NUM(supportTable(SupportTable::astrelqlvtoratio).at(s.astrelqlv)),
           Fmt::oneDecimal, &on<&S::astrelqOn>}),
    at(1, {RGB(0x6480FF), K("Calmessor 4 Set"), &calmessorBonus, Fmt::asIs, &on<&S::calmessor4On>}),
    at(2, {A("green"), K("Aquilorne"), &calvoranFullStackBonus, Fmt::noDecimals, &on<&S::calvoranOn2>}),
    at(3, {C("red", 700), K("Mersevane"), &ferrogastBonus, Fmt::noDecimals, &on<&S::ferrogastOn>}),
    at(4, {C("red", 300), K("Manual"), &get<&S::manualDMGpercent>, Fmt::oneDecimal, &on<&S::manualDMGpercentOn>}),
    at(5, {A("teal"), K("Velskarin1"), &aulderonBonus, Fmt::noDecimals, QM_WHEN(isWeapon(s, WeaponId::aulderon))}),
    at(6, {C("blue"), K("Sorvaline"), &sorvalineBonus, Fmt::noDecimals, QM_WHEN(isWeapon(s, WeaponId::sorvaline))}),
    at(7, {A("teal"), K("Aurenthe"), &aurentheBonus, Fmt::noDecimals, QM_WHEN(isWeapon(s, WeaponId::aurenthe))}),
    at(8, hideZero({C("grey"), K("Brevanol"), QM_NUM(product(lissanderStackStep(s).i, s.lissanderstack)),
                    Fmt::noDecimals, QM_WHEN(isWeapon(s, WeaponId::lissander))})),
    at(9, {C("yellow", 300), K("2 Geo"), &geoResonanceBonus, Fmt::asIs, &on<&S::geo2On>}),
    at(10, {C("green"), K("Drevaunt"), &get<&S::pellarntalent1DMGpercent>, Fmt::asIs,
            QM_WHEN(isChar(s, CharacterId::pellarn) && s.pellarnqOn)}),
    at(11, {C("purple", 200), K("Mirethal"), &mirethalBonus, Fmt::asIs,
            QM_WHEN(isWeapon(s, WeaponId::mirethal) && s.mirethalstack == 3)}),
    at(12, {C("grey"), K("Tarrisel"), &tarriselBonus, Fmt::asIs,
            QM_WHEN(isWeapon(s, WeaponId::tarrisel) && s.tarriselmode == 2)}),
    at(13, {C("indigo", 200), K("Lumivesk"), &lumiveskBonus, Fmt::asIs, QM_WHEN(isWeapon(s, WeaponId::lumivesk))}),
    at(14, {C("blue", 300), K("Tovarisse"), &get<&S::siraventalent4DMGpercent>, Fmt::asIs,
            QM_WHEN(isChar(s, CharacterId::siraven) && s.siraventalent4On)}),
    at(15, {C("blue"), K("Corvaigne"), &corvaigneBonus, Fmt::asIs, QM_WHEN(isWeapon(s, WeaponId::corvaigne))}),
    at(16, {C("grey", 400), K("Garrowin"), &garrowinBonus, Fmt::asIs, QM_WHEN(isWeapon(s, WeaponId::garrowin))}),
    at(17, {C("green", 300), K("somnivel"), &somnivelBonus, Fmt::asIs, QM_WHEN(isWeapon(s, WeaponId::somnivel))}),
    at(18, {C("blue grey", 300), K("Tolvenic"), &tolvenicBonus, Fmt::asIs, &on<&S::tolvenicOn>}),
    at(19,
       {C("red", 700), K("Rumbrecht"), &rumbrechtBonus, Fmt::noDecimals, QM_WHEN(isWeapon(s, WeaponId::rumbrecht))}),
    at(20, {C("green"), K("Esmervane"), &esmervaneBonus, Fmt::oneDecimal, QM_WHEN(isWeapon(s, WeaponId::esmervane))}),
};
QM_STAT_TABLE(kAllTable, kAll);

// ---- Elements -------------------------------------------------------------------

// The seven elemental blocks share rows that differ only in the variables
// they read; an element is an index into this table.
struct ElementVars {
  // This is the value that caldrisse2Raises compares with the character's own element. It is
  // written with qm:: because the index enum below has the same name.
  qm::Element element;
  // The three members are pointers to CalcState fields, not values. The table can therefore be
  // constant, and the rows read the current numbers from whichever state they are given.
  double CalcState::*clevel;
  double CalcState::*weapon;
  double CalcState::*goblet;
  int code;  // Goblet main-stat code of the element
};

// The enumerators are indexes into kElements, so both must keep the same order; swapping two
// entries in only one of them would show one element's numbers under another. Inside this
// namespace the name hides qm::Element, and kPyro and the others differ from the goblet codes in
// mainstat.
enum Element { kPyro, kHydro, kCryo, kElectro, kAnemo, kGeo, kDendro };

// The table has to be constexpr because its member pointers are used as template arguments in the
// row builders below.
constexpr ElementVars kElements[] = {
    {qm::Element::pyro, &S::clevelPyroDMGpercent, &S::weaponPyroDMGpercent, &S::a4PyroDMGpercentvalue, mainstat::kPyro},
    {qm::Element::hydro, &S::clevelHydroDMGpercent, &S::weaponHydroDMGpercent, &S::a4HydroDMGpercentvalue,
     mainstat::kHydro},
    {qm::Element::cryo, &S::clevelCryoDMGpercent, &S::weaponCryoDMGpercent, &S::a4CryoDMGpercentvalue, mainstat::kCryo},
    {qm::Element::electro, &S::clevelElectroDMGpercent, &S::weaponElectroDMGpercent, &S::a4ElectroDMGpercentvalue,
     mainstat::kElectro},
    {qm::Element::anemo, &S::clevelAnemoDMGpercent, &S::weaponAnemoDMGpercent, &S::a4AnemoDMGpercentvalue,
     mainstat::kAnemo},
    {qm::Element::geo, &S::clevelGeoDMGpercent, &S::weaponGeoDMGpercent, &S::a4GeoDMGpercentvalue, mainstat::kGeo},
    {qm::Element::dendro, &S::clevelDendroDMGpercent, &S::weaponDendroDMGpercent, &S::a4DendroDMGpercentvalue,
     mainstat::kDendro},
};

// The test looks at the goblet's main stat and not at the bonus amount, so choosing a matching
// goblet brings up the row even if its value is 0.
template <int E>
bool gobletIs(const CalcState& s) {
  return s.artifact4mainstatcat == kElements[E].code;
}

// Each element in the table is different, so this holds for at most one of the seven blocks at a
// time. The first Caldrisse row has no such test and appears in all seven when its switch is on.
template <int E>
bool caldrisse2Raises(const CalcState& s) {
  return s.caldrisseOn2 && caldrisseOwnElement(s) == kElements[E].element;
}

// The field pointer is used twice, once to read the amount and once to test it, so a character
// without a bonus of this element gets no row.
template <int E>
constexpr Row characterRow() {
  return {C("red"), K("character"), &get<kElements[E].clevel>, Fmt::asIs, &nonZero<kElements[E].clevel>};
}
// Show::both is written out because arguments go by position and a second colour follows it.
template <int E>
constexpr Row weaponRow() {
  return {C("green"), K("weapon"), &get<kElements[E].weapon>, Fmt::asIs, &nonZero<kElements[E].weapon>,
          Show::both, C("blue")};
}
// The amount and the condition come from the same table entry, which keeps the goblet value and
// its main-stat code paired for each element.
template <int E>
constexpr Row gobletRow() {
  return {C("purple"), K("a4"), &get<kElements[E].goblet>, Fmt::asIs, &gobletIs<E>};
}
constexpr Row kCaldrisse1{C("purple"), K("caldrisseedge1"), &caldrisseElementBonus, Fmt::asIs, &on<&S::caldrisseOn>};
// The stack amount does not depend on E; only the condition does, and that keeps the stacks on the
// character's own element.
template <int E>
constexpr Row caldrisse2Row() {
  return {C("gold"), K("caldrisseedge2"), QM_NUM(caldrisseStackBonus(s)), Fmt::asIs, &caldrisse2Raises<E>};
}
// The amount is 4% of the EM entered for Ryndal, which is separate from the selected character's
// finalEM: 130 gives 5.2 and 500 gives 20. Only the pyro, hydro, cryo and electro tables include
// this row.
constexpr Row kRyndal{C("green"), K("Ryndal(talent)"), QM_NUM(s.ryndalem * 0.04), Fmt::oneDecimal, &on<&S::ryndaltOn>};
// This row and Dalvorin are tied to the weapon alone and stand in all seven elemental tables.
// Kirovane also has a separate row, with its own amount, among the normal attacks.
constexpr Row kKirovane{C("indigo", 300), K("Kirovane"), &kirovaneElementBonus, Fmt::asIs,
                        QM_WHEN(isWeapon(s, WeaponId::kirovane))};
constexpr Row kDalvorin{C("green", 300), K("Dalvorin"), &dalvorinElementBonus, Fmt::asIs,
                        QM_WHEN(isWeapon(s, WeaponId::dalvorin))};

// Physical damage has no entry in kElements, so its character, weapon and goblet rows are written
// out by hand and must be changed separately from the builders. Teodric's count is widened before
// the multiplication, so the product is a 64-bit whole number: 3 gives 30.
constexpr Row kPhysical[] = {
    at(0, {C("red"), K("character"), &get<&S::clevelPhysicalDMGpercent>, Fmt::asIs,
           &nonZero<&S::clevelPhysicalDMGpercent>}),
    at(1,
       {C("blue"), K("weapon"), &get<&S::weaponPhysicalDMGpercent>, Fmt::asIs, &nonZero<&S::weaponPhysicalDMGpercent>}),
    at(2, {C("purple"), K("a4"), &get<&S::a4PhysicalDMGpercentvalue>, Fmt::asIs,
           QM_WHEN(s.artifact4mainstatcat == mainstat::kPhysical)}),
    at(3, {C("blue grey", 300), K("ashvane2"), &ashvanePhysicalBonus, Fmt::asIs, &on<&S::ashvane2On>}),
    at(4, {C("grey"), K("Constellation1"), &brenwynC1PhysicalBonus, Fmt::asIs,
           QM_WHEN(isChar(s, CharacterId::brenwyn) && s.brenwync1On)}),
    at(5, {C("grey", 400), K("gorevant2"), &gorevantPhysicalBonus, Fmt::asIs, &on<&S::gorevant2On>}),
    at(6, {C("blue", 400), K("Teodric(Talent)"), QM_NUM(10 * static_cast<long long>(s.teodricscount)), Fmt::asIs,
           &on<&S::teodricsOn>}),
};
QM_STAT_TABLE(kPhysicalTable, kPhysical);

// The Rows suffix keeps the array apart from the enumerator kPyro. Ostravale shows its stack field
// directly as the percentage, so a stored 6 reads as 6. Corravine depends on the low HP switch as
// well as on Velnira being selected.
constexpr Row kPyroRows[] = {
    at(0, characterRow<kPyro>()),
    at(1, weaponRow<kPyro>()),
    at(2, gobletRow<kPyro>()),
    at(3, hideZero({C("red"), K("Jestramel"), &callisraJestramelPyroBonus, Fmt::asIs,
                    QM_WHEN(isChar(s, CharacterId::callisra))})),
    at(4, {C("red", 400), K("Ostravale"), &get<&S::callisratalent1stack>, Fmt::asIs,
           QM_WHEN(isChar(s, CharacterId::callisra) && s.callisratalent4On)}),
    at(5, {C("gold"), K("Lanthraven"), &callisraLanthravenPyroBonus, Fmt::asIs,
           QM_WHEN(isChar(s, CharacterId::callisra) && s.callisraLanthravenOn)}),
    at(6, kCaldrisse1),
    at(8, caldrisse2Row<kPyro>()),
    at(9, {C("red", 600), K("pyrelle2"), &pyrelleBonus, Fmt::asIs, &on<&S::pyrelle2On>}),
    at(10, {C("gold"), K("Corravine"), &velniraCorravinePyroBonus, Fmt::asIs,
            QM_WHEN(isChar(s, CharacterId::velnira) && s.lowHPOn)}),
    at(11, kRyndal),
    at(7, kKirovane),
    at(13, kDalvorin),
    at(12, {C("red", 400), K("Condensed Furnivane"), &pipsaC6PyroBonus, Fmt::asIs,
            QM_WHEN(isChar(s, CharacterId::pipsa) && s.pipsac6On)}),
};
QM_STAT_TABLE(kPyroRowsTable, kPyroRows);

// The Oshavelle2 and Oshavelle4 rows have separate switches and separate amounts, so both can
// contribute at once. The amount of the second comes from stacks.
constexpr Row kHydroRows[] = {
    at(0, characterRow<kHydro>()),
    at(1, weaponRow<kHydro>()),
    at(2, gobletRow<kHydro>()),
    at(3, kCaldrisse1),
    at(9, caldrisse2Row<kHydro>()),
    at(5, kRyndal),
    at(4, kKirovane),
    at(12, kDalvorin),
    at(6, {C("red", 400), K("Dolvenne2"), &dolvenneHydroBonus, Fmt::asIs, &on<&S::dolvenne2On>}),
    at(7, {C("green", 400), K("Oshavelle2"), &oshavelleHydroBonus, Fmt::asIs, &on<&S::oshavelle2On>}),
    at(8, {C("green", 600), K("Oshavelle4"), &oshavelleStackHydroBonus, Fmt::asIs, &on<&S::oshavelle4On>}),
    at(10, {C("blue", 400), K("Thessavel"), &loranthThessavelHydroBonus, Fmt::asIs,
            QM_WHEN(isChar(s, CharacterId::loranth) && s.loranthtalent4On)}),
    at(11, {C("blue", 400), K("Dovrasi(Constellation6)"), &dovrasiC6HydroBonus, Fmt::asIs,
            QM_WHEN(isChar(s, CharacterId::dovrasi) && s.dovrasic6On)}),
};
QM_STAT_TABLE(kHydroRowsTable, kHydroRows);

constexpr Row kCryoRows[] = {
    at(0, characterRow<kCryo>()),
    at(1, weaponRow<kCryo>()),
    at(2, gobletRow<kCryo>()),
    at(3, {C("blue", 300), K("Skadrine2"), &skadrineCryoBonus, Fmt::asIs, &on<&S::skadrine2On>}),
    at(5, {C("gold"), K("Quenvarda"), &tervaneQuenvardaCryoBonus, Fmt::asIs,
           QM_WHEN(isChar(s, CharacterId::tervane) && s.tervanetalent4On)}),
    at(6, {C("blue"), K("shivarell"), &sivetteShivarellCryoBonus, Fmt::asIs,
           QM_WHEN(isChar(s, CharacterId::sivette) && s.sivettetalent4On)}),
    at(8, kCaldrisse1),
    at(10, caldrisse2Row<kCryo>()),
    at(4, kRyndal),
    at(7, {C("blue"), K("Isvelt(burst)"), QM_NUM(15), Fmt::asIs, &on<&S::isveltqOn>}),
    at(9, kKirovane),
    at(11, kDalvorin),
};
QM_STAT_TABLE(kCryoRowsTable, kCryoRows);

// The Quessa, Vorhun and Strevia rows each need their constellation switch and the matching
// character. Pallavine needs only Talvessa to be selected.
constexpr Row kElectroRows[] = {
    at(0, characterRow<kElectro>()),
    at(1, weaponRow<kElectro>()),
    at(2, gobletRow<kElectro>()),
    at(4, {C("purple", 400), K("Stormaval 2 Set"), &stormavalElectroBonus, Fmt::asIs, &on<&S::stormaval2On>}),
    at(5, kCaldrisse1),
    at(7, caldrisse2Row<kElectro>()),
    at(8, {C("purple", 400), K("Pallavine"), &talvessaPallavineElectroBonus, Fmt::oneDecimal,
           QM_WHEN(isChar(s, CharacterId::talvessa))}),
    at(3, kRyndal),
    at(9, {C("purple", 400), K("Quessa(Constellation4)"), &quessaC4ElectroBonus, Fmt::asIs,
           QM_WHEN(s.quessac4On&& isChar(s, CharacterId::quessa))}),
    at(6, kKirovane),
    at(10, kDalvorin),
    at(11, {C("purple", 300), K("Vorhun(Constellation2)"), &vorhunC2ElectroBonus, Fmt::asIs,
            QM_WHEN(s.vorhunc2On&& isChar(s, CharacterId::vorhun))}),
    at(12, {C("purple", 300), K("Strevia(Constellation6)"), &streviaC6ElectroBonus, Fmt::asIs,
            QM_WHEN(s.streviac6On&& isChar(s, CharacterId::strevia))}),
};
QM_STAT_TABLE(kElectroRowsTable, kElectroRows);

// Tavizen's bonus is looked up by burst level and depends only on its switch, so it can appear for
// any selected character.
constexpr Row kAnemoRows[] = {
    at(0, characterRow<kAnemo>()),
    at(1, weaponRow<kAnemo>()),
    at(2, gobletRow<kAnemo>()),
    at(5, kCaldrisse1),
    at(7, caldrisse2Row<kAnemo>()),
    at(3, {C("green", 300), K("Torvalis2"), &torvalisAnemoBonus, Fmt::asIs, &on<&S::torvalis2On>}),
    at(4, {C("light blue", 300), K("Qadrenne2"), &qadrenneAnemoBonus, Fmt::asIs, &on<&S::qadrenne2On>}),
    at(6, kKirovane),
    at(8, kDalvorin),
    at(9, {C("teal"), K("Tavizen(burst)"), QM_NUM(supportTable(SupportTable::tavizenqlvtoratio).at(s.tavizenqlv)),
           Fmt::asIs, &on<&S::tavizenqOn>}),
};
QM_STAT_TABLE(kAnemoRowsTable, kAnemoRows);

// Lustrovar4 is the one switched row here that is also wrapped in hideZero, because its amount may
// be 0 while the switch is on.
constexpr Row kGeoRows[] = {
    at(0, characterRow<kGeo>()),
    at(1, weaponRow<kGeo>()),
    at(2, gobletRow<kGeo>()),
    at(3, kCaldrisse1),
    at(5, caldrisse2Row<kGeo>()),
    at(6, hideZero({C("yellow", 900), K("lustrovar4"), &lustrovarBonus, Fmt::asIs, &on<&S::lustrovar4On>})),
    at(7, {C("yellow", 800), K("Tobrask(skill:3 geo)"), QM_NUM(15), Fmt::asIs, &on<&S::tobraske3On>}),
    at(8, {C("brown", 300), K("Gravolan2"), &gravolanGeoBonus, Fmt::asIs, &on<&S::gravolan2On>}),
    at(4, kKirovane),
    at(9, kDalvorin),
};
QM_STAT_TABLE(kGeoRowsTable, kGeoRows);

// Tamsel's constellation row follows its switch alone and so works for any selected character,
// while the Zerevan and Lammarine rows also require their own character.
constexpr Row kDendroRows[] = {
    at(0, characterRow<kDendro>()),
    at(1, weaponRow<kDendro>()),
    at(2, gobletRow<kDendro>()),
    at(3, kCaldrisse1),
    at(5, caldrisse2Row<kDendro>()),
    at(4, kKirovane),
    at(6, kDalvorin),
    at(7, {C("green", 300), K("Sylvaren2"), &sylvarenDendroBonus, Fmt::asIs, &on<&S::sylvaren2On>}),
    at(8, {C("light green", 700), K("Tamsel(Constellation2)"), &tamselC2DendroBonus, Fmt::asIs, &on<&S::tamselc2On>}),
    at(9, {C("green", 900), K("Zerevan(Constellation4)"), &zerevanC4DendroBonus, Fmt::asIs,
           QM_WHEN(isChar(s, CharacterId::zerevan) && s.zerevanc4On)}),
    at(10, {C("green", 500), K("Lammarine"), &lommenLammarineDendroBonus, Fmt::asIs,
            QM_WHEN(isChar(s, CharacterId::lommen) && s.lommentalent1On2)}),
};
QM_STAT_TABLE(kDendroRowsTable, kDendroRows);

constexpr auto kOneDec = HeaderStyle::oneDecimal;
constexpr auto kNonZero = Presence::nonZero;
constexpr auto kAlways = Presence::always;

// The header total comes from a state field and is not summed from the rows. A new source must
// therefore also be added where that field is computed, or the header and its rows will disagree.
// For the charged block, nullptr and 1.0 only fill the positions before the last argument, a
// condition that holds when the total is negative.
constexpr BlockDef kBonusBlocks[] = {
    {"normal", "Normal Attack Damage", &get<&S::normalatkDMGpercent>, kOneDec, kNonZero, kNonZero, Bar::percent,
     kNormal},
    {"charged", "Charged Attack Damage", &get<&S::chargedatkDMGpercent>, kOneDec, kNonZero, kNonZero, Bar::percent,
     kCharged, nullptr, 1.0, QM_WHEN(s.chargedatkDMGpercent < 0)},
    {"plunge", "Plunge Damage", &get<&S::plungeatkDMGpercent>, kOneDec, kNonZero, kAlways, Bar::percent, kPlunge},
    {"physical", "Physical Damage", &get<&S::PhysicalDMGpercent>, kOneDec, kNonZero, kAlways, Bar::percent, kPhysical},
    {"pyro", "Pyro Damage", &get<&S::PyroDMGpercent>, kOneDec, kNonZero, kNonZero, Bar::percent, kPyroRows},
    {"hydro", "Hydro Damage", &get<&S::HydroDMGpercent>, kOneDec, kNonZero, kAlways, Bar::percent, kHydroRows},
    {"cryo", "Cryo Damage", &get<&S::CryoDMGpercent>, kOneDec, kNonZero, kAlways, Bar::percent, kCryoRows},
    {"electro", "Electro Damage", &get<&S::ElectroDMGpercent>, kOneDec, kNonZero, kAlways, Bar::percent, kElectroRows},
    {"anemo", "Anemo Damage", &get<&S::AnemoDMGpercent>, kOneDec, kNonZero, kAlways, Bar::percent, kAnemoRows},
    {"geo", "Geo Damage", &get<&S::GeoDMGpercent>, kOneDec, kNonZero, kAlways, Bar::percent, kGeoRows},
    {"dendro", "Dendro Damage", &get<&S::DendroDMGpercent>, kOneDec, kNonZero, kAlways, Bar::percent, kDendroRows},
    {"skill", "Elemental Skill Damage", &get<&S::eskillDMGpercent>, kOneDec, kNonZero, kAlways, Bar::percent, kSkill},
    {"burst", "Elemental Burst Damage", &get<&S::eburstDMGpercent>, kOneDec, kNonZero, kNonZero, Bar::percent, kBurst},
    {"all", "Damage Bonus", &get<&S::allDMGpercent>, kOneDec, kNonZero, kNonZero, Bar::percent, kAll},
};

// The panel refers to the block list, whose order is normal, charged, plunge, physical, the
// elements, skill, burst and finally the general bonus.
constexpr PanelDef kBonus{"Damageplus Panel", kBonusBlocks};

}  // namespace

// The panel constant is private to this source file, and this function is how other code reaches
// it. It lives for the whole program, so callers may keep the reference and must not free it.
const PanelDef& damageBonusPanel() { return kBonus; }

// The function belongs to the nested rows namespace, hence the qualified name, and must already be
// declared there. It returns pointers to constants that live for the whole program, so the caller
// owns nothing.
const StatTable* rows::bonusStatTable(Stat stat) {
  switch (stat) {
    case Stat::normal: return &kNormalTable;
    case Stat::charged: return &kChargedTable;
    case Stat::plunge: return &kPlungeTable;
    case Stat::skill: return &kSkillTable;
    case Stat::burst: return &kBurstTable;
    case Stat::all: return &kAllTable;
    case Stat::physical: return &kPhysicalTable;
    case Stat::pyro: return &kPyroRowsTable;
    case Stat::hydro: return &kHydroRowsTable;
    case Stat::cryo: return &kCryoRowsTable;
    case Stat::electro: return &kElectroRowsTable;
    case Stat::anemo: return &kAnemoRowsTable;
    case Stat::geo: return &kGeoRowsTable;
    case Stat::dendro: return &kDendroRowsTable;
    // Any stat without a bonus table gives a null pointer, which callers have to check for. A new
    // bonus stat needs its own case above; the default would otherwise catch it silently, and
    // compilers usually do not warn about a missing enumerator when a default is present.
    default: return nullptr;
  }
}

}  // namespace qm::panels
