/*
 * Imports a character from a player-showcase reply into the calculator state. A UID becomes a
 * request address, parseShowcaseReply checks the reply's outer shape, showcaseSlots lists which
 * entries can be picked, and setpanelfromuid applies one of them. Inside, Field walks the JSON and
 * throws ReadError with the path to whatever is missing or mistyped. The readers write to a copy
 * of the state, which replaces the real one only after the whole entry was read and survived a
 * round trip as a build code. Slot and entry share an index, so the slots must come from the same
 * reply.
 */
#include "appcore/showcase.h"

#include "appcore/buildcode.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <iterator>
#include <utility>
#include <vector>

#include "appcore/buildexchange.h"
#include "calc/artifactsets.h"
#include "calc/engine.h"
#include "calc/equipment.h"
#include "calc/tables.h"
#include "calc/weapontable.h"

namespace qm {
namespace {

using nlohmann::ordered_json;

// ---- Tables ---------------------------------------------------------------------------

// Weapons the pickers no longer offer, which a showcase may still name; every
// other icon comes from the weapon's row.
constexpr ShowcaseWeaponIcon kRetiredWeaponIcons[] = {
    {"UI_EquipIcon_Bow_Outlaw", "brisken"},   {"UI_EquipIcon_Bow_Blackrock", "drevoss"},
    {"UI_EquipIcon_Bow_Exotic", "tiskel"},    {"UI_EquipIcon_Bow_Beltravis", "pallisande"},
    {"UI_EquipIcon_Bow_Varkenne", "vesmoor"}, {"UI_EquipIcon_Bow_Curve", "frellic"},
    {"UI_EquipIcon_Bow_Msg", "joskary"},
};

// Built on the first call and kept. Weapon rows come before the retired icons, so the first-match
// search in showcaseWeaponKey prefers a current row.
const std::vector<ShowcaseWeaponIcon>& weaponIcons() {
  static const std::vector<ShowcaseWeaponIcon> icons = [] {
    std::vector<ShowcaseWeaponIcon> out;
    for (const WeaponFace& f : weaponFaces()) out.push_back({f.showcaseIcon, f.key});
    out.insert(out.end(), std::begin(kRetiredWeaponIcons), std::end(kRetiredWeaponIcons));
    return out;
  }();
  return icons;
}

std::string_view withoutPng(std::string_view s) { return s.ends_with(".png") ? s.substr(0, s.size() - 4) : s; }

// Main-stat codes of Sands, Goblet and Circlet; 0 where the piece cannot carry the stat.
struct MainStatCode {
  std::string_view id;
  int sands, goblet, circlet;
};
constexpr MainStatCode kMainStats[] = {
    {"FIGHT_PROP_HP_PERCENT", mainstat::kHp, mainstat::kHp, mainstat::kHp},
    {"FIGHT_PROP_ATTACK_PERCENT", mainstat::kAtk, mainstat::kAtk, mainstat::kAtk},
    {"FIGHT_PROP_DEFENSE_PERCENT", mainstat::kDef, mainstat::kDef, mainstat::kDef},
    {"FIGHT_PROP_ELEMENT_MASTERY", mainstat::kEm, mainstat::kEm, mainstat::kEm},
    {"FIGHT_PROP_CHARGE_EFFICIENCY", mainstat::kEnergyRecharge, 0, 0},
    {"FIGHT_PROP_PHYSICAL_ADD_HURT", 0, mainstat::kPhysical, 0},
    {"FIGHT_PROP_FIRE_ADD_HURT", 0, mainstat::kPyro, 0},
    {"FIGHT_PROP_WATER_ADD_HURT", 0, mainstat::kHydro, 0},
    {"FIGHT_PROP_ICE_ADD_HURT", 0, mainstat::kCryo, 0},
    {"FIGHT_PROP_ELEC_ADD_HURT", 0, mainstat::kElectro, 0},
    {"FIGHT_PROP_WIND_ADD_HURT", 0, mainstat::kAnemo, 0},
    {"FIGHT_PROP_ROCK_ADD_HURT", 0, mainstat::kGeo, 0},
    {"FIGHT_PROP_GRASS_ADD_HURT", 0, mainstat::kDendro, 0},
    {"FIGHT_PROP_CRITICAL", 0, 0, mainstat::kCritRate},
    {"FIGHT_PROP_CRITICAL_HURT", 0, 0, mainstat::kCritDamage},
    {"FIGHT_PROP_HEAL_ADD", 0, 0, mainstat::kHealingBonus},
};

// ---- Reading the reply ------------------------------------------------------------------

// A field that is missing or of another type ends the import with this.
struct ReadError {
  std::string message;
};

std::string_view kindOf(const ordered_json& v) {
  switch (v.type()) {
    case ordered_json::value_t::null: return "null";
    case ordered_json::value_t::object: return "an object";
    case ordered_json::value_t::array: return "a list";
    case ordered_json::value_t::string: return "a text";
    case ordered_json::value_t::boolean: return "true or false";
    case ordered_json::value_t::number_float: return "a number with a fraction";
    case ordered_json::value_t::number_integer:
    case ordered_json::value_t::number_unsigned: return "an integer";
    default: return "an unsupported value";
  }
}

// A key of the reply as an error message names it: quoted, and cut short,
// since the server chooses it.
std::string quotedKey(std::string_view key) {
  constexpr std::size_t kShown = 24;
  if (key.size() <= kShown) return "\"" + std::string(key) + "\"";
  return "\"" + std::string(key.substr(0, kShown)) + "...\"";
}

// A position in the reply, named in error messages: entry 2 / "equipList" / 5.
class Field {
 public:
  Field(const ordered_json& v, std::string path) : v_(v), path_(std::move(path)) {}

