#pragma once
// Weapon passives as data. Each weapon's passive is declared once, in
// calc/weaponpassives.cpp: what equipping it does to its switches, the flat
// damage and crit rate the damage formula adds, the extra hits the engine works
// out and the normal-attack panel lists, the HP the panel analysis turns into
// ATK, and its block of the option tile (opt::weaponSection). Every amount is
// one function of the state that the engine, the texts and the analysis share.
//
// Adding a weapon: its row in weapons.def, its switches and stacks in
// variables.def, its entries in weaponpassives.cpp, and its stat rows where
// the panels list it.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "calc/damage.h"
#include "calc/damagelines.h"
#include "calc/ids.h"

namespace qm {

// What selecting a weapon does to one of its switches. Selecting any other
// weapon always clears it.
enum class OnSelect : unsigned char { SetTrue, SetFalse, Keep };

struct WeaponSwitch {
  WeaponId weapon;
  bool CalcState::*flag;
  OnSelect onSelect = OnSelect::SetTrue;
};

// A stack count that selecting the weapon sets; other weapons leave it alone.
struct WeaponStackOnSelect {
  WeaponId weapon;
  int CalcState::*stack;
  int value;
};

// The stat a flat part of a hit is a share of.
enum class FlatStat : std::uint8_t { def, hp, em };

// A flat part the damage formula adds to the hits of some attack types while
// the weapon is equipped (and its switch, if any, is on): percent % of a stat.
struct WeaponFlat {
  WeaponId weapon;
  std::uint8_t types;  // bits of AttackType
  FlatStat stat;
  double (*percent)(const CalcState&);
  bool CalcState::*when = nullptr;
  bool percentFirst = false;    // worked out as percent / 100 × stat, not stat × percent / 100
  bool afterSets = false;       // a normal attack adds it after the set's flat, not before
  StateTest applies = nullptr;  // equipped and switched on, for tables that take a condition

