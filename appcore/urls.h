#pragma once
// Small address helpers shared by every request the app makes.
#include <optional>
#include <string>
#include <string_view>

namespace qm {

// An http or https address read strictly: scheme "://" [user info "@"] host
// [":" port] [path] ["?" query] ["#" fragment], where the host is a name of
// labels of letters, digits, "-" and "_" (an IPv4 address as four decimal
// numbers) or a bracketed IPv6 address, the port 1 to 5 digits up to 65535,
// no part holds a blank, a control character or a backslash, and the user
// info is not empty. A raw "@" stands only before the host: a user info that
// holds a raw "@", "/", "?" or "#" does not read as one address. Every "%"
// starts an escape of two hex digits, and no path segment is "." or ".."
// (plain or escaped): the address asked is the address printed.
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

// What of an address may be shown, handed out or opened: its scheme, host,
// port and path as parsed, then (with `withQuery`) its query and fragment;
// never its user information ("http://user:pw@host:8/x?q" -> "http://host:8/x").
// Control, format (direction marks among them) and separator characters, and
// bytes that are not UTF-8, are written as %XX escapes, so the address shows
// as what it is. Every place that shows or hands out an address builds it here.
std::string outwardForm(const WebUrl& u, bool withQuery);
// What is asked of the network for an address: all of it but the fragment,
// its user information included, with bytes past ASCII as %XX escapes.
std::string requestForm(const WebUrl& u);
// The outward form of a text of any scheme, read as parseWebUrl reads; nullopt
// for one that does not parse.
std::optional<std::string> outwardUrl(std::string_view url, bool withQuery = true);

// For the console: the outward form without the query, and a text that does
// not parse as "(not a valid address)", never as it stands. With `withQuery`
// (for a link shown on screen) the query and fragment follow the path.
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
