#pragma once
// The player-showcase import: the request for an in-game id, the reply read
// into eight character slots, and one slot's character turned into inputs.
// Replies are read with their key order kept: talent levels are taken by the
// position of their key.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "appcore/startupreplies.h"
#include "calc/state.h"

namespace qm {

inline constexpr int kShowcaseSlotCount = 8;
// Character key per slot, empty where no importable character stands.
using ShowcaseSlots = std::array<std::optional<std::string>, kShowcaseSlotCount>;

// ---- Tables -------------------------------------------------------------------------

// The character key of a showcase "avatarId"; "diy" for an id not in the table.
std::string_view showcaseCharacterKey(std::int64_t avatarId);
// The "avatarId" of a character key; 0 for "diy" and unknown keys.
std::int64_t showcaseAvatarId(std::string_view character);
// The set key of an artifact set id ("15003"); empty for an id not in the table.
std::string_view showcaseSetKey(std::string_view setId);

struct ShowcaseWeaponIcon {
  std::string_view icon;  // "UI_EquipIcon_" + weapon type + "_" + code name
  std::string_view key;   // weapon key
};
std::span<const ShowcaseWeaponIcon> showcaseWeaponIcons();
// The weapon key of a weapon icon name, with or without ".png"; empty when unknown.
std::string_view showcaseWeaponKey(std::string_view icon);

// ---- Request ------------------------------------------------------------------------

inline constexpr std::size_t kUidMaxDigits = 10;
// The id as the field keeps it: its digits only, at most ten.
std::string sanitizeUid(std::string_view text);
// "/api/uid/" + the id's digits + "/"; nullopt when the id has no digit.
std::optional<std::string> showcasePath(std::string_view uid);
// The whole address on the showcase service; nullopt without an address or an id.
std::optional<std::string> showcaseUrl(std::string_view base, std::string_view uid);
// "Quellmark" + app version + operating system name, joined without separators.
std::string showcaseUserAgent(std::string_view appversion, std::string_view osName);
// The lower-case name of an operating system as the request names it.
std::string_view osName(OsKind os);

// ---- Reply --------------------------------------------------------------------------

struct ShowcaseFetch {
  bool ok = false;
  // On failure the text to show: "Failed to get " + status or failure, or
  // "Error: " + why a 200 reply could not be read.
  std::string error;
  nlohmann::ordered_json data;  // the decoded reply, a JSON object
};

// A real reply nests about eight deep; one deeper than this is refused.
inline constexpr int kShowcaseMaxNesting = kMaxJsonDepth;

ShowcaseFetch parseShowcaseReply(const HttpReply& reply);

// The eight slots of a reply, all cleared first: slot i holds the character of
// entry i of "avatarInfoList" when that entry wears a weapon and five pieces
// (exactly six "equipList" entries).
ShowcaseSlots showcaseSlots(const nlohmann::ordered_json& reply);

// ---- Applying one character -----------------------------------------------------------

inline constexpr int kMaxTalentLevel = 15;

struct ShowcaseApply {
  bool ok = false;
  std::string error;             // "Error: " + what was missing or wrong, on failure
  int theme = -1;                // the character's theme index, on success
  std::vector<std::string> log;  // diagnostic lines for the console
};

// Turns entry `index` of the reply into the character, level, constellation,
// talent levels, weapon and the pieces' main stats, sub stats and sets. The
// entry is read on a copy of the state; the state changes only when the whole
// entry could be read, so a broken entry changes nothing.
ShowcaseApply setpanelfromuid(CalcState& s, const ShowcaseSlots& slots, int index, const nlohmann::ordered_json& reply);

}  // namespace qm
