/*
 * Turns a calculator state into a JSON build code and back. One key table fixes the order of the
 * written text and, through index ranges, which keys must be present and in what order they are
 * read. A code is parsed, then read key by key into a copy of the state, with each value's type
 * checked before it is stored and the weapon and artifact helpers run in between. The copy
 * replaces the caller's state only when the whole read succeeds; otherwise the result carries an
 * error text.
 */
#include "app/core/buildcode.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>

#include "calc/engine.h"
#include "calc/tables.h"

namespace qm {
namespace {

using nlohmann::json;

// The order is part of the behaviour: exportdata writes in it, and the index constants below cut
// it into ranges, so a key added or moved means adjusting the array size and those constants.
constexpr std::array<std::string_view, 214> kKeys = {
    "character", "level", "normalatklv", "eskilllv", "eburstlv", "Constellation",
    "weapon", "weaponlv", "weaponref", "artifactAselect", "artifactBselect",
    // Flower
    "fstar", "flv",
    "stat1atkpercentOn", "stat1atkpercent", "stat1hppercentOn", "stat1hppercent",
    "stat1defpercentOn", "stat1defpercent", "stat1CDpercentOn", "stat1CDpercent",
    "stat1CRpercentOn", "stat1CRpercent", "stat1EMOn", "stat1EM",
    "stat1ERpercentOn", "stat1ERpercent", "stat1atkOn", "stat1atk",
    "stat1hpOn", "stat1hp", "stat1defOn", "stat1def",
    // Plume
    "pstar", "plv",
    "stat2atkpercentOn", "stat2atkpercent", "stat2hppercentOn", "stat2hppercent",
    "stat2defpercentOn", "stat2defpercent", "stat2CDpercentOn", "stat2CDpercent",
    "stat2CRpercentOn", "stat2CRpercent", "stat2EMOn", "stat2EM",
    "stat2ERpercentOn", "stat2ERpercent", "stat2atkOn", "stat2atk",
    "stat2hpOn", "stat2hp", "stat2defOn", "stat2def",
    // Sands
    "artifact3mainstatcat", "sstar", "slv",
    "stat3atkpercentOn", "stat3atkpercent", "stat3hppercentOn", "stat3hppercent",
    "stat3defpercentOn", "stat3defpercent", "stat3CDpercentOn", "stat3CDpercent",
    "stat3CRpercentOn", "stat3CRpercent", "stat3EMOn", "stat3EM",
    "stat3ERpercentOn", "stat3ERpercent", "stat3atkOn", "stat3atk",
    "stat3hpOn", "stat3hp", "stat3defOn", "stat3def",
    // Goblet
    "artifact4mainstatcat", "gstar", "glv",
    "stat4atkpercentOn", "stat4atkpercent", "stat4hppercentOn", "stat4hppercent",
    "stat4defpercentOn", "stat4defpercent", "stat4CDpercentOn", "stat4CDpercent",
    "stat4CRpercentOn", "stat4CRpercent", "stat4EMOn", "stat4EM",
    "stat4ERpercentOn", "stat4ERpercent", "stat4atkOn", "stat4atk",
    "stat4hpOn", "stat4hp", "stat4defOn", "stat4def",
    // Circlet
    "artifact5mainstatcat", "cstar", "clv",
    "stat5atkpercentOn", "stat5atkpercent", "stat5hppercentOn", "stat5hppercent",
    "stat5defpercentOn", "stat5defpercent", "stat5CDpercentOn", "stat5CDpercent",
    "stat5CRpercentOn", "stat5CRpercent", "stat5EMOn", "stat5EM",
    "stat5ERpercentOn", "stat5ERpercent", "stat5atkOn", "stat5atk",
    "stat5hpOn", "stat5hp", "stat5defOn", "stat5def",
    // Enemy and team buffs (optional from here on)
    "enemylv", "enemydefinput", "enemytype",
    "torvalisOn", "pyro2On", "hydro2On", "stalwen4pOn", "regalind4pOn", "cryo2On", "geo2On",
    "dendro2On", "dendro2p1On", "dendro2p2On", "sylvaren4On", "morvatheOn", "tellavossOn",
    "holgarbasicatk", "corvessabasicatk", "holgarqlv", "corvessaelv", "holgarqOn", "holgarc1On",
    "corvessaeOn", "ryndaltOn", "ryndalem", "olmveridanOn", "lommenhp", "superconductOn",
    "talvessaeOn", "talvessaelv", "tobraske1On", "tobraske3On", "tobrasktalentOn", "tobraskelv",
    "isveltepressOn", "isvelteholdOn", "isveltqOn", "isveltatk", "isveltelv", "isveltqlv",
    "lirabelqOn", "lirabelqlv", "lirabeldef", "lirabelpartynum", "lirabelc2On",
    "astrelqlv", "astrelqOn", "halvericbuffOn", "corvaignebuffOn", "halvericref", "corvaigneref",
    "tavizenqlv", "tavizenqOn", "tavizentalentOn", "tavizenbasicatk", "tavizenc6On",
    "tobraskc6On", "corvessac6On", "teodricscount", "teodricsOn", "teodricc6On",
    "faylinneconstellation2On1", "faylinneconstellation2On2",
    // Manual adjustments
    "manualatkOn", "manualatk", "manualbasicatkOn", "manualbasicatk",
    "manualatkpercentOn", "manualatkpercent", "manualCRpercentOn", "manualCRpercent",
    "manualCDpercentOn", "manualCDpercent", "manualEMOn", "manualEM",
    "manualDMGpercentOn", "manualDMGpercent", "manualresdebuffOn", "manualresdebuff",
    "manualhppercentOn", "manualhppercent", "manualdefpercentOn", "manualdefpercent",
    "manualERpercentOn", "manualERpercent",
    // Custom character ratios
    "manualnormalatk", "manualchargedatk", "manualplungeatk", "manualelementalskill",
    "manualelementalburst",
};

// Keys 0 to 123 are required. Keys 187 to 208 are the 22 manual flags and values that readOrder
// rearranges, and 209 to 213 the five ratios read last.
constexpr std::size_t kFirstOptional = 124;  // "enemylv"
constexpr std::size_t kFirstManual = 187;    // "manualatkOn"
constexpr std::size_t kFirstRatio = 209;     // "manualnormalatk"

// Keys whose stored value is also reported in BuildResult::fields. The reports come in reading
// order, not in the order of this list.
constexpr std::array<std::string_view, 23> kFieldKeys = {
    "holgarbasicatk", "corvessabasicatk", "ryndalem", "lommenhp", "isveltatk", "lirabeldef",
    "tavizenbasicatk", "manualatk", "manualbasicatk", "manualatkpercent", "manualhppercent",
    "manualdefpercent", "manualERpercent", "manualCRpercent", "manualCDpercent", "manualEM",
    "manualDMGpercent", "manualresdebuff", "manualnormalatk", "manualchargedatk",
    "manualplungeatk", "manualelementalskill", "manualelementalburst",
};

// The manual adjustment pairs are read in this order, flag before value,
// which is not their order in the text.
constexpr std::array<std::string_view, 11> kManualReadOrder = {
    "atk", "basicatk", "atkpercent", "hppercent", "defpercent", "ERpercent",
    "CRpercent", "CDpercent", "EM", "DMGpercent", "resdebuff",
};

struct Key {
  std::string_view name;
  VarType type;
};

// Resolves the key names against the state once. A name the state does not
// know keeps type Table, which neither writer nor reader accepts.
const std::array<Key, kKeys.size()>& keys() {
  static const auto table = [] {
    std::array<Key, kKeys.size()> t{};
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
      const VarInfo* v = findVar(kKeys[i]);
      // A known variable whose role is not saved is shut out like an unknown one.
      t[i] = Key{kKeys[i], v && v->role == Role::saved ? v->type : VarType::Table};
    }
    return t;
  }();
  return table;
}

// Indexes into keys() in reading order.
const std::vector<std::size_t>& readOrder() {
  static const auto order = [] {
    std::vector<std::size_t> o;
    for (std::size_t i = 0; i < kFirstManual; ++i) o.push_back(i);
    for (std::string_view stem : kManualReadOrder) {
      for (std::size_t i = kFirstManual; i < kFirstRatio; ++i) {
        std::string_view k = kKeys[i].substr(6);  // after "manual"
        // Each stem picks two keys, the flag first because it stands first in kKeys. The length
        // test keeps stems apart: "atk" takes "atkOn" (3 + 2 characters) but not "atkpercentOn".
        if (k == stem || (k.size() == stem.size() + 2 && k.starts_with(stem) && k.ends_with("On")))
          o.push_back(i);
      }
    }
    for (std::size_t i = kFirstRatio; i < kKeys.size(); ++i) o.push_back(i);
    return o;
  }();
  return order;
}

bool isFieldKey(std::string_view k) {
  for (std::string_view f : kFieldKeys)
    if (f == k) return true;
  return false;
}

// The wording completes "needs ..., not ..." in the error texts.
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

// Call only on an integer. The unsigned case comes first because 18446744073709551615 read as a
// signed 64-bit number would turn into -1 and pass; 3000000000 is refused as above 2147483647.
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

std::string dumpScalar(const json& v) {
  // Invalid UTF-8 is replaced, since the strict handler would throw.
  return v.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Reads one code into the staging state and the result. Both may be half filled when run returns
// an error, so the caller must discard the state. It holds references only and must not outlive
// its arguments.
class Reader {
 public:
  Reader(CalcState& staging, const json& code, BuildResult& out)
      : s_(staging), code_(code), out_(out) {}

  // Returns an empty string on success, otherwise what was wrong.
  std::string run() {
    if (!code_.is_object())
      return std::string("a build code is a JSON object, not ") + jsonKind(code_);

    // The character, which selects the theme.
    if (const json* v = find("character")) {
      if (!v->is_string()) return wrongType("character", "a string", *v);
      s_.character = v->get<std::string>();
    }
    // The look-up uses whatever the state now holds: a missing or null "character" is no error and
    // leaves the earlier character in place.
    const CharacterInfo* who = findCharacter(s_.character);
    if (!who) return "key \"character\" names no known character";
    out_.theme = who->color;

    // The weapon read below is kept on the engine's next run.
    s_.keepweaponOnce = true;

    for (std::size_t i : readOrder()) {
      if (i == 0) continue;  // "character", read above
      std::string err = readKey(keys()[i], i < kFirstOptional);
      if (!err.empty()) return err;
      std::string_view name = keys()[i].name;
      if (name == "weapon") {
        // Runs before "weaponlv" and "weaponref" are read, so at this point those two still hold
        // the values from before this code.
        weaponstatcontrol(s_, s_.weapon);
      } else if (name == "artifactBselect") {
        // Both slots are stored already; this only recomputes the set flags.
        artifactstatcontrol(s_, "A", s_.artifactAselect);
      }
      // The value is read back from the state. A missing "holgarbasicatk" logs null although the
      // state keeps its old value; the other two are required and have been stored by now.
      if (name == "level" || name == "artifactAselect" || name == "holgarbasicatk")
        out_.log.push_back(std::string(name) + ": " +
                           (find(name) ? dumpScalar(*getVar(s_, name)) : "null"));
    }
    return {};
  }

 private:
  // A null value counts as absent here; readKey tells the two apart only in its message for a
  // required key.
  const json* find(std::string_view key) const {
    auto it = code_.find(key);
    if (it == code_.end() || it->is_null()) return nullptr;
    return &*it;
  }

  std::string readKey(const Key& k, bool required) {
    const json* v = find(k.name);
    if (!v) {
      // An absent optional key leaves the state's earlier value standing, so the same code can
      // give different results on different states.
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
          return wrongType(k.name,
                           required ? "a number" : "a number with a fraction, such as 100.0", *v);
        // Refuses infinity and NaN, which a json value built in code can hold.
        if (!std::isfinite(v->get<double>())) return "key " + quoted(k.name) + " is out of range";
        break;
      case VarType::Bool:
        if (!v->is_boolean()) return wrongType(k.name, "true or false", *v);
        break;
      case VarType::String:
        if (!v->is_string()) return wrongType(k.name, "a string", *v);
        break;
      case VarType::Table:
        return "key " + quoted(k.name) + " is not a saved input";
    }
    // Types are checked above so the error can name what was wanted; setVar may still refuse the
    // value with its own text.
    std::string err = setVar(s_, k.name, *v);
    if (!err.empty()) return "key " + quoted(k.name) + ": " + err;
    // Reported from the state, not from the code, so a field shows the value as stored.
    if (isFieldKey(k.name))
      out_.fields.push_back({std::string(k.name), dumpScalar(*getVar(s_, k.name))});
    return {};
  }

  CalcState& s_;
  const json& code_;
  BuildResult& out_;
};

// The parser's message without its "[json.exception...] " tag.
std::string parseMessage(const std::exception& e) {
  // For example "[json.exception.parse_error.101] parse error" becomes "parse error"; a text
  // without that tag is kept whole.
  std::string_view m = e.what();
  if (m.starts_with("[json.exception.")) {
    auto end = m.find("] ");
    if (end != std::string_view::npos) m.remove_prefix(end + 2);
  }
  return std::string(m);
}

}  // namespace

// The view covers a constant with static storage, so it stays valid for the whole run.
std::span<const std::string_view> buildCodeKeys() { return kKeys; }

std::span<const std::string_view> buildFieldKeys() { return kFieldKeys; }

std::string exportdata(const CalcState& s) {
  // The ordered variant keeps insertion order, so the text follows kKeys; plain json would sort
  // the keys by name.
  nlohmann::ordered_json o = nlohmann::ordered_json::object();
  for (const Key& k : keys()) {
    if (k.type == VarType::Table) continue;
    if (auto v = getVar(s, k.name)) o[std::string(k.name)] = *v;
  }
  return o.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

BuildResult setbuildJson(CalcState& s, const json& code) {
  BuildResult out;
  try {
    // All changes go to this copy, so an error or an exception leaves the caller's state
    // untouched.
    CalcState staging = s;
    std::string err = Reader(staging, code, out).run();
    if (!err.empty()) {
      // A fresh result drops the theme and fields gathered so far; only the log lines are carried
      // over.
      BuildResult failed;
      failed.error = "Error: " + err;
      failed.log = std::move(out.log);
      return failed;
    }
    s = std::move(staging);
    out.ok = true;
    return out;
  } catch (const std::exception& e) {
    BuildResult failed;
    failed.error = "Error: " + std::string(e.what());
    return failed;
  }
}

BuildResult setbuild(CalcState& s, std::string_view text) {
  json code;
  try {
    // Parsing throws on malformed text; it is caught here, apart from setbuildJson, so the
    // library's tag can be cut from the message.
    code = json::parse(text);
  } catch (const std::exception& e) {
    BuildResult failed;
    failed.error = "Error: " + parseMessage(e);
    return failed;
  }
  return setbuildJson(s, code);
}

}  // namespace qm
