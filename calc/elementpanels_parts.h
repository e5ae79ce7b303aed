#pragma once
// Short names for writing the skill and burst blocks (the characters' own files).
#include "calc/damagepanels.h"
#include "calc/elementpanels.h"
#include "calc/roster/faylinne.h"

namespace qm::rows {

using S = CalcState;
using enum Element;
inline constexpr AttackType normal = AttackType::normal, charged = AttackType::charged, skill = AttackType::skill,
                            burst = AttackType::burst, other = AttackType::other;
inline constexpr TermType atk = TermType::allatk, hp = TermType::allHP, em = TermType::allEM;
inline constexpr Amplifier melt = Amplifier::melt, vaporize = Amplifier::vaporize;

inline constexpr Swatch kGreyDark{"grey", 900};
inline constexpr Swatch kHealGreen{"green", 400, true};
inline constexpr Swatch kDarkRed{"red", 900};

// A title tr(key) + ":(" + value + closing.
inline LabelDesc ratio(std::string_view key, StateNum v, std::string_view closing = "%)", NumForm f = NumForm::plain) {
  return numLabel(key, v, f, ":(", closing);
}

// One term of `v` percent of final ATK (or another stat), under a ratio title.
inline LineDesc line(std::string_view key, StateNum v, Element e, AttackType t, TermType stat = atk) {
  return damageLine(ratio(key, v), {{v, stat}}, e, t);
}

// A percent of a normal attack ratio times the skill's percentage, e.g. a
// normal-attack hit scaled by a skill bonus: R x P / 100.
template <double S::*R, double S::*P>
double scaledRatio(const S& s) {
  return s.*R * (s.*P) / 100;
}

// A one-hit combo entry of `v` percent of final ATK.
inline HitDesc hit(StateNum v, bool ignorereaction = false, StateNum factor = 1.0) {
  return HitDesc{{{v, atk}}, {}, ignorereaction, factor};
}

// A healing or shield single line: tr(key) + ":" + amount (two decimals) +
// "(" + pct + unit + fix + tail.
inline LineDesc amountLine(std::string_view key, StateNum amount, StateNum pct, std::string_view unit, StateNum fix,
                           Swatch colour, std::string_view tail = ")") {
  return singleLine(
      partsLabel({K(key), L(":"), N(amount, NumForm::twoFixed), L("("), N(pct), L(unit), N(fix), L(tail)}), amount,
      colour);
}

// "Key:(a%ATK + b%HP)" and its kin: two ratios with texts after each.
inline LabelDesc twoRatios(std::string_view key, StateNum a, std::string_view mid, StateNum b, std::string_view end) {
  return partsLabel({K(key), L(":("), N(a), L(mid), N(b), L(end)});
}

}  // namespace qm::rows

// The rows of the reactions panel.
namespace qm::reactionrows {

using S = CalcState;

// The header percent: a reaction bonus times the reaction's factor, given in
// tenths (a whole ratio keeps it a valid template argument for every compiler;
// the quotient is the double nearest the decimal, as the literal was).
template <double S::*B, int Tenths>
double times(const S& s) {
  constexpr double factor = Tenths / 10.0;
  return s.*B * factor;
}

inline LabelDesc header(std::string_view key, StateNum percent, std::string_view closing = "%)") {
  return numLabel(key, percent, NumForm::one, ":(", closing);
}

inline LineDesc plain(LabelDesc head, StateNum damage, Swatch colour, std::string_view label = "DMG") {
  return reactionLine(head, keyLabel(label), damage, colour);
}

// A reaction's damage on average and on a crit while Faylinne's second
// constellation lets it crit.
template <double S::*D>
double expectedCrit(const S& s) {
  return s.*D * faylinneC2ExpectedFactor(s);
}
template <double S::*D>
double onCrit(const S& s) {
  return s.*D * faylinneC2CritFactor(s);
}

// A reaction that can be critical: plain while the buff is off, the triple
// in the hue's shades 500, 700 and 900 while it is on.
template <double S::*D>
std::vector<ItemDesc> critable(LabelDesc head, Swatch colour) {
  const StateCond on = &S::faylinneconstellation2On2;
  return {plain(head, D, colour).when(!on),
          precomputedLine(head, &times<D, 10>, &expectedCrit<D>, &onCrit<D>, hueSwatches(colour.hue)).when(on)};
}

}  // namespace qm::reactionrows
