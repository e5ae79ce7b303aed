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

// Steps run in their fixed order: set, calls, the closing run (unless turned
// off), get.
TEST(QmEval, StepsAndTheClosingRun) {
  struct Case {
    const char* request;
    const char* values;
  };
  const Case cases[] = {
      {R"({"calls":[["artifactstatcontrol","A","sylvaren"],["artifactstatcontrol","B","sylvaren"]],
           "get":["artifactAselect","sylvaren4On","skadrine2On"]})",
       R"({"artifactAselect":"sylvaren","sylvaren4On":true,"skadrine2On":false})"},
      // Without the closing run, outputs still describe the earlier inputs.
      {R"({"set":{"weaponlv":90},"run":false,"get":["weaponbaseATK"]})", R"({"weaponbaseATK":532})"},
      {R"({"set":{"weaponlv":90},"get":["weaponbaseATK"]})", R"({"weaponbaseATK":608})"},
      {R"({"set":{"weaponlv":90},"calls":[["buildcalc"]],"run":false,"get":["weaponbaseATK"]})",
       R"({"weaponbaseATK":608})"},
      {R"({"get":["lirabelpartynumtoratio"]})",
       R"({"lirabelpartynumtoratio":{"1":2.5,"2":5.0,"3":7.5,"4":11.5}})"},
  };
  for (const Case& c : cases) {
    EvalRun r = runQmEval(c.request);
    ASSERT_EQ(r.status, 0) << c.request << r.err;
    EXPECT_EQ(json::parse(r.out)["values"], json::parse(c.values)) << c.request;
  }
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
      R"({"get":"finalATK"})",
      R"({"get":[1]})",
      R"({"set":{"hollisantOn":1}})",
      R"({"set":{"weapontoatk":{}}})",
      R"({"set":[["level",90]]})",
      R"({"calls":[["weaponstatcontrol",5]]})",
      R"({"calls":[["artifactstatcontrol","A"]]})",
      R"({"calls":"buildcalc"})",
  };
  for (const char* c : cases) {
    EvalRun r = runQmEval(c);
    EXPECT_EQ(r.status, 2) << c;
    EXPECT_NE(r.err, "") << c;
  }
}

}  // namespace
