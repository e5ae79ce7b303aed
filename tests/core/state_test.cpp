#include <gtest/gtest.h>

#include "calc/state.h"

namespace {

TEST(StateByName, UnknownNameAndWrongTypesAreErrors) {
  qm::CalcState s;
  EXPECT_FALSE(qm::getVar(s, "nosuchvariable").has_value());
  EXPECT_NE(qm::setVar(s, "nosuchvariable", 1), "");
  EXPECT_NE(qm::setVar(s, "level", 80.5), "");
  EXPECT_NE(qm::setVar(s, "level", "80"), "");
  EXPECT_NE(qm::setVar(s, "level", 1e12), "");
  EXPECT_NE(qm::setVar(s, "level", nlohmann::json(5000000000LL)), "");
  EXPECT_NE(qm::setVar(s, "character", 3), "");
  EXPECT_NE(qm::setVar(s, "weapontoatk", nlohmann::json::object()), "");
  EXPECT_EQ(s.level, 80);
}

TEST(StateByName, RoundTripsEachType) {
  qm::CalcState s;
  EXPECT_EQ(qm::setVar(s, "level", 90), "");
  EXPECT_EQ(s.level, 90);
  EXPECT_EQ(qm::setVar(s, "character", "callisra"), "");
  EXPECT_EQ(*qm::getVar(s, "character"), "callisra");
  EXPECT_EQ(*qm::getVar(s, "level"), 90);
}

TEST(StateByName, NamesAreUnique) {
  std::set<std::string_view> seen;
  for (const auto& v : qm::allVars()) EXPECT_TRUE(seen.insert(v.name).second) << v.name;
}

}  // namespace
