#include "appcore/inivalue.h"

#include <cctype>
#include <cstddef>

namespace qm {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool space(char c) { return blank(c) || c == '\v' || c == '\f'; }

std::string_view trimmed(std::string_view s, bool (*trim)(char)) {
  while (!s.empty() && trim(s.front())) s.remove_prefix(1);
  while (!s.empty() && trim(s.back())) s.remove_suffix(1);
  return s;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A key as written, its "%XX" and "%UXXXX" escapes undone; none for a
// character beyond ASCII, which no key of the app holds.
std::optional<std::string> unescapedKey(std::string_view key) {
  std::string out;
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (key[i] != '%') {
      out += key[i];
      continue;
    }
    const bool wide = i + 1 < key.size() && key[i + 1] == 'U';
    const std::size_t digits = wide ? 4 : 2, from = i + 1 + (wide ? 1 : 0);
    int code = 0;
    bool ok = from + digits <= key.size();
    for (std::size_t d = 0; ok && d < digits; ++d) {
      const int v = hexDigit(key[from + d]);
      ok = v >= 0;
      code = code * 16 + v;
    }
    if (!ok) {
      out += key[i];
      continue;
    }
    if (code >= 0x80) return std::nullopt;
    out += static_cast<char>(code);
    i = from + digits - 1;
  }
  return out;
}

// The next line of the file from `pos`, as the store cuts it; `equals` is the
// place of its first "=" outside quotes, or npos. False at the end.
bool nextLine(std::string_view data, std::size_t& pos, std::string_view& line, std::size_t& equals) {
  constexpr std::size_t npos = std::string_view::npos;
  bool inQuotes = false;
  equals = npos;
  std::size_t start = pos;
  while (start < data.size() && blank(data[start])) ++start;
  std::size_t i = start;
  while (i < data.size()) {
    const char ch = data[i++];
    if (ch == '=') {
      if (!inQuotes && equals == npos) equals = i - 1;
    } else if (ch == '\n' || ch == '\r') {
      if (i == start + 1) {
        ++start;
      } else if (!inQuotes) {
        --i;
        break;
      }
    } else if (ch == '\\') {
      // The next character is the escape's, a line end included (\r\n and \n\r as one).
      if (i < data.size()) {
        const char next = data[i++];
        if (i < data.size() && ((next == '\n' && data[i] == '\r') || (next == '\r' && data[i] == '\n'))) ++i;
      }
    } else if (ch == '"') {
      inQuotes = !inQuotes;
    } else if (ch == ';') {
      if (i == start + 1) {
        // A comment line: skipped, and the line goes on after it.
        while (i < data.size() && data[i] != '\n' && data[i] != '\r') ++i;
        while (i < data.size() && blank(data[i])) ++i;
        start = i;
      } else if (!inQuotes) {
        --i;
        break;
      }
    }
  }
  pos = i;
  line = data.substr(start, i - start);
  if (equals != npos) equals -= start;
  return !line.empty();
}

}  // namespace

std::optional<std::string> iniValueBytes(std::string_view file, std::string_view key) {
  if (file.starts_with("\xEF\xBB\xBF")) file.remove_prefix(3);
  std::optional<std::string> found;
  bool outsideGroups = true;
  std::size_t pos = 0, equals = 0;
  std::string_view line;
  while (nextLine(file, pos, line, equals)) {
    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      const std::string_view name =
          trimmed(close == std::string_view::npos ? line.substr(1) : line.substr(1, close - 1), space);
      outsideGroups = equalsIgnoringCase(name, "general");
      continue;
    }
    if (!outsideGroups || equals == std::string_view::npos) continue;
    if (unescapedKey(trimmed(line.substr(0, equals), space)) != key) continue;
    found = std::string(trimmed(line.substr(equals + 1), [](char c) { return c == ' ' || c == '\t'; }));
  }
  return found;
}

}  // namespace qm
