#include "appcore/buildcode.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>

#include "calc/engine.h"
#include "calc/equipment.h"
#include "calc/tables.h"

namespace qm {
namespace {

using nlohmann::json;

struct Key {
  std::string_view name;
  VarType type;
  bool required;
};

struct KeyTable {
  std::vector<std::string_view> names;   // text order
  std::vector<std::string_view> fields;  // keys with a text field, text order
  std::vector<Key> keys;                 // text order
  std::vector<std::size_t> readOrder;    // indexes into keys
};

// The saved inputs in declaration order are the keys in text order. The
// reader takes the manual adjustments by their rank, the rest as written.
const KeyTable& keyTable() {
  static const KeyTable table = [] {
    KeyTable t;
    std::vector<std::pair<int, std::size_t>> manuals;  // rank, key index
    for (const VarInfo& v : allVars()) {
      if (v.role != Role::saved) continue;
      const std::size_t i = t.keys.size();
      t.names.push_back(v.name);
      t.keys.push_back({v.name, v.type, v.props.codeRequired});
      if (v.props.textField) t.fields.push_back(v.name);
      if (v.props.manual) manuals.emplace_back(v.props.manual, i);
    }
    std::stable_sort(manuals.begin(), manuals.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const std::size_t firstManual = manuals.empty() ? t.keys.size() : manuals.front().second;
    std::size_t lastManual = firstManual;
    for (const auto& m : manuals) {
      lastManual = std::max(lastManual, m.second + 1);
    }
    for (std::size_t i = 0; i < firstManual; ++i) t.readOrder.push_back(i);
    for (const auto& m : manuals) t.readOrder.push_back(m.second);
    for (std::size_t i = lastManual; i < t.keys.size(); ++i) t.readOrder.push_back(i);
    return t;
  }();
  return table;
}

// The saved key of a state member, found by writing a mark into it.
template <class T>
std::string_view keyOf(T CalcState::*member, T mark) {
  CalcState probe;
  probe.*member = mark;
  const json marked = mark;
  for (const Key& k : keyTable().keys)
    if (const std::optional<json> v = getVar(probe, k.name); v && *v == marked) return k.name;
  return {};
}

// Each ranged key with the range of its control: the ranges declared with
// the variables, then those the sliders and the artifact pieces give.
const std::vector<std::pair<std::string_view, CodeRange>>& rangeTable() {
  static const std::vector<std::pair<std::string_view, CodeRange>> table = [] {
    std::vector<std::pair<std::string_view, CodeRange>> t;
    constexpr int kMark = std::numeric_limits<int>::min() + 7;
    auto add = [&](std::string_view key, double min, double max, bool capsAtMax = false) {
      if (!key.empty()) t.push_back({key, CodeRange{min, max, capsAtMax}});
    };
    for (const VarInfo& v : allVars())
      if (v.role == Role::saved && v.props.ranged) add(v.name, v.props.min, v.props.max, v.props.capsAtMax);
    for (auto sliders : {characterSliders(), weaponSliders()})
      for (const LevelSliderInfo& s : sliders) add(keyOf(s.var, kMark), s.stops.min, s.stops.max);
    for (const ArtifactPiece& p : artifactPieces()) {
      add(keyOf(p.star, kMark), kRarityStops.min, kRarityStops.max);
      add(keyOf(p.level, kMark), kPieceLevelStops.min, kPieceLevelStops.max);
      if (p.mainStat && !p.mainStatItems.empty()) {
        const auto [lo, hi] =
            std::minmax_element(p.mainStatItems.begin(), p.mainStatItems.end(),
                                [](const MainStatItem& a, const MainStatItem& b) { return a.code < b.code; });
        add(keyOf(p.mainStat, kMark), lo->code, hi->code);
      }
      // A piece read from the showcase may pass the editor's top a little
      // (six top rolls): sub stats get twice the editor's range.
      for (int row = 0; row < kSubStatCount; ++row) {
        const SubStatVars v = subStatVars(p.number, row);
        const double max = 2 * subStatRows()[static_cast<std::size_t>(row)].max;
        add(v.whole ? keyOf(v.whole, kMark) : keyOf(v.real, -12345.25), 0, max);
      }
    }
    return t;
  }();
  return table;
}

std::string rangeText(double v) {
  json j = v;
  if (v == std::trunc(v) && std::fabs(v) < 1e15) j = static_cast<long long>(v);
  return j.dump();
}

bool isFieldKey(std::string_view k) {
  for (std::string_view f : keyTable().fields)
    if (f == k) return true;
  return false;
}

const char* jsonKind(const json& v) {
  switch (v.type()) {
    case json::value_t::null: return "null";
    case json::value_t::object: return "an object";
    case json::value_t::array: return "an array";
    case json::value_t::string: return "a string";
    case json::value_t::boolean: return "true or false";
    case json::value_t::number_float: return "a number with a fraction";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "an integer";
    default: return "an unsupported value";
  }
}

bool fitsInt(const json& v) {
  if (v.is_number_unsigned())
    return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
  const auto i = v.get<std::int64_t>();
  return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max();
}

std::string quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

std::string wrongType(std::string_view key, const char* wanted, const json& got) {
  return "key " + quoted(key) + " needs " + wanted + ", not " + jsonKind(got);
}

// No id or name comes near this; a longer text would be carried into every
// autosave and looked up on each refresh.
constexpr std::size_t kMaxKeyText = 64;

std::string tooLong(std::string_view key, const json& v) {
  const std::string& text = v.get_ref<const std::string&>();
  // Characters, not bytes: UTF-8 continuation bytes do not count.
  const auto chars =
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
  if (static_cast<std::size_t>(chars) <= kMaxKeyText) return {};
  return "key " + quoted(key) + " is longer than " + std::to_string(kMaxKeyText) + " characters";
}

std::string notFinite(std::string_view key) { return "key " + quoted(key) + " is not a finite number"; }

std::string dumpScalar(const json& v) { return v.dump(-1, ' ', false, json::error_handler_t::replace); }

class Reader {
 public:
  Reader(CalcState& staging, const json& code, BuildResult& out) : s_(staging), code_(code), out_(out) {}

  // Returns an empty string on success, otherwise what was wrong.
  std::string run() {
    out_.fault = BuildFault::notBuildCode;
    if (!code_.is_object()) return std::string("a build code is a JSON object, not ") + jsonKind(code_);
    const auto keys = buildCodeKeys();
    if (std::none_of(keys.begin(), keys.end(), [&](std::string_view k) { return code_.contains(k); }))
      return "the object holds none of the build code's keys";
    out_.fault = BuildFault::badValue;
    out_.faultKey = "character";

    // The character, which selects the theme.
    if (const json* v = find("character")) {
      if (!v->is_string()) return wrongType("character", "a string", *v);
      if (std::string err = tooLong("character", *v); !err.empty()) return err;
      s_.character = v->get<std::string>();
    }
    const CharacterInfo* who = findCharacter(s_.character);
    if (!who) return "key \"character\" names no known character";
    out_.theme = who->color;

    // The weapon read below is kept on the engine's next run.
    s_.keepweaponOnce = true;

    const KeyTable& table = keyTable();
    for (std::size_t i : table.readOrder) {
      const Key& key = table.keys[i];
      const std::string_view name = key.name;
      if (name == "character") continue;  // read above
      out_.faultKey = std::string(name);
      out_.fault = find(name) || !key.required ? BuildFault::badValue : BuildFault::missingKey;
      std::string err = readKey(key);
      if (!err.empty()) return err;
      // The loaders store their key argument: hand them a copy, not a view
      // of the field they overwrite.
      if (name == "weapon") {
        const std::string weapon = s_.weapon;
        weaponstatcontrol(s_, weapon);
      } else if (name == "artifactBselect") {
        // Both slots are stored already; this only recomputes the set flags.
        const std::string slotA = s_.artifactAselect;
        artifactstatcontrol(s_, "A", slotA);
      }
      if (name == "level" || name == "artifactAselect" || name == "holgarbasicatk")
        out_.log.push_back(std::string(name) + ": " + (find(name) ? dumpScalar(*getVar(s_, name)) : "null"));
    }
    out_.fault = BuildFault::none;
    out_.faultKey.clear();
    return {};
  }

 private:
  const json* find(std::string_view key) const {
    auto it = code_.find(key);
    if (it == code_.end() || it->is_null()) return nullptr;
    return &*it;
  }

  std::string readKey(const Key& k) {
    const bool required = k.required;
    const json* v = find(k.name);
    if (!v) {
      if (!required) return {};
      return "key " + quoted(k.name) + (code_.contains(k.name) ? " is null" : " is missing");
    }
    switch (k.type) {
      case VarType::Int:
        if (!v->is_number_integer()) return wrongType(k.name, "an integer", *v);
        if (!fitsInt(*v)) return "key " + quoted(k.name) + " is out of range";
        break;
      case VarType::Double:
        // Sub-stat values accept an integer; the custom ratios must carry a
        // fraction or exponent.
        if (required ? !v->is_number() : !v->is_number_float())
          return wrongType(k.name, required ? "a number" : "a number with a fraction, such as 100.0", *v);
        if (!std::isfinite(v->get<double>())) return notFinite(k.name);
        break;
      case VarType::Bool:
        if (!v->is_boolean()) return wrongType(k.name, "true or false", *v);
        break;
      case VarType::String:
        if (!v->is_string()) return wrongType(k.name, "a string", *v);
        if (std::string err = tooLong(k.name, *v); !err.empty()) return err;
        break;
      case VarType::Table: return "key " + quoted(k.name) + " is not a saved input";
    }
    json value = *v;
    if (const std::optional<CodeRange> r = buildCodeRange(k.name)) {
      const double x = v->get<double>();
      if (x > r->max && r->capsAtMax) {
        value = r->max;
        out_.capped.emplace_back(k.name);
      } else if (!(x >= r->min && x <= r->max)) {
        return "key " + quoted(k.name) + " is out of range (" + rangeText(r->min) + " to " + rangeText(r->max) + ")";
      }
    }
    std::string err = setVar(s_, k.name, value);
    if (!err.empty()) return "key " + quoted(k.name) + ": " + err;
    if (isFieldKey(k.name)) out_.fields.push_back({std::string(k.name), dumpScalar(*getVar(s_, k.name))});
    return {};
  }

  CalcState& s_;
  const json& code_;
  BuildResult& out_;
};

bool isBuildCodeKey(std::string_view k) {
  const auto keys = buildCodeKeys();
  return std::find(keys.begin(), keys.end(), k) != keys.end();
}

// Whether byte `at` lies inside a string of the JSON text before it.
bool insideString(std::string_view text, std::size_t at) {
  bool inside = false;
  for (std::size_t i = 0; i < at && i < text.size(); ++i) {
    if (inside && text[i] == '\\')
      ++i;  // the escaped character
    else if (text[i] == '"')
      inside = !inside;
  }
  return inside;
}

// The key whose value stopped the parser at byte `end`, when that value is
// a number JSON cannot hold: NaN, Infinity (as some writers put them) or one
// that overflows (1e400). Empty for any other fault.
std::string nonFiniteKey(std::string_view text, std::size_t end, bool overflow) {
  end = std::min(end, text.size());
  if (!overflow) {
    auto inWord = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '+' || c == '-'; };
    std::size_t from = end > 0 ? end - 1 : 0, to = end;
    while (from > 0 && inWord(text[from - 1])) --from;
    while (to < text.size() && inWord(text[to])) ++to;
    std::string word(text.substr(from, to - from));
    if (!word.empty() && (word[0] == '+' || word[0] == '-')) word.erase(0, 1);
    std::transform(word.begin(), word.end(), word.begin(),
                   [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    if (word != "nan" && word != "inf" && word != "infinity") return {};
    // Only a key's value: the word follows its colon, outside a string (a
    // text cut inside one ends the same way).
    std::size_t before = from;
    while (before > 0 && (text[before - 1] == ' ' || text[before - 1] == '\t' || text[before - 1] == '\n' ||
                          text[before - 1] == '\r'))
      --before;
    if (before == 0 || text[before - 1] != ':' || insideString(text, from)) return {};
  }
  // The last key of the outer object read before the parser stops again at
  // the same fault.
  std::string key;
  const json::parser_callback_t lastKey = [&key](int depth, json::parse_event_t event, json& parsed) {
    if (event == json::parse_event_t::key && depth == 1) key = parsed.get<std::string>();
    return true;
  };
  if (!json::parse(text, lastKey, false).is_discarded()) return {};
  return isBuildCodeKey(key) ? key : std::string();
}

// The parser's message without its "[json.exception...] " tag.
std::string parseMessage(const std::exception& e) {
  std::string_view m = e.what();
  if (m.starts_with("[json.exception.")) {
    auto end = m.find("] ");
    if (end != std::string_view::npos) m.remove_prefix(end + 2);
  }
  return std::string(m);
}

}  // namespace

std::optional<CodeRange> buildCodeRange(std::string_view key) {
  for (const auto& [name, range] : rangeTable())
    if (name == key) return range;
  return std::nullopt;
}

std::span<const std::string_view> buildCodeKeys() { return keyTable().names; }

std::span<const std::string_view> buildFieldKeys() { return keyTable().fields; }

std::string exportdata(const CalcState& s) {
  nlohmann::ordered_json o = nlohmann::ordered_json::object();
  for (const Key& k : keyTable().keys) {
    if (k.type == VarType::Table) continue;
    if (auto v = getVar(s, k.name)) o[std::string(k.name)] = *v;
  }
  return o.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

BuildResult setbuildJson(CalcState& s, const json& code) {
  BuildResult out;
  try {
    CalcState staging = s;
    std::string err = Reader(staging, code, out).run();
    if (!err.empty()) {
      BuildResult failed;
      failed.error = "Error: " + err;
      failed.fault = out.fault;
      failed.faultKey = std::move(out.faultKey);
      failed.log = std::move(out.log);
      return failed;
    }
    s = std::move(staging);
    out.ok = true;
    return out;
  } catch (const std::exception& e) {
    BuildResult failed;
    failed.error = "Error: " + std::string(e.what());
    failed.fault = BuildFault::badValue;
    return failed;
  }
}

BuildResult setbuild(CalcState& s, std::string_view text) {
  json code;
  try {
    code = json::parse(text);
  } catch (const json::exception& e) {
    // A number too large comes as out of range, the other faults as parse errors.
    BuildResult failed;
    const std::string message = parseMessage(e);
    const auto* parse = dynamic_cast<const json::parse_error*>(&e);
    if (std::string key =
            nonFiniteKey(text, parse ? parse->byte : text.size(), message.find("number overflow") != std::string::npos);
        !key.empty()) {
      failed.error = "Error: " + notFinite(key);
      failed.fault = BuildFault::badValue;
      failed.faultKey = std::move(key);
      return failed;
    }
    failed.error = "Error: " + message;
    failed.fault = BuildFault::notBuildCode;
    return failed;
  } catch (const std::exception& e) {
    BuildResult failed;
    failed.error = "Error: " + parseMessage(e);
    failed.fault = BuildFault::notBuildCode;
    return failed;
  }
  return setbuildJson(s, code);
}

}  // namespace qm
