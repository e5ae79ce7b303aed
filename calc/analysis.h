#pragma once
// The panel analysis as data: for each character that has one, a block that
// shows by how much the expected damage of one key attack grows with fixed
// stat increments (ATK +10 %, Crit Rate +3.9, ...). A block is declared once
// (character, box, icon card, target, key attack, rows) and the generic row
// functions below turn it and the state into a view model: rows of gain pairs
// (calc/whatif.h) ready to be drawn or printed.
//
// Two ways to a gain:
//   - through the damage formula: the key attack's scaling terms and extra
//     bonuses go to calcDMG with a what-if bonus string (the row builders);
//   - in closed form: the key attack's base value (its ATK, HP and DEF shares
//     and flat parts) is recomputed with the raised stat, and the bonus sum,
//     RES and crit inputs follow from the attack's element and type by the
//     damage formula's own rules.
// Both give new / old x 100 - 100. While the enemy is immune to the attack's
// element (RES multiplier 0) every cell of the block is empty ("DMG -").
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "calc/damage.h"
#include "calc/damagelines.h"
#include "calc/ids.h"
#include "calc/state.h"
#include "calc/whatif.h"

namespace qm::analysis {

// ---- Row kinds -------------------------------------------------------------------

enum class RowKind : std::uint8_t { atk, critRate, critDamage, damageBonus, res, em, er, hp, def, healingBonus };

struct Increment {
  std::string_view text;  // shown untranslated after the stat: "+10%"
  double step = 0.0;      // the amount it adds (RES: the amount it takes)
};

struct RowKindInfo {
  std::string_view statKey;  // translation key: "ATK", "RES debuff", ...
  Increment first;
  std::optional<Increment> single;  // the size of one sub-stat roll, where a row shows it
};
const RowKindInfo& rowKindInfo(RowKind kind);

// ---- Key attacks -------------------------------------------------------------------

enum class Stat : std::uint8_t { atk, hp, def, flat };

// The stats a closed-form base value scales with.
struct Stats {
  double atk = 0.0, hp = 0.0, def = 0.0, healingBonus = 0.0;
};
Stats currentStats(const CalcState& s);  // finalATK, finalHP, finalDEF, HBpercent

// One part of a closed-form base value: (ratio + perHealingBonus % of the
// healing bonus) % of a stat, or `ratio` itself for a flat part; nothing
// while `when` fails. A flat part never grows with a step, even when it is
// worked out from a stat (the 4-piece set's share of ATK stays, as the damage
// formula's ATK step leaves it).
struct ShareDesc {
  StateNum ratio;
  Stat stat = Stat::atk;
  StateCond when{};
  StateNum perHealingBonus{};
};

// The flat parts, as the damage formula adds them to hits of type t, of the
// weapons the character wields that scale with HP or DEF.
std::vector<ShareDesc> weaponFlatShares(CharacterId c, AttackType t);

// The sets' flat parts of hits of type t, as the expectation counts them.
std::vector<ShareDesc> setFlatShares(AttackType t);

// An extra damage bonus of the attack, in percent points, or none; and the
// attack's own crit rate. Both may depend on the elemental mastery, which the
// EM rows raise.
using EmSlot = std::optional<double> (*)(const CalcState&, long long em);
using EmNum = double (*)(const CalcState&, long long em);

struct KeyAttack {
  std::vector<TermDesc> terms;  // scaling terms for the damage formula
  std::vector<ShareDesc> base;  // the base value, for the closed forms
  std::vector<EmSlot> bonus;    // extra damage-bonus percents
  ElementRule element;
  AttackType type = AttackType::normal;
  EmNum critRate = nullptr;  // none: 0
};

// The attack's own crit rate at a mastery value.
double ownCritRate(const KeyAttack& a, const CalcState& s, long long em);

// The closed-form pieces, by the damage formula's rules: the base value at the
// given stats, the bonus sum 1 + element + attack type + all + extras (each
// / 100), and the crit rate and crit damage the hit counts.
double baseValue(const KeyAttack& a, const CalcState& s, const Stats& at);
double bonusSum(const KeyAttack& a, const CalcState& s);
double critRateOf(const KeyAttack& a, const CalcState& s);
double critDamageOf(const KeyAttack& a, const CalcState& s);

// ---- Row functions ---------------------------------------------------------------------

// The gains of a row's two cells in percent; `single` is NaN for a row
// without the single-roll pair.
struct Gains {
  double first = 0.0;
  double single = 0.0;
};
using RowFn = Gains (*)(const CalcState&, const KeyAttack&, const RowKindInfo&);

// What a closed-form step raises: the stats, and the bonus sum (a fraction).
struct Raise {
  Stats stats;
  double bonus = 0.0;
};
using RaiseFn = Raise (*)(const CalcState&, const KeyAttack&, double step);
// new / old of the base value times the bonus sum, for each step.
Gains raisedGains(const CalcState& s, const KeyAttack& a, const RowKindInfo& info, RaiseFn raise);
// One stat raised by an amount, every other stat as it is.
Raise raiseStats(const CalcState& s, Stat stat, double amount);
// Energy recharge raised by x: the polearm passive's ATK and the 4-piece
// set's burst bonus it moves.
Raise raiseEr(const CalcState& s, const KeyAttack& a, double x);

// Through the damage formula (the what-if row builders).
Gains formulaAtk(const CalcState&, const KeyAttack&, const RowKindInfo&);
Gains formulaCritRate(const CalcState&, const KeyAttack&, const RowKindInfo&);
Gains formulaCritDamage(const CalcState&, const KeyAttack&, const RowKindInfo&);
Gains formulaDamageBonus(const CalcState&, const KeyAttack&, const RowKindInfo&);
Gains formulaEm(const CalcState&, const KeyAttack&, const RowKindInfo&);
// The EM row of an attack whose own bonuses and crit rate grow with mastery:
// the raised call takes them at the raised mastery.
Gains formulaEmRaisingOwn(const CalcState&, const KeyAttack&, const RowKindInfo&);

// Closed forms.
Gains atkRow(const CalcState&, const KeyAttack&, const RowKindInfo&);  // x % of base ATK
Gains hpRow(const CalcState&, const KeyAttack&, const RowKindInfo&);   // x % of base HP
Gains defRow(const CalcState&, const KeyAttack&, const RowKindInfo&);  // x % of base DEF
Gains healingBonusRow(const CalcState&, const KeyAttack&, const RowKindInfo&);
Gains critRateRow(const CalcState&, const KeyAttack&, const RowKindInfo&);
Gains critDamageRow(const CalcState&, const KeyAttack&, const RowKindInfo&);
Gains damageBonusRow(const CalcState&, const KeyAttack&, const RowKindInfo&);
// The engine's energy-recharge terms of the hit: the 4-piece set's burst
// bonus min(ER / 4, 75) and the polearm passive's ATK, each stepped as its
// capped value after the step less its capped value before.
Gains erRow(const CalcState&, const KeyAttack&, const RowKindInfo&);
// Both families.
Gains resRow(const CalcState&, const KeyAttack&, const RowKindInfo&);
// The melt / vaporize factor 1 + 25e / (9e + 12600) (+ 0.15 with the set).
Gains amplifyingEm(const CalcState&, const KeyAttack&, const RowKindInfo&);

// ---- Blocks ----------------------------------------------------------------------------

struct RowDesc {
  RowKind kind;
  RowFn gains;
};

struct AnalysisBlock {
  std::vector<CharacterId> characters;  // the characters that show it
  int width = 500;
  int height = 500;
  bool iconCard = true;
  bool notice = false;  // the notice for characters without an analysis
  Label target;         // shown after tr("Analysis Target:")
  KeyAttack attack;
  std::vector<RowDesc> rows;
};

inline constexpr std::string_view kTargetKey = "Analysis Target:";
inline constexpr std::string_view kExplanationKey = "DMG EXP plus when getting following bonus";
inline constexpr std::string_view kNoticeKey = "There is no panel analysis for current charater";

// Every block in the dialog's order; the notice among them.
std::span<const AnalysisBlock> analysisBlocks();
// The blocks a character shows, in order: none for a key no block names or
// that is not in the roster.
std::vector<const AnalysisBlock*> blocksFor(std::string_view character);

// ---- View models -------------------------------------------------------------------------

struct AnalysisView {
  const AnalysisBlock* block = nullptr;
  bool immune = false;            // every cell reads "DMG -"
  std::vector<AnalysisRow> rows;  // empty for the notice
};

// Evaluates a block into `out`, reusing its storage.
void evaluate(const AnalysisBlock& b, const CalcState& s, AnalysisView& out);
// The views of the blocks of the state's character.
std::vector<AnalysisView> analysisFor(const CalcState& s);

// tr("Analysis Target:") followed by the block's target.
Label targetLine(const AnalysisBlock& b);
// A cell's label and gain text: tr(stat) + increment, tr("DMG") + suffix.
Label cellLabel(const GainPair& p);
Label cellText(const GainPair& p);

}  // namespace qm::analysis
