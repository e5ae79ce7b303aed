#pragma once
// Every number format shown in the app.
//
// Rounding rule: the exact value of the double is taken to the nearest text of
// the wanted digits, halves away from zero. So 12.25 gives "12.3", 2.5 gives
// "3", -2.5 gives "-3", and 1.005 (stored as 1.00499999999999989...) gives
// "1.00": it lies below the half. printf and std::format round exact halves
// to even and are not used.
//
// A zero result carries no sign ("0.0", never "-0.0"). Non-finite values (NaN,
// infinities) show as kNoNumber. Magnitudes of 1e21 and more show in
// exponential form ("1e+21", "1.5e+300") in every format.
#include <cstdint>
#include <string>
#include <string_view>

namespace qm::fmt {

inline constexpr std::string_view kNoNumber = "-";

// "As is": an int in plain digits; a double in its shortest text that reads
// back, with ".0" on whole values (57.0, 1.7999999999999998, 1e-7).
std::string asIs(std::int64_t v);
std::string asIs(double v);
// Overloads so that an int never picks the double form by accident.
inline std::string asIs(int v) { return asIs(static_cast<std::int64_t>(v)); }

// Exactly `decimals` digits after the point (decimals 0 has no point).
std::string fixed(double v, int decimals);

// One decimal: 12.34 -> "12.3", 12 -> "12.0".
std::string oneDecimal(double v);
// Two decimals, trailing zeros kept: 12.6 -> "12.60".
std::string twoDecimals(double v);
// Two decimals read back: 162.456 -> "162.46", 162.5 -> "162.5", 57 -> "57.0".
std::string twoDecimalsTrimmed(double v);
// Rounded to a whole number: 2.5 -> "3", 12.4 -> "12".
std::string noDecimals(double v);

// The double that the text of fixed(v, decimals) reads back as (for values
// that are rounded first and then written as is). Non-finite stays as it is.
double roundDecimals(double v, int decimals);
// A fraction in percent, rounded to `decimals` places on the fraction's exact
// value, as the double that text reads back as: what a row that adds the
// fraction adds, for a text that shows it in percent. 100 x fraction would
// round first and can land across a half: 0.0315 is stored a hair above it,
// 100 x 0.0315 a hair below 3.15.
double percentRounded(double fraction, int decimals);

}  // namespace qm::fmt
