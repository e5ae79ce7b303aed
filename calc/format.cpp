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
constexpr double kWholeExact = 9007199254740992.0;  // 2^53: every whole double below fits a long long

// The exact decimal expansion of |v| (finite, below kExpFrom): the digits left
// of the point and every digit right of it. A double is m x 2^e, so 52 - ilogb
// fraction digits (at most 1074) hold it without any rounding.
struct Exact {
  char buf[1100];
  const char* end = buf;
  const char* point = buf;  // where the integer digits end
};

void exactDigits(double a, Exact& out) {
  int frac = a == 0 ? 0 : 52 - std::ilogb(a);
  frac = std::clamp(frac, 0, 1074);
  out.end = std::to_chars(out.buf, out.buf + sizeof out.buf, a, std::chars_format::fixed, frac).ptr;
  out.point = std::find(static_cast<const char*>(out.buf), out.end, '.');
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
  // A whole number has no fraction digits to round: its digits, then the
  // zeros (as the general path below writes it, without the 50-odd digits of
  // its exact expansion). Most amounts the option texts show are whole.
  if (std::fabs(v) < kWholeExact && v == std::trunc(v)) {
    char buf[32];
    const auto digits = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v)).ptr;
    std::string out(buf, digits);
    if (decimals > 0) {
      out.push_back('.');
      out.append(static_cast<std::size_t>(decimals), '0');
    }
    return out;
  }

  // n = |v| x 10^decimals taken to the nearest whole number, halves away from
  // zero, as decimal digits. The cut is made on the exact value: the first
  // dropped digit alone decides (5 or more rounds up, a tie included).
  Exact ex;
  exactDigits(std::fabs(v), ex);
  std::string n(static_cast<const char*>(ex.buf), ex.point);
  const char* frac = ex.point == ex.end ? ex.end : ex.point + 1;
  const auto fracLen = static_cast<int>(ex.end - frac);
  n.append(frac, static_cast<std::size_t>(std::min(fracLen, decimals)));
  if (fracLen < decimals) n.append(static_cast<std::size_t>(decimals - fracLen), '0');
  if (fracLen > decimals && frac[decimals] >= '5') {
    long i = static_cast<long>(n.size()) - 1;
    for (; i >= 0 && n[static_cast<std::size_t>(i)] == '9'; --i) n[static_cast<std::size_t>(i)] = '0';
    if (i < 0)
      n.insert(n.begin(), '1');
    else
      ++n[static_cast<std::size_t>(i)];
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

double percentRounded(double fraction, int decimals) {
  // Past this the fraction has no decimals to round (and fixed() turns exponential).
  if (!std::isfinite(fraction) || std::fabs(fraction) >= 1e19) return 100 * fraction;
  // The fraction's digits with the point two places on, read back as one number.
  const std::string s = fixed(fraction, std::max(decimals, 0) + 2) + "e2";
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
