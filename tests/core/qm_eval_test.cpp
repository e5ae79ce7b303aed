/*
 * Drives the qm-eval tool from outside: JSON requests go in through runQmEval, and the tests check
 * the exit status, the error text and the JSON that comes back. A request may hold several steps
 * (set, calls, run, get, analysis, options, lines), and the answer carries the results of get
 * under "values" and those of the last three under their own names. A request gets a new process,
 * so nothing set by one reaches the next, even where a test reuses the same variable for the
 * result. Expected numbers are written out where the state fixes them, and otherwise derived from
 * other parts of the same answer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "calc/format.h"
#include "tests/core/qm_eval_runner.h"

using nlohmann::json;

namespace {

// The get step comes after the closing run, so these values show that the recalculation keeps the
// weapon the call chose and leaves its switch on.
TEST(QmEval, ChosenWeaponStaysThroughTheRun) {
  EvalRun r = runQmEval(R"({"calls":[["weaponstatcontrol","hollisant"]],"get":["weapon","hollisantOn"]})");
  // The status is asserted before parsing because json::parse throws on output that is not JSON;
  // stopping here puts the tool's own error text in the test report instead.
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(json::parse(r.out)["values"], json::parse(R"({"weapon":"hollisant","hollisantOn":true})"));
}

// The request names no weapon: setting the character alone has to bring "calvoran" with it by the
// time get runs.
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
  // The weaponlv cases trace when a result catches up with its input. Setting level 90 with the
  // run turned off still reads 532; with the closing run it reads 608. The last of them turns the
  // closing run off too, but its own buildcalc call comes after set, so it reads 608 as well. In
  // the first case A and B name the same set, which turns on that set's four-piece switch.
  const Case cases[] = {
      {R"({"calls":[["artifactstatcontrol","A","sylvaren"],["artifactstatcontrol","B","sylvaren"]],
           "get":["artifactAselect","sylvaren4On","skadrine2On"]})",
       R"({"artifactAselect":"sylvaren","sylvaren4On":true,"skadrine2On":false})"},
      // Without the closing run, outputs still describe the earlier inputs.
      {R"({"set":{"weaponlv":90},"run":false,"get":["weaponbaseATK"]})", R"({"weaponbaseATK":532})"},
      {R"({"set":{"weaponlv":90},"get":["weaponbaseATK"]})", R"({"weaponbaseATK":608})"},
      {R"({"set":{"weaponlv":90},"calls":[["buildcalc"]],"run":false,"get":["weaponbaseATK"]})",
       R"({"weaponbaseATK":608})"},
      {R"({"get":["lirabelpartynumtoratio"]})", R"({"lirabelpartynumtoratio":{"1":2.5,"2":5.0,"3":7.5,"4":11.5}})"},
  };
  for (const Case& c : cases) {
    EvalRun r = runQmEval(c.request);
    ASSERT_EQ(r.status, 0) << c.request << r.err;
    // Both sides are parsed, so key order and spacing do not matter, but a missing or an extra
    // variable does.
    EXPECT_EQ(json::parse(r.out)["values"], json::parse(c.values)) << c.request;
  }
}

TEST(QmEval, GetStarListsEveryVariable) {
  EvalRun r = runQmEval(R"({"get":"*"})");
  ASSERT_EQ(r.status, 0) << r.err;
  // No step before get changes anything here, so the values are the starting state, and "tervane"
  // is the character the tool begins with.
  const json v = json::parse(r.out)["values"];
  EXPECT_GT(v.size(), 900u);
  EXPECT_EQ(v["character"], "tervane");
  // The parser makes a number a float only if its text has a fraction or an exponent, so the tool
  // has to write this one as 1200.0 and not as 1200.
  EXPECT_TRUE(v["finalATK"].is_number_float());
}

// The cases cover text that is no JSON object, unknown step, variable and call names, values of
// the wrong type, and calls with too many or too few arguments. A tool killed by a signal would
// show as -1 or as the shell's 128 plus the signal number, so a crash does not pass for the
// expected 2.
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
      R"({"analysis":1})",
  };
  for (const char* c : cases) {
    EvalRun r = runQmEval(c);
    EXPECT_EQ(r.status, 2) << c;
    EXPECT_NE(r.err, "") << c;
  }
}

// The panel analysis as the dialog shows it for the state as the earlier
// steps left it, in English; the notice where the dialog shows it.
TEST(QmEval, Analysis) {
  EvalRun r = runQmEval(R"({"set":{"character":"brunov"},"analysis":true})");
  ASSERT_EQ(r.status, 0) << r.err;
  nlohmann::json a = nlohmann::json::parse(r.out)["analysis"];
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0]["title"], "Analysis Target:Karvelion Melee Damage");
  EXPECT_EQ(a[1]["title"], "Analysis Target:Ulvemar Normal Attack Damage");
  ASSERT_EQ(a[0]["rows"].size(), 6u);
  ASSERT_EQ(a[1]["rows"].size(), 5u);
  // This refers into a, so it may be read only until a is assigned again further down.
  const nlohmann::json& atk = a[0]["rows"][0];
  EXPECT_EQ(atk["label"], "ATK");
  ASSERT_EQ(atk["cells"].size(), 2u);
  EXPECT_EQ(atk["cells"][0]["label"], "ATK+10%");
  EXPECT_EQ(atk["cells"][1]["label"], "ATK+5.8%");
  // The gain comes from the answer itself: the test fixes how the text is made from it, not its
  // size. A gain of 4.26 has to read "DMG+4.3%".
  const double g = atk["cells"][0]["gain"].get<double>();
  EXPECT_EQ(atk["cells"][0]["text"], "DMG+" + qm::fmt::oneDecimal(g) + "%");
  EXPECT_EQ(a[0]["rows"][4]["label"], "RES debuff");
  EXPECT_EQ(a[0]["rows"][4]["cells"].size(), 1u);
  EXPECT_EQ(a[0]["rows"][5]["cells"][1]["label"], "EM+23");

  // A character without an analysis still gives an array, with one entry that holds a notice in
  // place of a title and rows.
  r = runQmEval(R"({"set":{"character":"diy"},"analysis":true})");
  EXPECT_EQ(nlohmann::json::parse(r.out)["analysis"],
            nlohmann::json::parse(R"([{"notice":"There is no panel analysis for current charater"}])"));

  // An immune enemy: no number in any cell. Without the closing run the
  // RES values stay as set.
  r = runQmEval(R"({"set":{"character":"tervane","enemyCryores":900,"Cryoresmult":0.0},"run":false,"analysis":true})");
  ASSERT_EQ(r.status, 0) << r.err;
  a = nlohmann::json::parse(r.out)["analysis"];
  ASSERT_EQ(a.size(), 1u);
  for (const auto& row : a[0]["rows"])
    for (const auto& cell : row["cells"]) {
      // The gain is a JSON null here, so get<double>() on it would throw; a reader of the analysis
      // has to test for null first.
      EXPECT_TRUE(cell["gain"].is_null());
      EXPECT_EQ(cell["text"], "DMG -");
    }
  // A name that belongs to no character is no error for set, which takes it as text. The analysis
  // is then an empty array, unlike the notice given for "diy".
  r = runQmEval(R"({"set":{"character":"nobody"},"run":false,"analysis":true})");
  EXPECT_EQ(nlohmann::json::parse(r.out)["analysis"], nlohmann::json::array());
}

// Errors name where the input went wrong, never the value: a value may be
// too deep to print.
TEST(QmEval, DeepInputsExitWithStatusTwoAndNameThePosition) {
  // 200,000 bytes in all, far beyond the depth limit but correctly closed, so the depth is the
  // sole reason to refuse it.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  struct Case {
    std::string request;
    std::string error;
  };
  // The byte positions follow from the text, counting from 1. In the first request 38 bytes and
  // three open levels come before the nest, so its 61st bracket is byte 99 and opens level 64. In
  // the second it is 21 bytes and four levels, so the 60th bracket is byte 81 and again opens
  // level 64. A change to the text in front of the nest moves these numbers. Entries are counted
  // from 0: calls[1] is the second call, and bonus[1] the object after the valid 1.
  const Case cases[] = {
      {R"({"calls":[["buildcalc"],["nosuchcall",)" + deep + "]]}", "levels at byte 99"},
      {R"({"damage":[{"terms":[)" + deep + R"(],"element":"pyro","type":"normal"}]})", "levels at byte 81"},
      // Within the depth limit, the message points at the entry.
      {R"({"calls":[["buildcalc"],["nosuchcall",[[[1]]]]]})", "at calls[1]"},
      {R"({"damage":[{"terms":[[[[1]]]],"element":"pyro","type":"normal"}]})", "at damage[0].terms[0]"},
      {R"({"damage":[{"bonus":[1,{"a":[2]}],"element":"pyro","type":"normal"}]})", "at damage[0].bonus[1]"},
  };
  for (const Case& c : cases) {
    EvalRun r = runQmEval(c.request);
    EXPECT_EQ(r.status, 2) << c.error;
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err.substr(0, 200);
    // A message that quoted the deep value would be far longer than this, so the bound shows that
    // the input is not echoed.
    EXPECT_LT(r.err.size(), 200u);
  }
}

// The Options card's controls in page order, as the English page shows them,
// after the steps before (a chip set, the engine run).
TEST(QmEval, OptionsListTheCardsControls) {
  EvalRun r = runQmEval(R"({"set":{"character":"sennali","sennalic6On":true},"get":["finalHP"],"options":true})");
  ASSERT_EQ(r.status, 0) << r.err;
  const json out = json::parse(r.out);
  ASSERT_TRUE(out["options"].is_array());
  // Other tiles are left out, so the indexes below count within the Character tile: 0 is the
  // Talents header, 1 and 2 its chips, 3 the Constellation header, and 4 to 7 its chips.
  json options = json::array();
  for (const json& o : out["options"])
    if (o["tile"] == "Character") options.push_back(o);
  ASSERT_EQ(options.size(), 8u);  // no reaction chip, two headers, two talent chips, four constellation chips
  EXPECT_EQ(options[0], json::parse(R"({"tile":"Character","kind":"text","label":"Talents"})"));
  EXPECT_EQ(
      options[1],
      json::parse(
          R"({"tile":"Character","kind":"chip","label":"Maurivelle:EM +100.Create Bellanth Cores","selected":true})"));
  EXPECT_EQ(options[3]["label"], "Constellation");
  // The label's numbers follow the HP that the same run calculated. At 40,000 HP they are 24.0 and
  // 48.0; both reach their caps of 30 and 60 at 50,000 HP.
  const double hp = out["values"]["finalHP"].get<double>();
  EXPECT_EQ(options[7]["label"], "Constellation6: Crit Rate +" + qm::fmt::oneDecimal(std::min(hp * 0.0006, 30.0)) +
                                     "% & Crit Damage +" + qm::fmt::oneDecimal(std::min(hp * 0.0012, 60.0)) + "%");
  EXPECT_EQ(options[7]["selected"], true);

  r = runQmEval(R"({"set":{"character":"siraven"},"options":true})");
  ASSERT_EQ(r.status, 0) << r.err;
  const json siraven = json::parse(r.out)["options"];
  // Both start false, so a control that is not listed at all fails the check after the loop just
  // as a wrong value does.
  bool dropdown = false, slider = false;
  for (const json& o : siraven) {
    // The kind is compared before the value is read, because header entries have no "value" and []
    // on a const json must not be given a missing key.
    if (o["kind"] == "dropdown" && o["label"] == "Party Elemental Types") dropdown = o["value"] == 1;
    // The label is not the raw value: the slider stands at 0 while its label reads 1.0%. If there
    // were several sliders, the last one would decide.
    if (o["kind"] == "slider") slider = o["label"] == "DMG Bonus: 1.0%" && o["value"] == 0;
  }
  EXPECT_TRUE(dropdown && slider) << siraven.dump();
  EXPECT_EQ(runQmEval(R"({"options":1})").status, 2);
}

// The Weapon and Artifact tiles follow the Character tile, each with its
// sub-header, for the weapon and sets the calls chose.
TEST(QmEval, OptionsListTheWeaponAndArtifactTiles) {
  // The two literals join into one request. Giving A and B the same set makes both the "2 set" and
  // the "4 set" chip appear.
  EvalRun r =
      runQmEval(R"({"calls":[["buildcalc"],["weaponstatcontrol","kirovane"],["artifactstatcontrol","A","aurivane"],)"
                R"(["artifactstatcontrol","B","aurivane"]],"options":true})");
  ASSERT_EQ(r.status, 0) << r.err;
  const json out = json::parse(r.out);
  json tiles = json::array();
  for (const json& o : out["options"])
    if (o["tile"] == "Weapon" || o["tile"] == "Artifact") tiles.push_back(o);
  // Array equality also covers order and length, so an added, missing or moved control fails here.
  // The unlabelled numbers are stack chips of which one is selected; the weapon's selected 2
  // agrees with "stack2" in the label above it.
  EXPECT_EQ(tiles, json::parse(R"([
    {"tile":"Weapon","kind":"text","label":"Weapon bonus"},
    {"tile":"Weapon","kind":"chip","label":"Sharrowind1: Element DMG + 12%","selected":true},
    {"tile":"Weapon","kind":"chip","label":"Sharrowind2: Normal Atk DMG +40% Dortavel stack2","selected":true},
    {"tile":"Weapon","kind":"chip","label":"1","selected":false},
    {"tile":"Weapon","kind":"chip","label":"2","selected":true},
    {"tile":"Artifact","kind":"text","label":"Artifact Bonus"},
    {"tile":"Artifact","kind":"chip","label":"2 set: EM +80 ","selected":true},
    {"tile":"Artifact","kind":"chip","label":"4 set: ATK + 14% EM 100","selected":true},
    {"tile":"Artifact","kind":"chip","label":"1","selected":false},
    {"tile":"Artifact","kind":"chip","label":"2","selected":true},
    {"tile":"Artifact","kind":"chip","label":"3","selected":false},
    {"tile":"Artifact","kind":"chip","label":"4","selected":false}])"));
}

// The buff, manual and custom-character tiles follow the Character tile, each
// control with its tile's title key; the custom character's only for it.
TEST(QmEval, OptionsListTheBuffTilesAfterTheCharacterTile) {
  EvalRun r = runQmEval(R"({"set":{"character":"diy","halvericref":5,"manualCRpercentOn":true,)"
                        R"("manualCRpercent":150,"manualnormalatk":12.34},"options":true})");
  ASSERT_EQ(r.status, 0) << r.err;
  const json options = json::parse(r.out)["options"];
  // Collapses neighbouring controls of one tile into a single name, so Character, Character, Usual
  // Buffs becomes Character, Usual Buffs. A tile whose controls were split up would appear twice.
  std::vector<std::string> tiles;
  for (const json& o : options)
    if (tiles.empty() || tiles.back() != o["tile"]) tiles.push_back(o["tile"]);
  // Has to hold before the next check, which steps back three places from the end.
  ASSERT_GE(tiles.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(tiles.end() - 3, tiles.end()),
            (std::vector<std::string>{"Usual Buffs", "Manual Adjusts", "diy"}));
  // Returns a copy of the first control with the label, or null if there is none, which then fails
  // the comparison. Where a chip and a field share a label, this finds the one listed first.
  auto find = [&](const std::string& label) {
    for (const json& o : options)
      if (o["label"] == label) return o;
    return json();
  };
  EXPECT_EQ(find("Elemental Resonance"),
            json::parse(R"({"tile":"Usual Buffs","kind":"text","label":"Elemental Resonance"})"));
  EXPECT_EQ(
      find("Halveric: EM +200ATK +40%"),
      json::parse(R"({"tile":"Usual Buffs","kind":"chip","label":"Halveric: EM +200ATK +40%","selected":false})"));
  EXPECT_EQ(find("Bonus Crit Rate%:"),
            json::parse(R"({"tile":"Manual Adjusts","kind":"field","label":"Bonus Crit Rate%:","value":150})"));
  EXPECT_EQ(find("Crit Rate%")["selected"], true);
  EXPECT_EQ(find("Normal Attack DMG%"),
            json::parse(R"({"tile":"diy","kind":"chip","label":"Normal Attack DMG%","selected":true})"));
  // The ratio field comes after its chip and keeps its decimals.
  const json ratio = options[options.size() - 9];
  // The chip has the same label and comes first, so find() cannot reach this field and it is taken
  // by position, ninth from the end. Controls added after it in the list would shift that
  // position.
  EXPECT_EQ(ratio, json::parse(R"({"tile":"diy","kind":"field","label":"Normal Attack DMG%","value":12.34})"));

  r = runQmEval(R"({"set":{"character":"lommen"},"options":true})");
  ASSERT_EQ(r.status, 0) << r.err;
  const json lommen = json::parse(r.out);
  for (const json& o : lommen["options"]) {
    EXPECT_NE(o["tile"], "diy");
    EXPECT_NE(o["label"], "Lommen HP:");
  }
}

}  // namespace

namespace {

// "lines": every shown line of the damage panels, for the state as the
// earlier steps left it.
TEST(QmEval, LinesListThePanelsLinesAsTheEnglishPageShowsThem) {
  EvalRun r = runQmEval(R"({"set":{"normalatklv":10},"lines":true})");
  ASSERT_EQ(r.status, 0) << r.err;
  const json lines = json::parse(r.out)["lines"];
  ASSERT_TRUE(lines.is_array());
  // Points into lines, which therefore has to stay alive and unchanged while first is used. It
  // stays null without a match, hence the assertion before the first dereference.
  const json* first = nullptr;
  for (const json& l : lines)
    if (l["title"] == "1-Hit Damage:(62.73%)") first = &l;
  ASSERT_NE(first, nullptr) << r.out;
  EXPECT_EQ((*first)["panel"], "Normal ATK DMG Panel");
  EXPECT_EQ((*first)["kind"], "damage");
  EXPECT_EQ((*first)["ratio"], ":(62.73%)");
  EXPECT_EQ((*first)["element"], "physical");
  EXPECT_EQ((*first)["red"], false);
  // The amounts depend on the whole starting state, so just their order is fixed.
  EXPECT_GT((*first)["exp"].get<double>(), (*first)["nc"].get<double>());

  // Without the closing run the hand-set state shows as it is: the custom
  // character's combo-free tiles, amplified lines red, titles in English.
  r = runQmEval(R"({"set":{"character":"diy","manualnormalatk":57},"run":false,"lines":true})");
  ASSERT_EQ(r.status, 0) << r.err;
  const json diy = json::parse(r.out)["lines"];
  ASSERT_GE(diy.size(), 36u);
  // The title is the label followed by the ratio, and "ratio" repeats that ending: the 57 set by
  // hand shows as ":(57.0%)".
  EXPECT_EQ(diy[0]["title"], "PhysicalNormal Attack DMG:(57.0%)");
  EXPECT_EQ(diy[0]["ratio"], ":(57.0%)");
  EXPECT_EQ(diy[2]["title"], "CryoMelt:(150.0%)");
  EXPECT_EQ(diy[2]["red"], true);
  EXPECT_EQ(diy[2]["element"], "cryo");

  r = runQmEval(R"({"set":{"character":"talvessa"},"lines":true})");
  ASSERT_EQ(r.status, 0) << r.err;
  const json combo = json::parse(r.out)["lines"][0];
  EXPECT_EQ(combo["kind"], "combo");
  // A combo has no percentage here; its ratio holds just the marks that surround "per loop" in the
  // title.
  EXPECT_EQ(combo["ratio"], "/:");
  EXPECT_EQ(combo["title"], "Normal Attack DMG/per loop:");

  r = runQmEval(R"({"calls":[["weaponstatcontrol","aerlith"]],"lines":true})");
  ASSERT_EQ(r.status, 0) << r.err;
  const json all = json::parse(r.out)["lines"];
  // Overwritten at each match, so the last one remains; without a match it stays null and the
  // checks below fail.
  json weapon;
  for (const json& l : all)
    if (l["panel"] == "Normal ATK DMG Panel") weapon = l;  // the card's last line
  EXPECT_EQ(weapon["kind"], "fixed");
  EXPECT_EQ(weapon["title"], "Talvarunne Physical AoE:(125%)");
  EXPECT_FALSE(weapon.contains("element"));

  EXPECT_EQ(runQmEval(R"({"lines":1})").status, 2);
}

// "red" holds for red and dark red titles (a combo); a value row's "value"
// is the width its bar is drawn with, a scaled row's from its value.
TEST(QmEval, LinesReportDarkRedTitlesAndTheDrawnWidthOfValueRows) {
  EvalRun r = runQmEval(R"({"set":{"character":"callisra"},"lines":true})");
  ASSERT_EQ(r.status, 0) << r.err;
  // The red check runs only on matching lines, so this flag makes the test fail when no such line
  // is listed.
  bool combo = false;
  const json callisra = json::parse(r.out);
  for (const json& l : callisra["lines"]) {
    if (l["title"] != "Vaporize:147Type") continue;
    combo = true;
    EXPECT_EQ(l["red"], true);
  }
  EXPECT_TRUE(combo) << r.out;

  r = runQmEval(R"({"set":{"character":"dovrasi"},"lines":true,"get":["dovrasiGellinthHeal","dovrasiqHeal"]})");
  ASSERT_EQ(r.status, 0) << r.err;
  const json out = json::parse(r.out);
  struct Row {
    const char* title;
    const char* value;
  };
  for (const Row& row :
       {Row{"Gellinth Regeneration:(", "dovrasiGellinthHeal"}, Row{"HP Regeneration Per Hit:(", "dovrasiqHeal"}}) {
    // The same answer supplies both the heal and the rows, so no amount is written here: a heal of
    // 5,000 has to give a row value of 100. A heal of 0 would match an empty bar and show nothing,
    // so it is ruled out first.
    const double heal = out["values"][row.value].get<double>();
    ASSERT_GT(heal, 0.0) << row.value;
    int found = 0;
    for (const json& l : out["lines"]) {
      // rfind from position 0 is a starts-with test; the titles go on with numbers that are not
      // fixed here.
      if (l["title"].get<std::string>().rfind(row.title, 0) != 0) continue;
      ++found;
      EXPECT_EQ(l["kind"], "value");
      EXPECT_DOUBLE_EQ(l["value"].get<double>(), heal / 50) << row.title;  // the starting scale, 10
    }
    EXPECT_EQ(found, 1) << row.title << "\n" << r.out;
  }
}

TEST(QmEval, LinesListTheSkillBurstAndReactionCards) {
  EvalRun r = runQmEval(R"({"set":{"character":"gummel"},"lines":true})");
  ASSERT_EQ(r.status, 0) << r.err;
  const json gummel = json::parse(r.out)["lines"];
  std::vector<json> skill, reactions;
  for (const json& l : gummel) {
    // This character has to list no line at all in the burst panel; "tervane" below is the
    // opposite case and has to list one.
    EXPECT_NE(l["panel"], "Elemental Burst Panel") << l.dump();
    if (l["panel"] == "Elemental Skill Panel") skill.push_back(l);
    if (l["panel"] == "Elemental Reactions Panel") reactions.push_back(l);
  }
  ASSERT_EQ(skill.size(), 2u) << r.out;
  EXPECT_EQ(skill[0]["title"].get<std::string>().rfind("Bovarrek: Ruddhorn Burst DMG:(", 0), 0u);
  EXPECT_EQ(skill[1]["kind"], "value");

  // Reaction rows: the header as title, the value's label without its colon.
  ASSERT_FALSE(reactions.empty());
  // Keeps the Swirl rows in the order listed, so the comparison after the loop checks their number
  // and order as well as their labels.
  std::vector<std::string> labels;
  for (const json& l : reactions) {
    EXPECT_EQ(l["kind"], "reaction");
    EXPECT_TRUE(l["value"].is_number());
    EXPECT_FALSE(l.contains("nc"));
    if (l["title"].get<std::string>().rfind("Swirl:(", 0) == 0) labels.push_back(l["label"]);
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"DMG on Cryo", "DMG on Pyro", "DMG on Hydro", "DMG on Electro"}));
  EXPECT_EQ(reactions.front()["title"], "Superconduct:(100.0%)");
  EXPECT_EQ(reactions.front()["label"], "DMG");

  // With the dendro-core buff the critical forms list as fixed triples.
  r = runQmEval(R"({"set":{"character":"tervane","faylinneconstellation2On2":true},"lines":true})");
  ASSERT_EQ(r.status, 0) << r.err;
  bool burst = false, bloomTriple = false;
  const json tervane = json::parse(r.out)["lines"];
  for (const json& l : tervane) {
    burst = burst || l["panel"] == "Elemental Burst Panel";
    if (l["title"] == "Bloom:(400.0%)") {
      EXPECT_EQ(l["kind"], "fixed");
      // The ratio is fixed and not the amounts: an nc of 1,000 goes with an exp of 1,200.
      EXPECT_DOUBLE_EQ(l["exp"].get<double>(), l["nc"].get<double>() * 1.2);
      bloomTriple = true;
    }
  }
  EXPECT_TRUE(burst);
  EXPECT_TRUE(bloomTriple) << r.out;
}

}  // namespace
