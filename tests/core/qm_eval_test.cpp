#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/core/qm_eval_runner.h"

using nlohmann::json;

namespace {

TEST(QmEval, ChosenWeaponStaysThroughTheRun) {
  EvalRun r = runQmEval(
      R"({"calls":[["weaponstatcontrol","hollisant"]],"get":["weapon","hollisantOn"]})");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(json::parse(r.out)["values"], json::parse(R"({"weapon":"hollisant","hollisantOn":true})"));
}

TEST(QmEval, ACharacterChangeEquipsItsDefaultWeapon) {
  EvalRun r = runQmEval(R"({"set":{"character":"pellarn"},"get":["weapon","character"]})");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(json::parse(r.out)["values"]["weapon"], "calvoran");
}

TEST(QmEval, GetStarListsEveryVariable) {
  EvalRun r = runQmEval(R"({"get":"*"})");
  ASSERT_EQ(r.status, 0) << r.err;
  const json v = json::parse(r.out)["values"];
  EXPECT_GT(v.size(), 900u);
  EXPECT_EQ(v["character"], "tervane");
  EXPECT_TRUE(v["finalATK"].is_number_float());
}

TEST(QmEval, BadRequestsExitWithStatusTwo) {
  const char* cases[] = {
      "not json",
      "[1,2]",
      R"({"get":["nosuchvariable"]})",
      R"({"set":{"level":"eighty"}})",
      R"({"set":{"nosuchvariable":1}})",
      R"({"calls":[["buildcalc","extra"]]})",
      R"({"calls":[["nosuchcall"]]})",
      R"({"run":"yes"})",
      R"({"unknownstep":true})",
  };
  for (const char* c : cases) {
    EvalRun r = runQmEval(c);
    EXPECT_EQ(r.status, 2) << c;
    EXPECT_NE(r.err, "") << c;
  }
}

}  // namespace
