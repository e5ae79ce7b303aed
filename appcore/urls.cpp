#include "appcore/urls.h"

#include <algorithm>
#include <cctype>

#include "appcore/invisible.h"

namespace qm {

namespace {
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

namespace {

// A decimal number 0 to 255 without a leading zero.
bool isOctet(std::string_view s) {
  if (s.empty() || s.size() > 3 || (s.size() > 1 && s[0] == '0')) return false;
  int n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  return n <= 255;
}

bool isDottedQuad(std::string_view s) {
  for (int i = 0; i < 3; ++i) {
    const std::size_t dot = s.find('.');
    if (dot == std::string_view::npos || !isOctet(s.substr(0, dot))) return false;
    s.remove_prefix(dot + 1);
  }
  return isOctet(s);
}

// An IPv6 address in its text form: up to eight groups of 1 to 4 hex digits,
// at most one "::" for a run of zero groups, the last two may be a dotted quad.
bool isIpv6(std::string_view s) {
  int groups = 0;
  bool gap = false;
  if (s.starts_with("::")) {
    gap = true;
    s.remove_prefix(2);
  } else if (s.starts_with(':')) {
    return false;
  }
  while (!s.empty()) {
    const std::size_t colon = s.find(':');
    const std::string_view group = s.substr(0, colon);
    if (colon == std::string_view::npos && group.find('.') != std::string_view::npos) {
      if (!isDottedQuad(group)) return false;
      groups += 2;
      break;
    }
    if (group.empty() || group.size() > 4) return false;
    for (char c : group)
      if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    ++groups;
    if (colon == std::string_view::npos) break;
    s.remove_prefix(colon + 1);
    if (s.starts_with(':')) {
      if (gap) return false;
      gap = true;
      s.remove_prefix(1);
    } else if (s.empty()) {
      return false;  // a single ':' at the end
    }
  }
  return gap ? groups < 8 : groups == 8;
}

// A host name as the network layer takes it unchanged: labels of letters,
// digits, '-' and '_' (no '-' at either end) between single dots, one dot may
// end it. One whose last label starts with a digit is an IPv4 address and
// must be written as four decimal numbers: a shorter or hex form would be
// read as another text than the one printed.
bool isHostName(std::string_view host) {
  if (host.ends_with('.')) host.remove_suffix(1);
  if (host.empty()) return false;
  std::string_view rest = host, last;
  while (true) {
    const std::size_t dot = rest.find('.');
    last = rest.substr(0, dot);
    if (last.empty() || last.front() == '-' || last.back() == '-') return false;
    for (char c : last)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
    if (dot == std::string_view::npos) break;
    rest.remove_prefix(dot + 1);
  }
  return !std::isdigit(static_cast<unsigned char>(last.front())) || isDottedQuad(host);
}

// True when every "%" of the text starts an escape of two hex digits.
bool escapesWhole(std::string_view s) {
  for (std::size_t i = s.find('%'); i != std::string_view::npos; i = s.find('%', i + 1))
    if (i + 2 >= s.size() || hexValue(s[i + 1]) < 0 || hexValue(s[i + 2]) < 0) return false;
  return true;
}

// True when a segment of the path is "." or "..", written plainly or escaped:
// the network layer would ask another path than the one printed.
bool hasDotSegment(std::string_view path) {
  while (!path.empty()) {
    if (path.front() == '/') path.remove_prefix(1);
    const std::size_t slash = path.find('/');
    std::string_view segment = path.substr(0, slash);
    int dots = 0;
    bool onlyDots = true;
    while (!segment.empty() && onlyDots) {
      if (segment.front() == '.') {
        segment.remove_prefix(1);
      } else if (segment.size() >= 3 && segment[0] == '%' && segment[1] == '2' &&
                 (segment[2] == 'e' || segment[2] == 'E')) {
        segment.remove_prefix(3);
      } else {
        onlyDots = false;
        break;
      }
      ++dots;
    }
    if (onlyDots && (dots == 1 || dots == 2)) return true;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash);
  }
  return false;
}

// The length of the UTF-8 sequence at the start of `s` and its code point;
// 0 when it is not one.
std::size_t utf8At(std::string_view s, char32_t& cp) {
  const auto b = static_cast<unsigned char>(s[0]);
  std::size_t n = 0;
  if (b < 0x80) {
    cp = b;
    return 1;
  } else if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
    cp = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    cp = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    cp = b & 0x07;
  } else {
    return 0;
  }
  if (s.size() < n) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (c & 0x3F);
  }
  const bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
  if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

void appendEscaped(std::string& out, unsigned char c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += '%';
  out += kHex[c >> 4];
  out += kHex[c & 15];
}

// The text with every byte past ASCII written as a %XX escape.
std::string asciiOnly(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char ch : s) {
    if (static_cast<unsigned char>(ch) < 0x80)
      out += ch;
    else
      appendEscaped(out, static_cast<unsigned char>(ch));
  }
  return out;
}

