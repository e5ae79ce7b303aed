#pragma once
// The damage of one damage line against the chosen enemy, in the non-critical,
// expected and critical modes. Reads the calculation state, writes nothing.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "calc/state.h"

namespace qm {

enum class Element : std::uint8_t { physical, pyro, hydro, electro, cryo, anemo, geo, dendro };
enum class AttackType : std::uint8_t { normal, charged, plunge, skill, burst, other };
enum class CritMode : std::uint8_t { nc, exp, c };
// One what-if increment per call; `none` for the empty text.
enum class BonusString : std::uint8_t { none, atk10, atk58, em100, em23, cd10, cd78, cr10, cr39, dmg10 };
// What a scaling term scales; `unknown` stands for any other type text and
// contributes nothing.
enum class TermType : std::uint8_t { allatk, alldef, allHP, allEM, fix, unknown };

// Key texts at the boundary. Element, attack type and mode keys outside the
// known sets are caller errors: nullopt. Term types and bonus strings that are
// not known are not errors: they map to `unknown` and `none`.
std::optional<Element> parseElement(std::string_view key);
std::optional<AttackType> parseAttackType(std::string_view key);
std::optional<CritMode> parseCritMode(std::string_view key);
BonusString parseBonusString(std::string_view key);
TermType parseTermType(std::string_view key);

std::string_view toKey(Element e);
std::string_view toKey(AttackType t);
std::string_view toKey(CritMode m);
std::string_view toKey(BonusString b);
std::string_view toKey(TermType t);  // "" for unknown

// One scaling term: `ratio` percent of the stat named by `type`, or a flat
// amount for "fix". Any arithmetic ratio is stored as a double, so 50 and 50.0
// are the same term.
struct BaseSectionItem {
  double ratio = 0.0;
  TermType type = TermType::unknown;

  constexpr BaseSectionItem() = default;
  template <class N>
  requires std::is_arithmetic_v<N>
  constexpr BaseSectionItem(N r, TermType t) : ratio(static_cast<double>(r)), type(t) {}
  template <class N>
  requires std::is_arithmetic_v<N> BaseSectionItem(N r, std::string_view t)
      : ratio(static_cast<double>(r)), type(parseTermType(t)) {}
};

// The per-hit options; designated initialisers give the named-argument calls,
// e.g. {.alonebonusCR = 10.0, .ignoreDef = 30.0}.
struct HitOptions {
  double alonebonusCD = 0.0;
  double alonebonusCR = 0.0;
  BonusString bonusstring = BonusString::none;
  double ignoreDef = 0.0;
  bool ignorereaction = false;
};

using Terms = std::span<const BaseSectionItem>;
using Bonuses = std::span<const double>;

double calcDMG(const CalcState& s, Terms terms, Bonuses bonus, Element element, AttackType type, CritMode mode,
               const HitOptions& opt = {});

// The rules calcDMG applies to one hit, for callers that work out a gain in
// closed form from the same inputs.
double elementDMGpercent(const CalcState& s, Element e);        // PyroDMGpercent, ...
double attackTypeDMGpercent(const CalcState& s, AttackType t);  // normalatkDMGpercent, ...; other 0
double elementResMult(const CalcState& s, Element e);           // Pyroresmult, ...
int enemyRes(const CalcState& s, Element e);                    // enemyPyrores, ...
// The hit's crit rate and crit damage beyond finalCR and finalCD: its own
// (`alone`) plus the weapon's burst crit rate and the physical crit damage buff.
double hitCritRate(const CalcState& s, AttackType t, double alone);
double hitCritDamage(const CalcState& s, Element e, double alone);
// 1 + cd / 100 x cr / 100 with the crit rate clamped to 0..100.
double expectedCritFactor(double cd, double cr);

struct DamageTriple {
  double nc = 0.0;
  double exp = 0.0;
  double c = 0.0;
};

// The three modes of one line, each exactly what calcDMG gives for that mode.
DamageTriple calcDMGAll(const CalcState& s, Terms terms, Bonuses bonus, Element element, AttackType type,
                        const HitOptions& opt = {});

// The keyed form: fails with a message naming the bad key when the element,
// attack type or mode is not one of the known keys.
struct DamageResult {
  double value = 0.0;
  std::string error;  // empty on success
  bool ok() const { return error.empty(); }
};
DamageResult calcDMG(const CalcState& s, Terms terms, Bonuses bonus, std::string_view element, std::string_view type,
                     std::string_view mode, const HitOptions& opt = {});

}  // namespace qm
