#pragma once
// The build code: a compact JSON object of every saved input, in a fixed key
// order. exportdata writes it; setbuild reads one back into the state.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "calc/state.h"

namespace qm {

// The 214 keys in the order of the text; each names a saved state variable.
std::span<const std::string_view> buildCodeKeys();

// The 23 keys that have a text field on the main page (the field is the
// controller named key + "Controller").
std::span<const std::string_view> buildFieldKeys();

// The values the control of a saved number can produce, both ends included:
// the character and weapon sliders, each piece's star, level and main-stat
// drop-down, and the sub-stat editor's rows (with room for an imported
// piece's values). The reader refuses a number outside them, but for one
// above the top of a range that caps: it loads at the top. None for a key
// without such a control.
struct CodeRange {
  double min;
  double max;
  bool capsAtMax = false;
};
std::optional<CodeRange> buildCodeRange(std::string_view key);

// The build code of the state: no white space, doubles always with a fraction
// or exponent (5 -> 5.0), ints as digits. Changes nothing.
std::string exportdata(const CalcState& s);

struct BuildField {
  std::string key;   // one of buildFieldKeys()
  std::string text;  // the loaded value as the field shows it: "500", "100.0"
};

// Why a code was refused, in a player's terms.
enum class BuildFault {
  none,
  notBuildCode,  // not JSON, not an object, or none of the build's keys
  missingKey,    // a build code without a key it needs (faultKey)
  badValue,      // a key whose value cannot be used (faultKey, if known)
};

struct BuildResult {
  bool ok = false;
  BuildFault fault = BuildFault::none;
  std::string faultKey;
  // On failure: "Error: " followed by what was wrong, naming the key. Ready to
  // show as it stands; do not prefix it again.
  std::string error;
  // On success: the theme index ("color") of the loaded character.
  int theme = -1;
  // On success: the text of each field whose key the code holds, in reading
  // order. Fields of keys the code lacks keep their text.
  std::vector<BuildField> fields;
  // On success: the keys whose value was above their capped range and was
  // loaded at its top (CodeRange::capsAtMax), in reading order.
  std::vector<std::string> capped;
  // Diagnostic lines for the console (the values of "level",
  // "artifactAselect" and "holgarbasicatk" as they were read).
  std::vector<std::string> log;
};

// Reads a build code into the state. Everything is read and checked on a copy
// first; the state changes only when the whole code is acceptable, so a bad
// code leaves the current build exactly as it was. Never throws.
BuildResult setbuild(CalcState& s, std::string_view text);
// The same for a build code already decoded (qm-eval takes one inline).
BuildResult setbuildJson(CalcState& s, const nlohmann::json& code);

}  // namespace qm