// The text with every invisible character and every byte that is not UTF-8
// written as %XX escapes: an address shows as what it is.
std::string escapeInvisible(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  while (!s.empty()) {
    char32_t cp = 0;
    std::size_t n = utf8At(s, cp);
    const bool escape = n == 0 || isInvisible(cp);
    if (n == 0) n = 1;
    for (std::size_t i = 0; i < n; ++i) {
      if (escape)
        appendEscaped(out, static_cast<unsigned char>(s[i]));
      else
        out += s[i];
    }
    s.remove_prefix(n);
  }
  return out;
}

// parseWebUrl's rules for an address of any scheme (letters, digits, "+",
// "-" and "." after a first letter).
std::optional<WebUrl> parseAddress(std::string_view url) {
  WebUrl u;
  const std::size_t sep = url.find("://");
  if (sep == std::string_view::npos || sep == 0 || !std::isalpha(static_cast<unsigned char>(url[0])))
    return std::nullopt;
  for (char c : url.substr(0, sep)) {
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.')) return std::nullopt;
    u.scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  const std::size_t start = sep + 3;
  for (unsigned char c : url)
    if (c <= ' ' || c == 0x7f || c == '\\') return std::nullopt;

  std::string_view rest = url.substr(start);
  const std::size_t authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
  std::string_view authority = rest.substr(0, authorityEnd);
  std::string_view tail = rest.substr(authorityEnd);
  // A raw "@" stands only between the user info and the host. One after the
  // host is a user info cut short by a "/", "?" or "#" of its own, and a
  // second one is a user info that holds a raw "@": readers differ on where
  // such a host starts.
  if (tail.find('@') != std::string_view::npos) return std::nullopt;
  if (const std::size_t at = authority.find('@'); at != std::string_view::npos) {
    if (at == 0 || authority.find('@', at + 1) != std::string_view::npos) return std::nullopt;
    u.userInfo = std::string(authority.substr(0, at));
    authority.remove_prefix(at + 1);
  }
  std::string_view host = authority, port;
  if (!host.empty() && host.front() == '[') {
    const std::size_t close = host.find(']');
    if (close == std::string_view::npos || !isIpv6(host.substr(1, close - 1))) return std::nullopt;
    std::string_view after = host.substr(close + 1);
    host = host.substr(0, close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return std::nullopt;
      port = after.substr(1);
      if (port.empty()) return std::nullopt;
    }
  } else {
    if (const std::size_t colon = host.find(':'); colon != std::string_view::npos) {
      port = host.substr(colon + 1);
      host = host.substr(0, colon);
      if (port.empty()) return std::nullopt;
    }
    if (!isHostName(host)) return std::nullopt;
  }
  if (!port.empty()) {
    if (port.size() > 5) return std::nullopt;
    int n = 0;
    for (char c : port) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    if (n > 65535) return std::nullopt;
  }
  u.host = std::string(host);
  u.port = std::string(port);

  const std::size_t hash = tail.find('#');
  if (hash != std::string_view::npos) {
    u.fragment = std::string(tail.substr(hash + 1));
    tail = tail.substr(0, hash);
  }
  const std::size_t question = tail.find('?');
  if (question != std::string_view::npos) {
    u.query = std::string(tail.substr(question + 1));
    tail = tail.substr(0, question);
  }
  u.path = std::string(tail);
  if (!escapesWhole(url) || hasDotSegment(u.path)) return std::nullopt;
  return u;
}

}  // namespace

std::optional<WebUrl> parseWebUrl(std::string_view url) {
  std::optional<WebUrl> u = parseAddress(url);
  if (u && u->scheme != "http" && u->scheme != "https") return std::nullopt;
  return u;
}

bool isWebUrl(std::string_view url) { return parseWebUrl(url).has_value(); }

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

std::string outwardForm(const WebUrl& u, bool withQuery) {
  std::string out = u.scheme + "://" + u.host;
  if (!u.port.empty()) out += ":" + u.port;
  out += escapeInvisible(u.path);
  if (withQuery && !u.query.empty()) out += "?" + escapeInvisible(u.query);
  if (withQuery && !u.fragment.empty()) out += "#" + escapeInvisible(u.fragment);
  return out;
}

std::string requestForm(const WebUrl& u) {
  std::string out = u.scheme + "://";
  if (!u.userInfo.empty()) out += asciiOnly(u.userInfo) + "@";
  out += u.host;
  if (!u.port.empty()) out += ":" + u.port;
  out += asciiOnly(u.path);
  if (!u.query.empty()) out += "?" + asciiOnly(u.query);
  return out;
}

std::optional<std::string> outwardUrl(std::string_view url, bool withQuery) {
  const std::optional<WebUrl> u = parseAddress(url);
  if (!u) return std::nullopt;
  return outwardForm(*u, withQuery);
}

std::string printableUrl(std::string_view url, bool withQuery) {
  return outwardUrl(url, withQuery).value_or("(not a valid address)");
}

std::string queryEncode(std::string_view s) {
  std::string out;
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += ch;
    } else if (c == ' ') {
      out += '+';
    } else {
      appendEscaped(out, c);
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
    if (auto k = percentDecode(key); k && *k == name)
      return eq == std::string_view::npos ? std::optional<std::string>("") : percentDecode(pair.substr(eq + 1));
    if (amp == std::string_view::npos) break;
    query = query.substr(amp + 1);
  }
  return std::nullopt;
}

}  // namespace qm
