#include "calc/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace qm::fmt {

namespace {

constexpr double kExpFrom = 1e21;  // from here on, exponential form
constexpr double kExpBelow = 1e-6;

// Shortest round-trip digits of |v| (no leading zeros) and the decimal
// exponent of the first digit: v = 0.d1d2... x 10^(exp + 1).
struct Shortest {
  std::string digits;
  int exp = 0;
};

Shortest shortestDigits(double v) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
  Shortest out;
  const char* p = buf;
  for (; p < res.ptr && *p != 'e'; ++p)
    if (*p != '.') out.digits.push_back(*p);
  if (p < res.ptr) std::from_chars(p + (p[1] == '+' ? 2 : 1), res.ptr, out.exp);
  return out;
}

std::string exponential(double v) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string s(buf, res.ptr);
  // "1.5e-07" -> "1.5e-7"; keep the exponent's sign.
  const auto e = s.find('e');
  std::size_t d = e + 2;
  while (d + 1 < s.size() && s[d] == '0') s.erase(d, 1);
  return s;
}

bool isZeroDigits(const std::string& n) { return n.find_first_not_of('0') == std::string::npos; }

}  // namespace

std::string asIs(std::int64_t v) { return std::to_string(v); }

std::string asIs(double v) {
  if (!std::isfinite(v)) return std::string(kNoNumber);
  if (v == 0) return "0.0";
  const double a = std::fabs(v);
  if (a >= kExpFrom || a < kExpBelow) return exponential(v);
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  std::string s(buf, res.ptr);
  if (s.find('.') == std::string::npos) s += ".0";
  return s;
}

std::string fixed(double v, int decimals) {
  if (!std::isfinite(v)) return std::string(kNoNumber);
  if (decimals < 0) decimals = 0;
  if (std::fabs(v) >= kExpFrom) return exponential(v);

  // n = |v| x 10^decimals rounded half away from zero, as decimal digits.
  std::string n;
  if (v != 0) {
    const Shortest sd = shortestDigits(v);
    const long kept = static_cast<long>(sd.exp) + decimals + 1;  // digits left of the cut
    const long len = static_cast<long>(sd.digits.size());
    bool up = false;
    if (kept <= 0) {
      up = kept == 0 && sd.digits[0] >= '5';
    } else {
      n = sd.digits.substr(0, static_cast<std::size_t>(std::min(kept, len)));
      if (kept > len) n.append(static_cast<std::size_t>(kept - len), '0');
      up = kept < len && sd.digits[static_cast<std::size_t>(kept)] >= '5';
    }
    if (up) {
      long i = static_cast<long>(n.size()) - 1;
      for (; i >= 0 && n[static_cast<std::size_t>(i)] == '9'; --i) n[static_cast<std::size_t>(i)] = '0';
      if (i < 0)
        n.insert(n.begin(), '1');
      else
        ++n[static_cast<std::size_t>(i)];
    }
  }
  if (n.size() < static_cast<std::size_t>(decimals) + 1) n.insert(0, decimals + 1 - n.size(), '0');
  const bool negative = v < 0 && !isZeroDigits(n);
  std::string out = negative ? "-" : "";
  out.append(n, 0, n.size() - decimals);
  if (decimals > 0) {
    out.push_back('.');
    out.append(n, n.size() - decimals, std::string::npos);
  }
  return out;
}

double roundDecimals(double v, int decimals) {
  if (!std::isfinite(v)) return v;
  const std::string s = fixed(v, decimals);
  double out = 0.0;
  std::from_chars(s.data(), s.data() + s.size(), out);
  return out;
}

std::string oneDecimal(double v) { return std::isfinite(v) ? asIs(roundDecimals(v, 1)) : std::string(kNoNumber); }
std::string twoDecimals(double v) { return fixed(v, 2); }
std::string twoDecimalsTrimmed(double v) {
  return std::isfinite(v) ? asIs(roundDecimals(v, 2)) : std::string(kNoNumber);
}
std::string noDecimals(double v) { return fixed(v, 0); }

}  // namespace qm::fmt
