#pragma once
// Per-character talent tables: entry key -> talent level 1..15 -> value.
#include <optional>
#include <string_view>

namespace qm {

// The value of a character's talent entry at a talent level; a level outside
// 1..15 reads the nearest valid level. Keys are compared exactly (UTF-8, case
// and blanks count). nullopt when the character or entry is unknown.
std::optional<double> talentValue(std::string_view character, std::string_view entry, int level);

}  // namespace qm
