#pragma once
// The calculation state: every input, option, table handle and derived value of
// the app, declared once in variables.def and expanded here.
#include <optional>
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

struct CalcState {
#define QM_VAR(type, name, init, role) type name = init;
#include "calc/variables.def"
#undef QM_VAR
};

struct VarInfo {
  std::string_view name;
  VarType type;
  Role role;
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

}  // namespace qm
