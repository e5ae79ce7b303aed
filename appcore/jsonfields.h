#pragma once
// Reading fields of JSON records that come from outside: a value of the
// wrong type is an error, a missing or null key leaves the field empty.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "appcore/listedbuild.h"

namespace qm {

// The decoded text; nullopt when it is not JSON or nests deeper than maxDepth
// (checked before any tree is built).
std::optional<nlohmann::json> parseJsonWithin(std::string_view text, int maxDepth = 64);

// Each returns false when `key` holds a value of another type; the field is
// left empty when the key is missing or null.
bool takeText(const nlohmann::json& obj, const char* key, std::optional<std::string>& out);
bool takeInt(const nlohmann::json& obj, const char* key, std::optional<int>& out);
bool takeBool(const nlohmann::json& obj, const char* key, std::optional<bool>& out);

// The number of characters (UTF-8 code points) of a text.
std::size_t textLength(std::string_view text);
// The text cut to at most maxChars characters at a character boundary; a cut
// text ends in "…", which counts. Server texts pass through this before
// any widget shows them.
std::string capText(std::string text, std::size_t maxChars);
void capText(std::optional<std::string>& text, std::size_t maxChars);

// Reads the five build-code keys of a listed build (not its character, which
// each list keeps in a place of its own); false when one has the wrong type.
bool readCodeFields(const nlohmann::json& code, ListedBuild& out);

}  // namespace qm