  const ordered_json& json() const { return v_; }
  const std::string& path() const { return path_; }

  // Null counts as absent, just as in operator[], so optional fields can be tested here and then
  // read without the "is missing" error.
  bool has(std::string_view key) const {
    if (!v_.is_object()) return false;
    auto it = v_.find(key);
    return it != v_.end() && !it->is_null();
  }
  // Each step adds its key to the path, so a failure deep inside reads like: reply /
  // "avatarInfoList" / 2 / "equipList" is missing.
  Field operator[](std::string_view key) const {
    if (!v_.is_object()) fail("an object");
    auto it = v_.find(key);
    if (it == v_.end() || it->is_null()) throw ReadError{path_ + " / \"" + std::string(key) + "\" is missing"};
    return Field(*it, path_ + " / \"" + std::string(key) + "\"");
  }
  Field operator[](std::size_t i) const {
    const ordered_json& list = array();
    if (i >= list.size()) throw ReadError{path_ + " has no entry " + std::to_string(i)};
    return Field(list[i], path_ + " / " + std::to_string(i));
  }

  const ordered_json& array() const {
    if (!v_.is_array()) fail("a list");
    return v_;
  }
  const ordered_json& object() const {
    if (!v_.is_object()) fail("an object");
    return v_;
  }
  std::string text() const {
    if (!v_.is_string()) fail("a text");
    return v_.get<std::string>();
  }
  int integer() const {
    if (!v_.is_number_integer()) fail("an integer");
    constexpr auto lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // The library keeps non-negative numbers as unsigned. Comparing those as 64-bit unsigned stops
    // a value above the signed range from turning negative and slipping through the test.
    bool inRange = v_.is_number_unsigned() ? v_.get<std::uint64_t>() <= static_cast<std::uint64_t>(hi)
                                           : v_.get<std::int64_t>() >= lo && v_.get<std::int64_t>() <= hi;
    if (!inRange) throw ReadError{path_ + " is out of range"};
    return static_cast<int>(v_.get<std::int64_t>());
  }
  double number() const {
    if (!v_.is_number()) fail("a number");
    return v_.get<double>();
  }
  // A text that holds a whole number, such as "80".
  int integerText() const {
    std::string t = text();
    int n = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
    // Parsing stops at the first character that is no digit, so "80a" leaves end short of the
    // text's end and is refused.
    if (ec != std::errc() || end != t.data() + t.size() || t.empty()) throw ReadError{path_ + " is not a whole number"};
    return n;
  }

 private:
  [[noreturn]] void fail(std::string_view wanted) const {
    throw ReadError{path_ + " needs " + std::string(wanted) + ", not " + std::string(kindOf(v_))};
  }

