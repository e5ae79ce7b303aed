/*
 * Expands variables.def into one table that pairs each CalcState member's description with a typed
 * pointer to it, and answers every by-name request from that table. getVar and setVar find the row
 * through a hash index and then visit the pointer, so the member's C++ type picks the JSON
 * conversion. The buff switches are filtered out of the same table. All of these are
 * function-local statics built on first use, and the index holds positions in the table, so the
 * table must not change once built.
 */
#include "calc/state.h"

#include <limits>
#include <unordered_map>
#include <variant>

namespace qm {
namespace {

using MemberPtr = std::variant<int CalcState::*, double CalcState::*, bool CalcState::*, std::string CalcState::*,
                               LevelTable CalcState::*>;

// Declared without a body, so a variable of a type that has no specialization below fails to
// build.
template <class T>
constexpr VarType typeOf();
template <>
constexpr VarType typeOf<int>() {
  return VarType::Int;
}
template <>
constexpr VarType typeOf<double>() {
  return VarType::Double;
}
template <>
constexpr VarType typeOf<bool>() {
  return VarType::Bool;
}
template <>
constexpr VarType typeOf<std::string>() {
  return VarType::String;
}
template <>
constexpr VarType typeOf<LevelTable>() {
  return VarType::Table;
}

struct Entry {
  VarInfo info;
  MemberPtr ptr;
};

const std::vector<Entry>& entries() {
  using namespace varprops;
  // Property words are joined with | onto none, so a row without any still forms a valid
  // expression.
  static const std::vector<Entry> e = {
#define QM_VAR(type, name, init, role, ...)                                                   \
  Entry{VarInfo{#name, typeOf<type>(), Role::role, varprops::none __VA_OPT__(| __VA_ARGS__)}, \
        MemberPtr{&CalcState::name}},
#include "calc/variables.def"
#undef QM_VAR
  };
  return e;
}

const std::unordered_map<std::string_view, std::size_t>& index() {
  static const auto m = [] {
    std::unordered_map<std::string_view, std::size_t> byName;
    const auto& e = entries();
    byName.reserve(e.size());
    // Members of one struct cannot share a name, so emplace drops nothing. The keys view the
    // string literals made by #name, which live as long as the program.
    for (std::size_t i = 0; i < e.size(); ++i) byName.emplace(e[i].info.name, i);
    return byName;
  }();
  return m;
}

// JSON object keys are strings, so a row with key 90 is stored under "90".
nlohmann::json tableJson(const LevelTable& t) {
  nlohmann::json o = nlohmann::json::object();
  for (int i = 0; i < t.size; ++i) o[std::to_string(t.data[i].key)] = t.data[i].value;
  return o;
}

const Entry* find(std::string_view name) {
  const auto& m = index();
  auto it = m.find(name);
  return it == m.end() ? nullptr : &entries()[it->second];
}

}  // namespace

const std::vector<VarInfo>& allVars() {
  static const std::vector<VarInfo> v = [] {
    std::vector<VarInfo> vars;
    for (const auto& e : entries()) vars.push_back(e.info);
    return vars;
  }();
  return v;
}

// The result points into the table here, not into the separate copy that allVars() returns.
const VarInfo* findVar(std::string_view name) {
  const Entry* e = find(name);
  return e ? &e->info : nullptr;
}

std::optional<nlohmann::json> getVar(const CalcState& s, std::string_view name) {
  const Entry* e = find(name);
  if (!e) return std::nullopt;
  return std::visit(
      [&](auto ptr) -> nlohmann::json {
        using T = std::remove_cvref_t<decltype(s.*ptr)>;
        if constexpr (std::is_same_v<T, LevelTable>) {
          // The artifact main-stat handles are keyed by rarity first; the engine
          // reads them through mainStatValue, so by name they show those rows.
          if (const RarityTable* r = findMainStatTable(name))
            return {{"4", tableJson(r->star4)}, {"5", tableJson(r->star5)}};
          return tableJson(s.*ptr);
        } else {
          return nlohmann::json(s.*ptr);
        }
      },
      e->ptr);
}

// Each failure returns before the assignment, so a refused value leaves s as it was.
std::string setVar(CalcState& s, std::string_view name, const nlohmann::json& v) {
  const Entry* e = find(name);
  if (!e) return "unknown variable '" + std::string(name) + "'";
  const std::string who = "'" + std::string(name) + "'";
  return std::visit(
      [&](auto ptr) -> std::string {
        using T = std::remove_cvref_t<decltype(s.*ptr)>;
        if constexpr (std::is_same_v<T, int>) {
          if (v.is_number_integer()) {
            // is_number_integer also holds for unsigned values. They are compared as 64-bit
            // unsigned first: 18446744073709551615 read as int64 would become -1 and pass the
            // range test below.
            if (v.is_number_unsigned()) {
              auto u = v.get<std::uint64_t>();
              if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                return who + " is out of the int range";
              s.*ptr = static_cast<int>(u);
              return {};
            }
            auto i = v.get<std::int64_t>();
            if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
              return who + " is out of the int range";
            s.*ptr = static_cast<int>(i);
            return {};
          }
          // A JSON 3.0 is a float and is refused here too, though its value is whole.
          return who + " needs an integer";
        } else if constexpr (std::is_same_v<T, double>) {
          if (!v.is_number()) return who + " needs a number";
          s.*ptr = v.get<double>();
          return {};
        } else if constexpr (std::is_same_v<T, bool>) {
          if (!v.is_boolean()) return who + " needs true or false";
          s.*ptr = v.get<bool>();
          return {};
        } else if constexpr (std::is_same_v<T, std::string>) {
          if (!v.is_string()) return who + " needs a string";
          s.*ptr = v.get<std::string>();
          return {};
        } else {
          return who + " is a table and cannot be set";
        }
      },
      e->ptr);
}

std::span<const BuffToggle> buffToggles() {
  static const std::vector<BuffToggle> list = [] {
    std::vector<BuffToggle> v;
    for (const Entry& e : entries()) {
      const VarProps& p = e.info.props;
      // Null for a member that is not a bool, so a number carrying one of these properties does
      // not become a switch.
      const auto* flag = std::get_if<bool CalcState::*>(&e.ptr);
      if (flag && (p.teamBuff || p.manual)) v.push_back({e.info.name, *flag, p.manual != 0, p.ownEffectOf});
    }
    return v;
  }();
  return list;
}

void resetBuffs(CalcState& s) {
  // Only the switches go off; amounts and stack counts keep their values for the next time one is
  // switched on.
  for (const BuffToggle& t : buffToggles()) s.*t.flag = false;
}

bool anyTeamBuff(const CalcState& s) {
  for (const BuffToggle& t : buffToggles())
    if (s.*t.flag && !(t.ownEffectOf && is(s.character, *t.ownEffectOf))) return true;
  return false;
}

}  // namespace qm
