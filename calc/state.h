#pragma once
// The calculation state: every input, option, table handle and derived value of
// the app, declared once in variables.def and expanded here.
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "calc/leveltable.h"
#include "calc/tables.h"
#include "calc/weapontable.h"

namespace qm {

enum class Role { saved, option, table, output, kept, engine };
enum class VarType { Int, Double, Bool, String, Table };

// What a variable is besides its role; see variables.def.
struct VarProps {
  bool codeRequired = false;
  bool teamBuff = false;
  std::optional<CharacterId> ownEffectOf;
  int manual = 0;  // 0: no manual adjustment
  bool textField = false;
  // The values the control that writes a saved number can produce, both
  // ends included; a build code holding another value is refused.
  bool ranged = false;
  double min = 0, max = 0;
  // A build code above max loads as max: older versions wrote any size.
  bool capsAtMax = false;

  constexpr VarProps operator|(const VarProps& o) const {
    VarProps p = *this;
    p.codeRequired = p.codeRequired || o.codeRequired;
    p.teamBuff = p.teamBuff || o.teamBuff;
    if (o.ownEffectOf) p.ownEffectOf = o.ownEffectOf;
    if (o.manual) p.manual = o.manual;
    p.textField = p.textField || o.textField;
    if (o.ranged) {
      p.ranged = true;
      p.min = o.min;
      p.max = o.max;
      p.capsAtMax = o.capsAtMax;
    }
    return p;
  }
};

// The largest ratio of the custom character, in percent: about ten times the
// largest damage ratio of a real talent (1,037%), so that every damage it
// gives stays finite and fits its bar and the card.
inline constexpr double kMaxCustomRatio = 10000;

// The property words of variables.def.
namespace varprops {
inline constexpr VarProps none{};
constexpr VarProps with(bool VarProps::*flag) {
  VarProps p;
  p.*flag = true;
  return p;
}
inline constexpr VarProps codeRequired = with(&VarProps::codeRequired);
inline constexpr VarProps teamBuff = with(&VarProps::teamBuff);
inline constexpr VarProps textField = with(&VarProps::textField);
constexpr VarProps manual(int rank) {
  VarProps p;
  p.manual = rank;
  return p;
}
constexpr VarProps range(double min, double max) {
  VarProps p;
  p.ranged = true;
  p.min = min;
  p.max = max;
  return p;
}
// A whole-number field of n digits: 0 to 10^n - 1.
constexpr VarProps digits(int n) {
  double top = 1;
  for (int i = 0; i < n; ++i) top *= 10;
  return range(0, top - 1);
}
// A party member's talent drop-down offers 1 to 13; codes of the tables'
// full 1 to 15 load as they are.
inline constexpr VarProps teamTalentLevel = range(1, 15);
// A ratio of the custom character (see kMaxCustomRatio). Versions before the
// cap saved any size the field took, in every build's code: a larger one
// loads at the cap.
inline constexpr VarProps customRatio = [] {
  VarProps p = range(0, kMaxCustomRatio);
  p.capsAtMax = true;
  return p;
}();
constexpr VarProps ownEffectOf(CharacterId c) {
  VarProps p = teamBuff;
  p.ownEffectOf = c;
  return p;
}
}  // namespace varprops

struct CalcState {
#define QM_VAR(type, name, init, role, ...) type name = init;
#include "calc/variables.def"
#undef QM_VAR
};

struct VarInfo {
  std::string_view name;
  VarType type;
  Role role;
  VarProps props;
};

// Every variable, in declaration order.
const std::vector<VarInfo>& allVars();
const VarInfo* findVar(std::string_view name);

// By-name access with JSON values. getVar returns nullopt for an unknown name;
// tables read as an object {"level": value}, the artifact main-stat tables as
// {"rarity": {"level": value}}.
std::optional<nlohmann::json> getVar(const CalcState& s, std::string_view name);
// Returns an empty string on success, otherwise what was wrong. Ints take JSON
// integers only, doubles take any number, bools and strings their own type.
// Tables cannot be written by name.
std::string setVar(CalcState& s, std::string_view name, const nlohmann::json& v);

// A switch that "Reset Buffs" clears: a team buff, or a manual adjustment's
// switch ("manualatkOn"). The damage card shows them as its buff chips.
struct BuffToggle {
  std::string_view name;
  bool CalcState::*flag;
  bool manual;                             // a manual adjustment's switch
  std::optional<CharacterId> ownEffectOf;  // no team buff while this character is selected
};
// The 51 switches in declaration order, from the properties in variables.def.
std::span<const BuffToggle> buffToggles();
// "Reset Buffs": every switch of buffToggles() off.
void resetBuffs(CalcState& s);
// Whether any team buff or manual adjustment is on (a character's own effect
// does not count while that character is selected).
bool anyTeamBuff(const CalcState& s);

}  // namespace qm