  // Only a reference is held, so the reply tree must outlive every Field made from it; the path is
  // the Field's own copy.
  const ordered_json& v_;
  std::string path_;
};

// 10 x the ceiling of n / 10 (or 5 x ... of n / 5), for whole n.
int roundUpTo(int n, int step) {
  // 81 in steps of 10 gives q = 8 with remainder 1, so q becomes 9 and the result 90, while 80
  // stays 80. Negative n needs no step up, since division already cuts toward zero. The wider type
  // holds a product that may pass the int range before the clamp.
  long long q = n / step;
  if (n % step > 0) ++q;
  return static_cast<int>(
      std::clamp<long long>(q * step, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The third part of "UI_RelicIcon_<set id>_<slot>" split at "_".
std::string setIdOfIcon(const Field& icon) {
  std::string t = icon.text();
  std::size_t a = t.find('_');
  // For "UI_RelicIcon_123_4" the underscores stand at 2, 12 and 16, and the text between the last
  // two is "123". Without a third underscore the rest of the text is taken.
  std::size_t b = a == std::string::npos ? a : t.find('_', a + 1);
  if (b == std::string::npos) throw ReadError{icon.path() + " names no artifact set"};
  std::size_t c = t.find('_', b + 1);
  return t.substr(b + 1, c == std::string::npos ? std::string::npos : c - b - 1);
}

void readPiece(CalcState& s, int piece, const Field& equip) {
  const Field flat = equip["flat"];
  // Piece 0 of the reply is the state's piece 1.
  const std::span<const SubStatVars> stats = pieceSubStats(piece + 1);
  // All sub-stats of the piece are cleared first; otherwise those of the former artifact would
  // remain wherever the new one has no such stat.
  for (const SubStatVars& p : stats) {
    s.*p.flag = false;
    if (p.real) s.*p.real = 0.0;
    if (p.whole) s.*p.whole = 0;
  }
  // Only pieces 2, 3 and 4 (Sands, Goblet, Circlet) have a main stat to choose, so nothing is read
  // for the first two.
  if (piece >= 2) {
    std::string id = flat["reliquaryMainstat"]["mainPropId"].text();
    for (const MainStatCode& m : kMainStats) {
      if (m.id != id) continue;
      int code = piece == 2 ? m.sands : piece == 3 ? m.goblet : m.circlet;
      // A stat this piece cannot carry leaves the main-stat code already in the state, as does an
      // id the table does not list.
      if (code == 0) break;
      (piece == 2 ? s.artifact3mainstatcat : piece == 3 ? s.artifact4mainstatcat : s.artifact5mainstatcat) = code;
    }
  }
  const Field subs = flat["reliquarySubstats"];
  for (std::size_t i = 0; i < subs.array().size(); ++i) {
    const Field sub = subs[i];
    std::string id = sub["appendPropId"].text();
    for (const SubStatVars& p : stats) {
      if (p.showcaseId != id) continue;
      // The value is read only once the id has matched, so an unknown sub-stat is passed over
      // whatever its value looks like.
      const Field value = sub["statValue"];
      // A sub-stat has its value in either a real or a whole member. For a whole one, a number
      // with a fraction ends the import through integer().
      if (p.real) {
        s.*p.real = value.number();
      } else {
        s.*p.whole = value.integer();
      }
      s.*p.flag = true;
      break;
    }
  }
}

void readSets(CalcState& s, const Field& equipList, std::vector<std::string>& log) {
  std::array<std::string, 5> keys;
  for (std::size_t k = 0; k < 5; ++k) {
    keys[k] = std::string(showcaseSetKey(setIdOfIcon(equipList[k]["flat"]["icon"])));
    log.push_back("setname" + std::to_string(k + 1) + ":" + keys[k]);
  }
  // Pieces per known set, in the order the sets are first met.
  std::vector<std::pair<std::string, int>> counts;
  for (const std::string& k : keys) {
    // A piece with an empty set key counts toward no set.
    if (k.empty()) continue;
    auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == k; });
    if (it == counts.end())
      counts.emplace_back(k, 1);
    else
      ++it->second;
  }
  std::optional<std::string> a, b;
  for (const auto& [key, n] : counts) {
    // Four pieces fill both slots with the same key. That leaves one other piece at most, so no
    // pair can have claimed a slot before.
    if (n >= 4) {
      a = b = key;
      break;
    }
    // The first set with two or three pieces goes to a, the next to b. Keys x, y, x, y, z count as
    // 2, 2 and 1, giving a = x and b = y. Five pieces cannot hold a third pair, so b is never
    // overwritten.
    if (n >= 2) (a ? b : a) = key;
  }
  log.push_back("Input: " + keys[0] + " " + keys[1] + " " + keys[2] + " " + keys[3] + " " + keys[4]);
  log.push_back("SetA: " + a.value_or(""));
  log.push_back("SetB: " + b.value_or(""));
  // Without a new set the slot keeps its selection, yet artifactstatcontrol runs for both slots
  // either way.
  if (a) s.artifactAselect = *a;
  if (b) s.artifactBselect = *b;
  artifactstatcontrol(s, "A", s.artifactAselect);
  artifactstatcontrol(s, "B", s.artifactBselect);
}

void readEntry(CalcState& s, const std::string& character, const Field& e, std::vector<std::string>& log) {
  // There is no null check here: setpanelfromuid has already looked the character up and refused
  // an unknown one.
  const CharacterInfo* info = findCharacter(character);
  s.character = character;

  // The level arrives as a text and is rounded up to a full ten, so "71" becomes 80; the clamp
  // then raises 0 to 10 and holds anything above 90 at 90.
  s.level = std::clamp(roundUpTo(e["propMap"]["4001"]["val"].integerText(), 10), 10, 90);
  // A missing list means constellation 0; otherwise its length is the constellation, capped at 6.
  s.Constellation = e.has("talentIdList") ? std::min<int>(static_cast<int>(e["talentIdList"].array().size()), 6) : 0;

  // Talent levels by the position of their key.
  const Field skills = e["skillLevelMap"];
  // Talents are found by position, which works because ordered_json keeps the keys in the order
  // the reply sent them. A plain nlohmann::json would sort them and could swap the talents.
  const ordered_json& map = skills.object();
  auto levelAt = [&](std::size_t pos) {
    if (map.size() <= pos) throw ReadError{skills.path() + " has no talent " + std::to_string(pos + 1)};
    auto it = std::next(map.begin(), static_cast<std::ptrdiff_t>(pos));
    return Field(*it, skills.path() + " / " + quotedKey(it.key())).integer();
  };
  s.normalatklv = levelAt(static_cast<std::size_t>(info->showcaseNormalAttackAt));
  s.eskilllv = levelAt(1);
  s.eburstlv = levelAt(2);
  // These are references into the state, so the additions below change the talent levels directly.
  // constype decides which talent gains at constellation 3; the other gains at 5. At constellation
  // 4 just one has its 3 extra levels, at 5 both have.
  int& third = info->constype ? s.eskilllv : s.eburstlv;
  int& fifth = info->constype ? s.eburstlv : s.eskilllv;
  if (s.Constellation >= 3) third += 3;
  if (s.Constellation >= 5) fifth += 3;
  // The clamp has to follow the constellation bonus, or the added levels could pass
  // kMaxTalentLevel.
  for (int* lv : {&s.normalatklv, &s.eskilllv, &s.eburstlv}) *lv = std::clamp(*lv, 1, kMaxTalentLevel);

  // The weapon.
  const Field equipList = e["equipList"];
  // Entries 0 to 4 are the artifacts and entry 5 is the weapon; a shorter list ends the import
  // here with "has no entry 5".
  const Field weaponEntry = equipList[5];
  const Field weapon = weaponEntry["weapon"];
  // Weapon levels round up to a multiple of 5, so 86 becomes 90; the lower bound of 1 applies to a
  // level of 0 or less.
  s.weaponlv = std::clamp(roundUpTo(weapon["level"].integer(), 5), 1, 90);
  log.push_back("weaponlv: " + std::to_string(s.weaponlv));
  if (weapon.has("affixMap")) {
    const Field affix = weapon["affixMap"];
    if (affix.object().empty()) throw ReadError{affix.path() + " is empty"};
    auto first = affix.object().begin();
    // The reply counts refinements from 0 and the state from 1, so a value of 4 becomes 5. Only
    // the first entry of the map is read, and without a map the state's refinement stays.
    s.weaponref = std::clamp(Field(*first, affix.path() + " / " + quotedKey(first.key())).integer() + 1, 1, 5);
  }
  std::string icon = weaponEntry["flat"]["icon"].text();
  std::string_view key = showcaseWeaponKey(icon);
  // An icon that no table row names leaves the state's weapon as it was.
  if (!key.empty()) {
    s.keepweaponOnce = true;
    s.weapon = std::string(key);
    log.push_back(icon + " - " + s.weapon);
    weaponstatcontrol(s, s.weapon);
  }

  for (int piece = 0; piece < 5; ++piece) readPiece(s, piece, equipList[static_cast<std::size_t>(piece)]);
  readSets(s, equipList, log);
}

}  // namespace

// ---- Tables ---------------------------------------------------------------------------

std::string_view showcaseCharacterKey(std::int64_t avatarId) {
  // An avatar id of 0 in the table marks a character the showcase has no id for, so a 0 in a reply
  // must not match it and ends as "diy".
  for (const CharacterInfo& c : characterinfo())
    if (c.showcaseAvatar != 0 && c.showcaseAvatar == avatarId) return c.key;
  return "diy";
}

std::int64_t showcaseAvatarId(std::string_view character) {
  const CharacterInfo* c = findCharacter(character);
  return c ? c->showcaseAvatar : 0;
}

std::string_view showcaseSetKey(std::string_view setId) { return artifactSetKeyOfShowcaseId(setId); }

std::span<const ShowcaseWeaponIcon> showcaseWeaponIcons() { return weaponIcons(); }

std::string_view showcaseWeaponKey(std::string_view icon) {
  // One table row carries ".png"; a reply may name it either way.
  for (const ShowcaseWeaponIcon& w : weaponIcons())
    if (withoutPng(w.icon) == withoutPng(icon)) return w.key;
  return {};
}

// ---- Request ------------------------------------------------------------------------

std::string sanitizeUid(std::string_view text) {
  std::string digits;
  for (char c : text) {
    // Digits past kUidMaxDigits are dropped rather than refused, and everything that is no digit
    // is skipped, so "12 34-5" gives "12345" if the cap allows five.
    if (digits.size() == kUidMaxDigits) break;
    if (c >= '0' && c <= '9') digits += c;
  }
  return digits;
}

std::optional<std::string> showcasePath(std::string_view uid) {
  // The UID is cleaned here again, so whatever the caller passes, only digits reach the path.
  std::string id = sanitizeUid(uid);
  if (id.empty()) return std::nullopt;
  return "/api/uid/" + id + "/";
}

std::optional<std::string> showcaseUrl(std::string_view base, std::string_view uid) {
  auto path = showcasePath(uid);
  if (!path || base.empty()) return std::nullopt;
  std::string b(base);
  while (!b.empty() && b.back() == '/') b.pop_back();
  // The path brings its own leading slash, which is why all slashes at the end of the base were
  // removed.
  return b + *path;
}

std::string showcaseUserAgent(std::string_view appversion, std::string_view os) {
  return "Quellmark" + std::string(appversion) + std::string(os);
}

std::string_view osName(OsKind os) {
  switch (os) {
    case OsKind::Android: return "android";
    case OsKind::IOS: return "ios";
    case OsKind::Fuchsia: return "fuchsia";
    case OsKind::Linux: return "linux";
    case OsKind::MacOS: return "macos";
    case OsKind::Windows: return "windows";
    case OsKind::Other: break;
  }
  return "unknown";
}

// ---- Reply --------------------------------------------------------------------------

ShowcaseFetch parseShowcaseReply(const HttpReply& reply) {
  ShowcaseFetch out;
  if (auto failed = failedReplyText(reply, "Failed to get ")) {
    out.error = std::move(*failed);
    return out;
  }
  std::string why;
  auto data = readReplyOrderedJson(reply.body, "the showcase", why);
  if (!data) {
    out.error = "Error: " + why;
    return out;
  }
  out.data = std::move(*data);
  if (!out.data.is_object()) {
    out.error = "Error: the showcase reply is not a JSON object";
    // The tree is dropped on a refusal, so a result that is not ok carries no half-checked data.
    out.data = nullptr;
    return out;
  }
  // The shape is checked before anything is taken from it: a list of entries,
  // each an object whose id and equipment, where present, have their types.
  // A reply without the list (a private profile) is a reply with no characters.
  bool shaped = true;
  if (auto list = out.data.find("avatarInfoList"); list != out.data.end()) {
    shaped = list->is_array();
    // The loop condition includes shaped, so the first bad entry ends the check and a later good
    // one cannot turn the result back.
    for (std::size_t i = 0; shaped && i < list->size(); ++i) {
      const ordered_json& e = (*list)[i];
      shaped = e.is_object();
      if (!shaped) break;
      auto id = e.find("avatarId");
      auto equip = e.find("equipList");
      shaped = (id == e.end() || id->is_number_integer()) && (equip == e.end() || equip->is_array());
    }
  }
  if (!shaped) {
    out.error = "Error: the showcase reply has the wrong shape";
    out.data = nullptr;
    return out;
  }
  out.ok = true;
  return out;
}

ShowcaseSlots showcaseSlots(const ordered_json& reply) {
  ShowcaseSlots slots;
  if (!reply.is_object()) return slots;
  auto list = reply.find("avatarInfoList");
  if (list == reply.end() || !list->is_array()) return slots;
  // An entry that cannot be used leaves its slot empty instead of moving the others up, because
  // setpanelfromuid uses the slot number as the index into the reply.
  for (std::size_t i = 0; i < slots.size() && i < list->size(); ++i) {
    const ordered_json& e = (*list)[i];
    if (!e.is_object()) continue;
    auto equip = e.find("equipList");
    auto id = e.find("avatarId");
    // readEntry needs all five artifacts and the weapon, so a character without exactly six pieces
    // is not offered.
    if (equip == e.end() || !equip->is_array() || equip->size() != 6) continue;
    if (id == e.end() || !id->is_number_integer()) continue;
    slots[i] = std::string(showcaseCharacterKey(id->get<std::int64_t>()));
  }
  return slots;
}

// ---- Applying one character -----------------------------------------------------------

ShowcaseApply setpanelfromuid(CalcState& s, const ShowcaseSlots& slots, int index, const ordered_json& reply) {
  ShowcaseApply out;
  try {
    if (index < 0 || index >= kShowcaseSlotCount || !slots[static_cast<std::size_t>(index)])
      throw ReadError{"slot " + std::to_string(index) + " holds no character"};
    const std::string& character = *slots[static_cast<std::size_t>(index)];
    const CharacterInfo* info = findCharacter(character);
    if (!info) throw ReadError{"\"" + character + "\" is not a known character"};
    // Never reads past the reply's list: the slot may be older than the reply.
    const Field entry = Field(reply, "reply")["avatarInfoList"][static_cast<std::size_t>(index)];
    // All reading goes into a copy, so an error halfway through leaves the caller's state
    // untouched.
    CalcState staging = s;
    readEntry(staging, character, entry, out.log);
    // The autosave and a share carry the build on as a build code: what no
    // build code may hold is not applied.
    CalcState probe;
    // The staged build is exported and read back into a scratch state; only the verdict matters,
    // and probe is then thrown away.
    const BuildResult reread = setbuild(probe, exportdata(staging));
    // The message drops the first word of the error, up to its first space, as the handler below
    // adds its own "Error: ". Without a space, find gives npos, npos + 1 wraps to 0, and the whole
    // text is kept.
    if (!reread.ok)
      throw ReadError{"the showcase build cannot be kept: " + reread.error.substr(reread.error.find(' ') + 1)};
    s = std::move(staging);
    out.theme = info->color;
    out.ok = true;
  } catch (const ReadError& e) {
    // ReadError does not derive from std::exception, so it needs this handler of its own.
    out.error = "Error: " + e.message;
  } catch (const std::exception& e) {
    // Exceptions thrown by the JSON or standard library also end as an error text. The log lines
    // gathered up to that point stay in the result.
    out.error = "Error: " + std::string(e.what());
  }
  return out;
}

}  // namespace qm
