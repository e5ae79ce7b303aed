#pragma once
// Small address helpers shared by every request the app makes.
#include <optional>
#include <string>
#include <string_view>

namespace qm {

// True for an absolute http or https address with a host.
bool isWebUrl(std::string_view url);

// The text without trailing slashes.
std::string trimSlashes(std::string_view s);

// Base address + path; the path starts with '/'. Slashes between them are not doubled.
std::string joinUrl(std::string_view base, std::string_view path);

// The address without the user information of its authority
// ("http://user:pw@host/x" -> "http://host/x"): what may be printed of an
// address. Other texts come back unchanged.
std::string withoutUserInfo(std::string_view url);

// Encodes a text as a URI query component: letters, digits and "-._~" stay,
// a blank becomes '+', every other byte %XX.
std::string queryEncode(std::string_view s);

// Decodes %XX escapes and '+' (as a space); nullopt on a broken escape.
std::optional<std::string> percentDecode(std::string_view s);

// The value of query parameter `name` of an address (first occurrence,
// decoded); nullopt when absent or badly escaped.
std::optional<std::string> queryParameter(std::string_view url, std::string_view name);

}  // namespace qm
