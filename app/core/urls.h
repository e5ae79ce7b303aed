#pragma once
// Small address helpers shared by every request the app makes.
#include <optional>
#include <string>
#include <string_view>

namespace qm {

// An http or https address read strictly: scheme "://" [user info "@"] host
// [":" port] [path] ["?" query] ["#" fragment], where the host is a name of
// letters, digits, "-", ".", "_", "~" and %XX escapes or a bracketed IPv6
// address, the port 1 to 5 digits up to 65535, and no part holds a blank,
// a control character or a backslash, the user info is not empty, and the
// path holds no raw "@" (a password written with a raw "/" reads so).
struct WebUrl {
  std::string scheme;  // "http" or "https", lower case
  std::string userInfo;
  std::string host;
  std::string port;   // digits; empty for the scheme's own
  std::string path;   // "" or starting with "/"
  std::string query;  // without "?"
  std::string fragment;
};
std::optional<WebUrl> parseWebUrl(std::string_view url);

// True for an address parseWebUrl reads.
bool isWebUrl(std::string_view url);

// The text without trailing slashes.
std::string trimSlashes(std::string_view s);

// Base address + path; the path starts with '/'. Slashes between them are not doubled.
std::string joinUrl(std::string_view base, std::string_view path);

// What may be printed of an address: its scheme, host, port and path, built
// from the parsed parts ("http://user:pw@host:8/x?q" -> "http://host:8/x").
// Any scheme is read the same way. A text that does not parse prints as
// "(not a valid address)", never as it stands. With `withQuery` (for a link
// shown on screen, not the console) the query follows the path.
std::string printableUrl(std::string_view url, bool withQuery = false);

// Encodes a text as a URI query component: letters, digits and "-._~" stay,
// a blank becomes '+', every other byte %XX.
std::string queryEncode(std::string_view s);

// Decodes %XX escapes and '+' (as a space); nullopt on a broken escape.
std::optional<std::string> percentDecode(std::string_view s);

// The value of query parameter `name` of an address (first occurrence,
// decoded); nullopt when absent or badly escaped.
std::optional<std::string> queryParameter(std::string_view url, std::string_view name);

}  // namespace qm
