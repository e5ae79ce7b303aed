/*
 * Text helpers for web addresses: testing and joining them, removing user info, and encoding or
 * decoding query text. They work byte by byte and leave their input unchanged; queryParameter
 * relies on percentDecode for both names and values.
 */
#include "app/core/urls.h"

#include <algorithm>
#include <cctype>

namespace qm {

namespace {
// Lowers only s, so the prefix must be given in lower case.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

bool isWebUrl(std::string_view url) {
  std::size_t start;
  if (startsWithNoCase(url, "https://"))
    start = 8;
  else if (startsWithNoCase(url, "http://"))
    start = 7;
  else
    return false;
  std::string_view rest = url.substr(start);
  std::size_t end = rest.find_first_of("/?#");
  // Without a delimiter end is npos and substr takes the whole rest.
  std::string_view host = rest.substr(0, end);
  if (host.empty() || host.front() == ':' || host.front() == '@') return false;
  // Checks the whole address, query and fragment included; bytes from 0x80 up pass.
  for (unsigned char c : url)
    if (c <= ' ' || c == 0x7f || c == '\\') return false;
  return true;
}

std::string trimSlashes(std::string_view s) {
  while (!s.empty() && s.back() == '/') s.remove_suffix(1);
  return std::string(s);
}

std::string joinUrl(std::string_view base, std::string_view path) {
  std::string out = trimSlashes(base);
  if (path.empty() || path.front() != '/') out += '/';
  out += path;
  return out;
}

std::string withoutUserInfo(std::string_view url) {
  const std::size_t scheme = url.find("://");
  if (scheme == std::string_view::npos) return std::string(url);
  const std::size_t start = scheme + 3;
  const std::size_t end = std::min(url.find_first_of("/?#", start), url.size());
  const std::size_t at = url.substr(start, end - start).rfind('@');
  if (at == std::string_view::npos) return std::string(url);
  return std::string(url.substr(0, start)) + std::string(url.substr(start + at + 1));
}

std::string queryEncode(std::string_view s) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += ch;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      // The high four bits, then the low four: '/' is 0x2F and becomes "%2F".
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::optional<std::string> percentDecode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      // Two digits must follow: "%41" has size 3 and passes at i = 0, "%4" has size 2 and is
      // refused.
      if (i + 2 >= s.size()) return std::nullopt;
      int hi = hexValue(s[i + 1]), lo = hexValue(s[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<std::string> queryParameter(std::string_view url, std::string_view name) {
  std::size_t q = url.find('?');
  if (q == std::string_view::npos) return std::nullopt;
  std::string_view query = url.substr(q + 1);
  query = query.substr(0, query.find('#'));
  while (true) {
    std::size_t amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    std::size_t eq = pair.find('=');
    std::string_view key = pair.substr(0, eq);
    // Keys are compared decoded, and one with a broken escape is passed over. The first match ends
    // the search: a key without '=' gives an empty text, while a broken escape in its value gives
    // nullopt.
    if (auto k = percentDecode(key); k && *k == name)
      return eq == std::string_view::npos ? std::optional<std::string>("")
                                          : percentDecode(pair.substr(eq + 1));
    if (amp == std::string_view::npos) break;
    query = query.substr(amp + 1);
  }
  return std::nullopt;
}

}  // namespace qm