  bool on(const CalcState& s) const { return is(s.weapon, weapon) && (!when || s.*when); }
  bool hits(AttackType t) const { return (types >> static_cast<unsigned>(t)) & 1u; }
  // The amount at a value of its stat.
  double amount(const CalcState& s, double value) const {
    const double p = percent(s);
    return percentFirst ? p / 100 * value : value * p / 100;
  }
};

// Crit rate the damage formula adds to hits of one attack type while the weapon is equipped.
struct WeaponCritRate {
  WeaponId weapon;
  AttackType type;
  double (*amount)(const CalcState&);
};

// An extra physical hit of percent(s) % ATK that the engine works out in the
// three critical modes and the normal-attack panel lists. Worked out while the
// weapon is equipped, or always (then its switch shows it); its own damage
// bonus share lessBonus(s) does not count for it.
struct WeaponHit {
  WeaponId weapon;
  double (*percent)(const CalcState&);
  double CalcState::*nc;
  double CalcState::*exp;
  double CalcState::*c;
  LabelDesc title;
  StateCond shown;  // none: while the weapon is equipped
  bool always = false;
  double (*lessBonus)(const CalcState&) = nullptr;
  int gap = 0;
};

// Max HP that also counts as ATK: percent(s) % of it while the weapon is
// equipped (and its switch, if any, is on).
struct WeaponHpToAtk {
  WeaponId weapon;
  double (*percent)(const CalcState&);
  bool CalcState::*when = nullptr;
};

// What the equipped weapon adds to one hit of a type: its flat before and
// after the sets' flats (a normal attack adds the sets' between them, other
// types none) and its crit rate. A weapon has at most one of each per type.
struct WeaponHitTerms {
  double before = 0.0, after = 0.0, critRate = 0.0;
  bool hasBefore = false, hasAfter = false, hasCritRate = false;
};
// The weapon is resolved once per call; em is the hit's mastery.
WeaponHitTerms weaponHitTerms(const CalcState& s, AttackType t, double em);

std::span<const WeaponSwitch> weaponSwitches();
std::span<const WeaponStackOnSelect> weaponStacksOnSelect();
std::span<const WeaponFlat> weaponFlats();
std::span<const WeaponCritRate> weaponCritRates();
std::span<const WeaponHit> weaponHits();  // in the panel's order
std::span<const WeaponHpToAtk> weaponHpToAtk();

// Amounts of single passives, one function each: the stat rows, the option
// texts, the engine and the analysis call them. The refinement r is formed in
// 64 bits, so that any loaded refinement stays exact: a whole amount is a Num
// of that int, the others doubles worked out in the order the rows add them.
constexpr long long refinement(const CalcState& s) { return s.weaponref; }

// Damage bonuses, in percent.
inline Num quintarelBonus(const CalcState& s) { return 3 * refinement(s) + 9; }
inline Num quintarelStackStep(const CalcState& s) { return 2 * refinement(s) + 6; }
inline Num quorlaneBonus(const CalcState& s) { return 5 * refinement(s) + 15; }
inline Num kottrelBonus(const CalcState& s) { return 6 * refinement(s) + 30; }
inline Num nimbrelBonus(const CalcState& s) { return 6 * refinement(s) + 18; }
inline Num tessarinSkillBurstBonus(const CalcState& s) { return 3 * refinement(s) + 9; }
inline Num corradinNormalBonus(const CalcState& s) { return 10 * refinement(s) + 30; }
inline Num corradinChargedPenalty(const CalcState&) { return 10; }  // taken off charged DMG
inline Num kelvarroNormalBonus(const CalcState& s) {
  return s.kelvarroOn ? 8 * refinement(s) + 24 : 4 * refinement(s) + 12;
}
inline Num kelvarroChargedBonus(const CalcState& s) {
  return s.kelvarroOn ? 6 * refinement(s) + 18 : 3 * refinement(s) + 9;
}
inline Num albrisseNormalBonus(const CalcState& s) { return 6 * refinement(s) + 18; }
inline Num kirovaneElementBonus(const CalcState& s) { return 3 * refinement(s) + 9; }
inline Num kirovaneNormalBonus(const CalcState& s) { return product(5 * refinement(s) + 15, s.kirovanestack); }
inline double qassarethNormalBonus(const CalcState& s) {
  return (3.6 + 1.2 * static_cast<double>(refinement(s))) * s.qassarethstack;
}
inline Num mirethalBonus(const CalcState& s) { return 3 * refinement(s) + 9; }
inline Num mirethalSkillBonus(const CalcState& s) { return product(3 * refinement(s) + 9, s.mirethalstack); }
inline Num trawnixBurstBonus(const CalcState& s) { return 4 * refinement(s) + 12; }
inline Num pescarelBurstBonus(const CalcState& s) { return 3 * refinement(s) + 9; }
inline Num calvoranFullStackBonus(const CalcState& s) { return 3 * refinement(s) + 9; }
inline Num ferrogastBonus(const CalcState& s) { return 4 * refinement(s) + 16; }
inline Num aulderonBonus(const CalcState& s) { return 2 * refinement(s) + 6; }
inline Num sorvalineBonus(const CalcState& s) { return product(s.sorvalinestack, 2 * refinement(s) + 6); }
inline Num aurentheBonus(const CalcState& s) { return 3 * refinement(s) + 9; }
inline Num lissanderStackStep(const CalcState& s) { return refinement(s) + 5; }
inline Num tarriselBonus(const CalcState& s) { return 12 * refinement(s) + 36; }
inline Num lumiveskBonus(const CalcState& s) { return 5 * refinement(s) + 15; }
inline double corvaigneBonus(const CalcState& s) { return 7.5 + 2.5 * static_cast<double>(refinement(s)); }
inline double selvarineHealingBonus(const CalcState& s) { return 7.5 + 2.5 * static_cast<double>(refinement(s)); }
inline double garrowinBonus(const CalcState& s) {
  return (4.5 + 1.5 * static_cast<double>(refinement(s))) * s.garrowinstack;
}
inline Num somnivelBonus(const CalcState& s) {
  return product(4 * refinement(s) + 6, 4 - static_cast<long long>(s.somnivelstack));
}
inline Num tolvenicBonus(const CalcState& s) { return 3 * refinement(s) + 9; }
inline Num rumbrechtBonus(const CalcState& s) { return 4 * refinement(s) + 16; }
// A share of max HP, at most 8r + 4.
inline double esmervaneBonus(const CalcState& s) {
  const double r = static_cast<double>(refinement(s));
  return std::min(s.finalHP / 1000 * (0.1 + 0.2 * r), static_cast<double>(8 * refinement(s) + 4));
}
inline Num caldrisseElementBonus(const CalcState& s) { return 3 * refinement(s) + 9; }
// The element whose DMG the emblem's second part raises: the character's own.
// The custom character (and a key outside the roster, read as it) has none;
// the chip and the elements' stat rows both ask here.
std::optional<Element> caldrisseOwnElement(const CalcState& s);
inline Num dalvorinElementBonus(const CalcState& s) { return 3 * refinement(s) + 9; }

// Stats, in percent of the base stat unless said otherwise.
inline Num brossamundStep(const CalcState& s) { return refinement(s) + 3; }  // ATK a stack
// A shield raises the stack ATK by this share, a whole multiple of it.
inline Num brossamundShieldBoost(const CalcState&) { return 100; }
inline long long brossamundShieldFactor(const CalcState& s, bool shielded) {
  return shielded ? 1 + brossamundShieldBoost(s).i / 100 : 1;
}
inline Num stralmontShieldStrength(const CalcState& s) { return 5 * refinement(s) + 15; }
inline double calvoranAtkStep(const CalcState& s) { return 2.5 + 0.7 * static_cast<double>(refinement(s)); }
// Full stacks give 12r + 36 as a whole number, more than four single stacks would.
inline Num tessarinAtkPercent(const CalcState& s) {
  if (s.tessarinstack == 4) return 12 * refinement(s) + 36;
  return (7.5 + 2.5 * static_cast<double>(refinement(s))) * s.tessarinstack;
}
inline Num umbriskAtkPercent(const CalcState& s) { return 9 * refinement(s) + 27; }
inline Num tovariskAtkDefPercent(const CalcState& s) { return 4 * refinement(s) + 12; }
inline Num tovariskLoneAtkPercent(const CalcState& s) { return 6 * refinement(s) + 18; }
inline Num skorvaneAtkPercent(const CalcState& s) { return 5 * refinement(s) + 15; }
inline Num merrivaneAtkStep(const CalcState& s) { return 3 * refinement(s) + 9; }
inline Num merrivaneAtkPercent(const CalcState& s) { return product(3 * refinement(s) + 9, s.merrivanestack); }
inline Num vintaraHpPercent(const CalcState& s) { return 5 * refinement(s) + 15; }
inline double vintaraHpToAtk(const CalcState& s) { return 0.9 + 0.3 * static_cast<double>(refinement(s)); }
inline Num cindravelHpPercent(const CalcState& s) { return 5 * refinement(s) + 15; }
// Max HP into ATK, and more of it below half HP.
inline double cindravelHpAtk(const CalcState& s) { return 0.6 + 0.2 * static_cast<double>(refinement(s)); }
inline double cindravelLowHpAtk(const CalcState& s) { return 0.8 + 0.2 * static_cast<double>(refinement(s)); }
inline Num hollisantAtkPercent(const CalcState& s) { return 4 * refinement(s) + 12; }
inline Num hollisantSwitchedAtkPercent(const CalcState& s) { return 5 * refinement(s) + 15; }
inline Num marguthAtkPercent(const CalcState& s) { return 5 * refinement(s) + 15; }
inline Num marguthPartyAtkPercent(const CalcState& s) { return 10 * refinement(s) + 30; }
inline double brannochPercent(const CalcState& s) {
  return (4.5 + 1.5 * static_cast<double>(refinement(s))) * s.brannochstack;
}
inline Num tarriselAtkPercent(const CalcState& s) { return 15 * refinement(s) + 45; }
inline Num lumiveskHpPercent(const CalcState& s) { return 4 * refinement(s) + 12; }
inline Num tovrennaAtkPercent(const CalcState& s) { return 5 * refinement(s) + 15; }
inline Num tovrennaHpPercent(const CalcState& s) { return 8 * refinement(s) + 24; }
inline Num vedrossinHpPercent(const CalcState& s) { return 5 * refinement(s) + 15; }
inline Num dunvekarDefPercent(const CalcState& s) { return 7 * refinement(s) + 21; }
// ATK as percent of the final EM, and per stack.
inline Num sahvrenneEmShare(const CalcState& s) { return 13 * refinement(s) + 39; }
inline Num sahvrenneStackEmShare(const CalcState& s) { return 7 * refinement(s) + 21; }
inline Num nocterreEmShare(const CalcState& s) { return 6 * refinement(s) + 18; }
// EM from max HP: per stack, and with full stacks.
inline double vedrossinStackEm(const CalcState& s) {
  return s.finalHP * (0.09 + 0.03 * static_cast<double>(refinement(s))) * s.vedrossinstack / 100.0;
}
inline double vedrossinFullEm(const CalcState& s) {
  return s.finalHP * (0.15 + 0.05 * static_cast<double>(refinement(s))) / 100.0;
}
inline Num tarriselEm(const CalcState& s) { return 60 * refinement(s) + 180; }
inline Num somnivelEm(const CalcState& s) {
  return product(8 * refinement(s) + 24, static_cast<long long>(s.somnivelstack) - 1);
}
inline Num ossadelEnergyRecharge(const CalcState& s) { return 5 * refinement(s) + 25; }
inline Num ossadelAtkCap(const CalcState& s) { return 10 * refinement(s) + 70; }
// Crit rate and crit damage.
inline Num aubrevinCritRate(const CalcState& s) { return refinement(s) + 3; }
inline Num aurimelCritRate(const CalcState& s) { return 2 * refinement(s) + 6; }
inline double solvendryCritRate(const CalcState& s) { return 10.5 + 3.5 * static_cast<double>(refinement(s)); }
inline Num drelliumCritRate(const CalcState& s) { return refinement(s) + 3; }
inline Num aerlithCritDamage(const CalcState& s) { return 5 * refinement(s) + 15; }
inline double trawnixBurstCritRate(const CalcState& s) { return 4.5 + 1.5 * static_cast<double>(refinement(s)); }

// A teammate's Tellavoss at refinement 5: ATK in percent of base ATK.
inline Num tellavossTeamAtkPercent(const CalcState&) { return 48; }
// Team buffs of two weapons a teammate carries, at the teammate's refinement
// (halvericref, corvaigneref): the stat rows and the "Usual Buffs" chips call them.
inline Num halvericTeamEm(const CalcState& s) { return 25 * static_cast<long long>(s.halvericref) + 75; }
// Normal, charged and plunge DMG bonus, in percent.
inline Num corvaigneTeamBonus(const CalcState& s) { return 4 * static_cast<long long>(s.corvaigneref) + 12; }
// ATK in percent of base ATK at a refinement; both weapons give the same.
constexpr Num teamWeaponAtkStep(long long ref) { return 5 * ref + 15; }
inline Num halvericTeamAtkPercent(const CalcState& s) { return teamWeaponAtkStep(s.halvericref); }
inline Num corvaigneTeamAtkPercent(const CalcState& s) { return teamWeaponAtkStep(s.corvaigneref); }
// The ATK parts do not add up: one buff on counts its own refinement, the two
// together the larger one.
inline Num teamWeaponAtkPercent(const CalcState& s) {
  if (!s.corvaignebuffOn) return halvericTeamAtkPercent(s);
  if (!s.halvericbuffOn) return corvaigneTeamAtkPercent(s);
  return teamWeaponAtkStep(std::max(s.halvericref, s.corvaigneref));
}

// A bow's stacks x (2r + 6), as its stat row lists it.
Num quintarelStackBonus(const CalcState& s);
// The normal-attack bonus of the stack level; any level but 1 and 2 reads as the third.
Num skorvaneStackBonus(const CalcState& s);
// The own-element bonus of the stack level; any level but 1 and 2 reads as the third.
Num caldrisseStackBonus(const CalcState& s);
// The ATK percent at an energy recharge of `er`, capped at 10r + 70; below
// 100 % it turns negative, as the engine counts it.
double ossadelAtkPercent(const CalcState& s, double er);
// That percent at the build's final energy recharge, as its row and chip show it.
double ossadelAtk(const CalcState& s);

// Values of the bonus step that only a weapon's own lines read.
void weaponBonusValues(CalcState& s);
// The equipped weapon's ATK percent as a function of the energy recharge, or
// nullptr while no such passive is on.
using ErToAtk = double (*)(const CalcState& s, double er);
ErToAtk weaponErToAtk(const CalcState& s);

// The bit of an attack type in WeaponFlat::types.
constexpr std::uint8_t typeBit(AttackType t) { return static_cast<std::uint8_t>(1u << static_cast<unsigned>(t)); }

}  // namespace qm
