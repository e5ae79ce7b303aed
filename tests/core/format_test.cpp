#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "calc/format.h"

namespace {

namespace fmt = qm::fmt;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct Case {
  double v;
  const char* text;
};

void check(std::string (*f)(double), const char* name, std::initializer_list<Case> cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << name << "(" << std::to_string(c.v) << ")");
    EXPECT_EQ(f(c.v), c.text);
  }
}

TEST(FormatNumbers, AsIsIsTheShortestTextThatReadsBack) {
  check(fmt::asIs, "asIs",
        {{57.0, "57.0"},
         {1.7999999999999998, "1.7999999999999998"},
         {0.1 + 0.2, "0.30000000000000004"},
         {0.1, "0.1"},
         {128, "128.0"},
         {-12.5, "-12.5"},
         {160.96, "160.96"},
         {123456789.0, "123456789.0"},
         {0.0, "0.0"},
         {-0.0, "0.0"},
         {1e-6, "0.000001"},
         {1.5e-7, "1.5e-7"},
         {1e20, "100000000000000000000.0"},
         {1e21, "1e+21"},
         {-2.5e300, "-2.5e+300"},
         {kNaN, "-"},
         {kInf, "-"},
         {-kInf, "-"}});
  EXPECT_EQ(fmt::asIs(0), "0");
  EXPECT_EQ(fmt::asIs(114), "114");
  EXPECT_EQ(fmt::asIs(-5), "-5");
  EXPECT_EQ(fmt::asIs(std::int64_t{5000000000}), "5000000000");
}

// Exact halves go away from zero (printf would give 12.2, 2, -2); a value
// stored just below a half rounds down although its shortest text ends in 5.
TEST(FormatNumbers, OneDecimal) {
  check(fmt::oneDecimal, "oneDecimal",
        {{12.34, "12.3"},
         {12, "12.0"},
         {12.25, "12.3"},
         {37.25, "37.3"},
         {-12.25, "-12.3"},
         {0.05, "0.1"},
         {0.15, "0.1"},  // stored as 0.1499999999999999944...
         {0.35, "0.3"},  // 0.34999999999999997...
         {0.45, "0.5"},  // 0.45000000000000001...
         {-0.15, "-0.1"},
         {0.04, "0.0"},
         {-0.04, "0.0"},  // no "-0.0"
         {99.96, "100.0"},
         {99.94999999999999, "99.9"},
         {1.7999999999999998, "1.8"},
         {2250, "2250.0"},
         {1e-9, "0.0"},
         {12345678.95, "12345678.9"},  // 12345678.949999999...
         {12345678.25, "12345678.3"},  // an exact half
         {1e21, "1e+21"},
         {kNaN, "-"},
         {kInf, "-"}});
}

TEST(FormatNumbers, TwoDecimalsKeepTrailingZeros) {
  check(fmt::twoDecimals, "twoDecimals",
        {{12.6, "12.60"},
         {0, "0.00"},
         {1.005, "1.00"},  // stored as 1.00499999999999989...
         {2.675, "2.67"},  // 2.67499999999999982...
         {-1.005, "-1.00"},
         {1.125, "1.13"},  // an exact half
         {-1.125, "-1.13"},
         {162.456, "162.46"},
         {0.004, "0.00"},
         {0.005, "0.01"},
         {-0.004, "0.00"},
         {9.995, "9.99"},     // 9.99499999999999921...
         {99.995, "100.00"},  // 99.99500000000000454...
         {kNaN, "-"}});
}

TEST(FormatNumbers, TwoDecimalsTrimmedReadsBack) {
  check(fmt::twoDecimalsTrimmed, "twoDecimalsTrimmed",
        {{162.456, "162.46"},
         {162.5, "162.5"},
         {57, "57.0"},
         {725.13, "725.13"},
         {725.1, "725.1"},
         {725, "725.0"},
         {725.004, "725.0"},
         {12.599999, "12.6"},
         {-0.125, "-0.13"},
         {kInf, "-"}});
}

