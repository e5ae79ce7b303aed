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
#include <cstdint>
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
// texts, the engine and the analysis call them.
// A bow's stacks x (2r + 6), as its stat row lists it.
Num quintarelStackBonus(const CalcState& s);
// The normal-attack bonus of the stack level; any level but 1 and 2 reads as the third.
Num skorvaneStackBonus(const CalcState& s);
// The own-element bonus of the stack level; any level but 1 and 2 reads as the third.
Num caldrisseStackBonus(const CalcState& s);
// The ATK percent at an energy recharge of `er`, capped at 10r + 70; below
// 100 % it turns negative, as the engine counts it.
double ossadelAtkPercent(const CalcState& s, double er);

// Values of the bonus step that only a weapon's own lines read.
void weaponBonusValues(CalcState& s);
// The equipped weapon's ATK percent as a function of the energy recharge, or
// nullptr while no such passive is on.
using ErToAtk = double (*)(const CalcState& s, double er);
ErToAtk weaponErToAtk(const CalcState& s);

// The bit of an attack type in WeaponFlat::types.
constexpr std::uint8_t typeBit(AttackType t) { return static_cast<std::uint8_t>(1u << static_cast<unsigned>(t)); }

}  // namespace qm