TEST(FormatNumbers, NoDecimals) {
  check(fmt::noDecimals, "noDecimals",
        {{2.5, "3"},
         {-2.5, "-3"},
         {3.5, "4"},
         {12.4, "12"},
         {12.5, "13"},
         {0.5, "1"},
         {0.49, "0"},
         {-0.4, "0"},
         {999.5, "1000"},
         {0, "0"},
         {kNaN, "-"}});
}

TEST(FormatNumbers, FixedAndRoundDecimals) {
  EXPECT_EQ(fmt::fixed(3.14159, 4), "3.1416");
  EXPECT_EQ(fmt::fixed(0.000049, 4), "0.0000");
  EXPECT_EQ(fmt::fixed(0.00005, 4), "0.0001");
  // The exact value decides even far past the shortest digits: 0.1 is stored
  // as 0.1000000000000000055511151231257827...
  EXPECT_EQ(fmt::fixed(0.1, 20), "0.10000000000000000555");
  EXPECT_EQ(fmt::fixed(5e-324, 2), "0.00");
  EXPECT_EQ(fmt::fixed(123456789012345678.0, 1), "123456789012345680.0");
  EXPECT_EQ(fmt::fixed(2.5, -1), "3");
  // Whole numbers, which skip the exact expansion: zeros after the point, a
  // sign only on a value below zero, either side of 2^53.
  EXPECT_EQ(fmt::fixed(30.0, 0), "30");
  EXPECT_EQ(fmt::fixed(-7.0, 2), "-7.00");
  EXPECT_EQ(fmt::fixed(-0.0, 1), "0.0");
  EXPECT_EQ(fmt::fixed(0.0, 3), "0.000");
  EXPECT_EQ(fmt::fixed(9007199254740991.0, 1), "9007199254740991.0");
  EXPECT_EQ(fmt::fixed(-9007199254740992.0, 1), "-9007199254740992.0");
  EXPECT_EQ(fmt::fixed(1e20, 0), "100000000000000000000");
  EXPECT_EQ(fmt::roundDecimals(162.456, 2), 162.46);
  EXPECT_EQ(fmt::roundDecimals(12.25, 1), 12.3);
  EXPECT_EQ(fmt::roundDecimals(-2.5, 0), -3.0);
  EXPECT_TRUE(std::isnan(fmt::roundDecimals(kNaN, 1)));
  // A value already rounded reads back unchanged at any size that still has
  // the digits.
  for (double v : {0.1, 1.5, 46.6, 1234.5, 98765.4}) EXPECT_EQ(fmt::roundDecimals(v, 1), v) << v;
}

// A fraction in percent rounds on the fraction's own value, where 100 x f
// would round a value already moved across the half.
TEST(FormatNumbers, PercentRoundsTheFractionItself) {
  struct PercentCase {
    double fraction;
    int decimals;
    double percent;
  } cases[] = {
      {0.0315, 1, 3.2},   // stored a hair above 0.0315; 100 x it a hair below 3.15
      {0.3105, 1, 31.0},  // stored a hair below; 100 x it a hair above 31.05
      {0.0045, 1, 0.4},   // stored a hair below
      {-0.0315, 1, -3.2}, {0.0, 1, 0.0}, {4.0, 1, 400.0}, {0.123456, 2, 12.35}, {0.125, 0, 13.0}, {0.0045, -1, 0.0},
  };
  for (const PercentCase& c : cases) EXPECT_EQ(fmt::percentRounded(c.fraction, c.decimals), c.percent) << c.fraction;
  EXPECT_EQ(fmt::oneDecimal(100 * 0.0315), "3.1");  // why the product is not shown
  EXPECT_TRUE(std::isnan(fmt::percentRounded(kNaN, 1)));
  EXPECT_EQ(fmt::percentRounded(-kInf, 1), -kInf);
  EXPECT_EQ(fmt::percentRounded(1e20, 1), 1e22);  // no decimals left to round
}

}  // namespace
