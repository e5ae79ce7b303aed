/*
 * Checks build codes, the one-line JSON text that exportdata writes from a CalcState and setbuild
 * reads back into one. Reading is all or nothing: a refused code must leave the state untouched,
 * so tests snapshot it before the call and compare afterwards. An accepted code sets the inputs it
 * carries, runs the weapon and set loaders, and hands back a theme, field texts and a list of
 * capped keys. Many tests start from a state with each saved input moved off its start value,
 * export it, edit the JSON and load the result. The last test sends codes through the qm-eval
 * runner.
 */
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <random>
#include <fstream>
#include <functional>
#include <limits>
#include <variant>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/core/qm_eval_runner.h"
#include <nlohmann/json.hpp>

#include "appcore/buildcode.h"
#include "calc/artifactsets.h"
#include "calc/engine.h"
#include "calc/options.h"
#include "calc/state.h"

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Every variable of the state by name, tables included, to show that a
// refused code changed nothing at all.
json wholeState(const qm::CalcState& s) {
  // The names come from the variable table itself, so the lookup can be dereferenced unchecked.
  // Comparing two such objects also covers options and weapon tables, which a build code doesn't
  // carry but a half-finished load could disturb.
  json o = json::object();
  for (const auto& v : qm::allVars()) o[std::string(v.name)] = *qm::getVar(s, v.name);
  return o;
}

// Limited to the keys a code carries, for tests where the load succeeds. Flags and tables that the
// loaders rewrite on the way in are left out unless they are saved keys themselves.
json savedInputs(const qm::CalcState& s) {
  json o = json::object();
  for (std::string_view k : qm::buildCodeKeys()) o[std::string(k)] = *qm::getVar(s, k);
  return o;
}

// A state whose 214 inputs all differ from the start state, with awkward
// doubles and values off the controls' stops (inside the controls' ranges).
qm::CalcState everyInputChanged() {
  qm::CalcState s;
  // Counts keys from 1 so that neighbouring keys get different offsets. If two keys of the same
  // type were swapped on reading, equal offsets could hide it.
  int n = 0;
  for (std::string_view k : qm::buildCodeKeys()) {
    ++n;
    const json start = *qm::getVar(s, k);
    const std::optional<qm::CodeRange> range = qm::buildCodeRange(k);
    // Each branch must give the JSON type the key already has, because both setVar and the reader
    // are expected to tell integers from doubles. The four text keys get fixed ids; a type without
    // a branch fails the test instead of being skipped.
    json v;
    if (k == "character")
      v = "callisra";
    else if (k == "weapon")
      v = "hollisant";
    else if (k == "artifactAselect")
      v = "pyrelle";
    else if (k == "artifactBselect")
      v = "ashvane";
    else if (start.is_boolean())
      v = !start.get<bool>();
    else if (start.is_number_integer() && range) {
      // The next value of the range, wrapping round.
      const int lo = static_cast<int>(range->min), span = static_cast<int>(range->max) - lo + 1;
      // The offset is between 1 and span - 1, so it can't wrap back to the start value. For level,
      // n is 2, the start is 80 and the range 1 to 90: 1 + (79 + 1 + 2) % 90 = 83. A range of two
      // values, such as 4 to 5, has an offset of 1 and simply flips. The double branch below keeps
      // the result between 0.1 and the top: manualelementalburst, with n 214, goes from 500 to
      // about 521.5.
      v = lo + (start.get<int>() - lo + 1 + n % (span - 1)) % span;
    } else if (start.is_number_integer())
      v = start.get<int>() + n;
    else if (start.is_number_float() && range)
      v = std::fmod(start.get<double>() + 0.1 * n, range->max - 0.1) + 0.1;
    else if (start.is_number_float())
      v = start.get<double>() + 0.1 * n;
    else
      ADD_FAILURE() << "unexpected type of " << k;
    // setVar answers with an empty text when it took the value, so anything else is the reason it
    // refused, printed with the key.
    EXPECT_EQ(qm::setVar(s, k, v), "") << k;
  }
  return s;
}

// The default argument is evaluated at each call, so an edit can't leak into the next test. With
// it the code holds all 214 keys at changed values, and a test only states what it wants
// different.
std::string codeWith(const std::function<void(ordered_json&)>& edit, const qm::CalcState& from = everyInputChanged()) {
  // ordered_json keeps the members in the order of the text, where plain json would sort them by
  // name. Replaced values stay in place, and erased keys leave the others in order.
  ordered_json code = ordered_json::parse(qm::exportdata(from));
  edit(code);
  return code.dump();
}

// The size check on the set finds repeated keys, and the comparison with the saved role works both
// ways: a saved variable missing from the list would silently drop out of codes, and a listed one
// without the role would be written without reason. Field keys must be part of the same list.
TEST(BuildCodeKeys, AreExactlyTheSavedVariables) {
  std::set<std::string_view> keys(qm::buildCodeKeys().begin(), qm::buildCodeKeys().end());
  EXPECT_EQ(qm::buildCodeKeys().size(), 214u);
  EXPECT_EQ(keys.size(), 214u) << "a key is listed twice";
  std::set<std::string_view> saved;
  for (const auto& v : qm::allVars())
    if (v.role == qm::Role::saved) saved.insert(v.name);
  EXPECT_EQ(keys, saved);
  for (std::string_view f : qm::buildFieldKeys()) EXPECT_TRUE(keys.count(f)) << f;
}

// The order is part of the text format. Adding, removing or moving a key shifts the anchors behind
// it, so the anchors sit at the starts and ends of groups instead of listing all 214 names.
TEST(BuildCodeKeys, FixedOrder) {
  // Index 124, enemylv, matters beyond the order: the tests for older codes cut there, as the keys
  // from it onward may be absent. The manual pairs at 193 and 203 show that CRIT Rate stands
  // before HP% in the text, though they are read the other way round.
  const std::pair<std::size_t, std::string_view> anchors[] = {
      {0, "character"},
      {10, "artifactBselect"},
      {11, "fstar"},
      {13, "stat1atkpercentOn"},
      {24, "stat1EM"},
      {32, "stat1def"},
      {33, "pstar"},
      {55, "artifact3mainstatcat"},
      {78, "artifact4mainstatcat"},
      {101, "artifact5mainstatcat"},
      {104, "stat5atkpercentOn"},
      {123, "stat5def"},
      {124, "enemylv"},
      {186, "faylinneconstellation2On2"},
      {187, "manualatkOn"},
      {193, "manualCRpercentOn"},
      {202, "manualresdebuff"},
      {203, "manualhppercentOn"},
      {208, "manualERpercent"},
      {209, "manualnormalatk"},
      {213, "manualelementalburst"},
  };
  // Stops the test here if the list is short, since the loop below indexes it without a check.
  ASSERT_EQ(qm::buildCodeKeys().size(), 214u);
  for (const auto& [i, name] : anchors) EXPECT_EQ(qm::buildCodeKeys()[i], name) << i;
}

// Pins the exact text at both ends of the code, so a change of start value or number format shows
// up here first.
TEST(BuildCodeExport, StartStateCode) {
  qm::CalcState s;
  const std::string code = qm::exportdata(s);
  EXPECT_TRUE(code.starts_with(R"({"character":"tervane","level":80,"normalatklv":8,)")) << code;
  EXPECT_TRUE(code.ends_with(R"("manualelementalburst":500.0})")) << code;
  // The code is compact, with no space or line break between members. The start state's ids
  // contain none either, so one search over the whole text is enough.
  EXPECT_EQ(code.find_first_of(" \n\t"), std::string::npos);
  const ordered_json parsed = ordered_json::parse(code);
  // Must hold before the walk below, which indexes the key list in step with the parsed members.
  ASSERT_EQ(parsed.size(), 214u);
  std::size_t i = 0;
  for (auto it = parsed.begin(); it != parsed.end(); ++it, ++i) EXPECT_EQ(it.key(), qm::buildCodeKeys()[i]);
  for (const char* piece : {R"("stat1atkpercent":0.0,)", R"("stat1atk":0,)", R"("manualnormalatk":100.0,)",
                            R"("holgarbasicatk":500,)", R"("stat1atkpercentOn":false,)"})
    EXPECT_NE(code.find(piece), std::string::npos) << piece;
  EXPECT_EQ(wholeState(s), wholeState(qm::CalcState{})) << "exporting changed the state";
}

// Doubles keep a decimal point or an exponent and integers have neither, which lets the reader
// tell the two types apart. 1.7999999999999998 is a double just below 1.8 and must not be rounded
// to it, or a round trip would change the value. Writing applies no range check: manualatk holds
// -5 and comes out as -5, although a code with it would be refused on reading.
TEST(BuildCodeExport, NumberForms) {
  qm::CalcState s;
  s.manualnormalatk = 100;
  s.stat1atk = 19;
  s.stat2CDpercent = 1.7999999999999998;
  s.stat3CRpercent = 31.1;
  s.stat4ERpercent = 1e21;
  s.manualatk = -5;
  const std::string code = qm::exportdata(s);
  for (const char* piece :
       {R"("manualnormalatk":100.0,)", R"("stat1atk":19,)", R"("stat2CDpercent":1.7999999999999998,)",
        R"("stat3CRpercent":31.1,)", R"("stat4ERpercent":1e+21,)", R"("manualatk":-5,)"})
    EXPECT_NE(code.find(piece), std::string::npos) << piece;
}

TEST(BuildCodeRoundTrip, EveryInputSurvives) {
  const qm::CalcState from = everyInputChanged();
  const std::string code = qm::exportdata(from);
  // Guards the helper, not the reader. An input still at its start value would pass the comparison
  // below even if setbuild ignored its key.
  const qm::CalcState start;
  for (std::string_view k : qm::buildCodeKeys())
    EXPECT_NE(*qm::getVar(from, k), *qm::getVar(start, k)) << k << " was not changed";

  qm::CalcState to;
  const qm::BuildResult r = qm::setbuild(to, code);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.error, "");
  for (std::string_view k : qm::buildCodeKeys()) EXPECT_EQ(*qm::getVar(to, k), *qm::getVar(from, k)) << k;
  // Exporting again compares the text as well, so a number that came back as another JSON type,
  // such as 5 for 5.0, is caught even where the values compare equal.
  EXPECT_EQ(qm::exportdata(to), code);

  EXPECT_EQ(r.theme, 1);  // callisra
  EXPECT_TRUE(to.keepweaponOnce);
  // The fields are the entries whose text has to be shown again after a load, in step with the
  // numbers just stored. Each text is the JSON form of its value, so a double shows its decimal
  // part.
  ASSERT_EQ(r.fields.size(), 23u);
  std::set<std::string> fieldKeys;
  for (const auto& f : r.fields) {
    fieldKeys.insert(f.key);
    EXPECT_EQ(f.text, qm::getVar(from, f.key)->dump()) << f.key;
  }
  // As many different keys as entries means that no field is returned twice.
  EXPECT_EQ(fieldKeys.size(), 23u);
  EXPECT_EQ(r.fields.front().key, "holgarbasicatk");
  EXPECT_EQ(r.fields.front().text, std::to_string(from.holgarbasicatk));
}

TEST(BuildCodeRead, FieldTextsAndDiagnostics) {
  // Loads the start state's code into a start state, so each text expected below is a start value.
  // The integers appear bare and the five custom ratios, being doubles, as 100.0 and so on.
  qm::CalcState s;
  const qm::BuildResult r = qm::setbuild(s, qm::exportdata(qm::CalcState{}));
  ASSERT_TRUE(r.ok) << r.error;
  std::vector<std::pair<std::string, std::string>> got;
  for (const auto& f : r.fields) got.emplace_back(f.key, f.text);
  // Manual pairs come in reading order, not text order: HP%, DEF% and ER% before CRIT.
  const std::vector<std::pair<std::string, std::string>> want = {{"holgarbasicatk", "500"},
                                                                 {"corvessabasicatk", "869"},
                                                                 {"ryndalem", "800"},
                                                                 {"lommenhp", "50000"},
                                                                 {"isveltatk", "2700"},
                                                                 {"lirabeldef", "2000"},
                                                                 {"tavizenbasicatk", "761"},
                                                                 {"manualatk", "0"},
                                                                 {"manualbasicatk", "0"},
                                                                 {"manualatkpercent", "0"},
                                                                 {"manualhppercent", "0"},
                                                                 {"manualdefpercent", "0"},
                                                                 {"manualERpercent", "0"},
                                                                 {"manualCRpercent", "0"},
                                                                 {"manualCDpercent", "0"},
                                                                 {"manualEM", "0"},
                                                                 {"manualDMGpercent", "0"},
                                                                 {"manualresdebuff", "0"},
                                                                 {"manualnormalatk", "100.0"},
                                                                 {"manualchargedatk", "200.0"},
                                                                 {"manualplungeatk", "200.0"},
                                                                 {"manualelementalskill", "300.0"},
                                                                 {"manualelementalburst", "500.0"}};
  // Compares the order too, since the list follows the order of reading and not that of the text.
  EXPECT_EQ(got, want);
  // Log values are in JSON form, hence the quotes round the set id. These three lines are the
  // whole log of a successful load.
  EXPECT_EQ(r.log, (std::vector<std::string>{"level: 80", "artifactAselect: \"skadrine\"", "holgarbasicatk: 500"}));
}

TEST(BuildCodeRead, OlderCodeKeepsBuffsAdjustmentsAndFields) {
  // Keeps indexes 0 to 123 and removes the rest, which gives the shape of a code written before
  // the enemy, party and manual keys existed. Its absence of later keys must not count as an
  // error.
  const std::string older = codeWith([](ordered_json& c) {
    for (std::size_t i = 124; i < 214; ++i) c.erase(std::string(qm::buildCodeKeys()[i]));
  });
  // The optional inputs are set by hand to other values than the start ones (holgarbasicatk 777
  // instead of 500, manualatk 55 instead of 0), so a reader that reset absent keys to their start
  // would be caught.
  qm::CalcState s;
  s.holgarqOn = true;
  s.holgarbasicatk = 777;
  s.manualatkOn = true;
  s.manualatk = 55;
  s.manualnormalatk = 123.5;
  s.enemylv = 93;
  const json before = savedInputs(s);

  const qm::BuildResult r = qm::setbuild(s, older);
  ASSERT_TRUE(r.ok) << r.error;
  // A field is returned only when the code supplied its value. None of the field keys is in this
  // code, so there is nothing to show again.
  EXPECT_TRUE(r.fields.empty());
  const json after = savedInputs(s);
  const qm::CalcState from = everyInputChanged();
  // Splits at the cut: below 124 the values must be the code's, from 124 on those the state held
  // before the load.
  for (std::size_t i = 0; i < 214; ++i) {
    const std::string k(qm::buildCodeKeys()[i]);
    EXPECT_EQ(after[k], i < 124 ? *qm::getVar(from, k) : before[k]) << k;
  }
  // The diagnostic line is still written when the key is absent, with null in place of a value.
  EXPECT_EQ(r.log.back(), "holgarbasicatk: null");
}

// For an optional key, null means the same as absence: the current value stays and no field is
// returned. Required keys differ; a null level is refused.
TEST(BuildCodeRead, NullOptionalKeysKeepTheirValues) {
  const std::string code = codeWith([](ordered_json& c) {
    c["manualnormalatk"] = nullptr;
    c["holgarbasicatk"] = nullptr;
    c["enemytype"] = nullptr;
  });
  qm::CalcState s;
  s.manualnormalatk = 42.5;
  s.enemytype = 7;
  const qm::BuildResult r = qm::setbuild(s, code);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(s.manualnormalatk, 42.5);
  // The state was not given another value here, so 500 is the start value and not the changed one
  // from the code's source.
  EXPECT_EQ(s.holgarbasicatk, 500);
  EXPECT_EQ(s.enemytype, 7);
  // 23 fields less the two nulled ones. The nulled enemytype doesn't count, as it isn't a field.
  EXPECT_EQ(r.fields.size(), 21u);
}

// Sub-stat doubles accept a JSON integer and are written back as a double, 5 becoming 5.0. The
// custom ratios are stricter and refuse an integer.
TEST(BuildCodeRead, IntegerSubStatReadsAsDouble) {
  qm::CalcState s;
  const qm::BuildResult r = qm::setbuild(s, codeWith([](ordered_json& c) { c["stat1atkpercent"] = 5; }));
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(s.stat1atkpercent, 5.0);
  EXPECT_NE(qm::exportdata(s).find(R"("stat1atkpercent":5.0,)"), std::string::npos);
}

// Off a control's stops but inside its range (a showcase import writes such
// values), and the ends of the others' ranges.
TEST(BuildCodeRead, ValuesOffTheStopsAreAccepted) {
  qm::CalcState s;
  const qm::BuildResult r = qm::setbuild(s, codeWith([](ordered_json& c) {
                                           c["level"] = 83;
                                           c["weaponlv"] = 87;
                                           c["Constellation"] = 0;
                                           c["enemytype"] = 150;
                                           c["holgarqlv"] = 15;
                                           c["stat1atkpercent"] = 34.75;
                                         }));
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(s.level, 83);
  EXPECT_EQ(s.weaponlv, 87);
  EXPECT_EQ(s.Constellation, 0);
  EXPECT_EQ(s.enemytype, 150);
  EXPECT_EQ(s.holgarqlv, 15);
  EXPECT_EQ(s.stat1atkpercent, 34.75);
}

// Each code is refused with a message naming the key, and the state, options
// and tables included, stays exactly as it was.
TEST(BuildCodeRead, RefusedCodesChangeNothing) {
  // Marks a key to be erased. Null can't serve for that, because a key that is present but null is
  // a case of its own here with its own message.
  const json absent(json::value_t::discarded);
  struct Case {
    // A list, so that one code can hold two bad keys and show which of them is named first.
    std::vector<std::pair<const char*, json>> edits;  // key -> value; discarded erases
    const char* inMessage;
  };
  // The types are strict: 80.0 is no integer for level, 1 is no boolean, and quoted numbers are
  // texts. 5000000000 is a JSON integer but doesn't fit a 32-bit int; narrowed without a check, it
  // would turn into some other number.
  const std::vector<Case> cases = {
      {{{"manualnormalatk", 100}}, "\"manualnormalatk\""},  // an integer custom ratio
      {{{"manualelementalburst", "500.0"}}, "\"manualelementalburst\""},
      {{{"level", absent}}, "\"level\" is missing"},
      {{{"level", nullptr}}, "\"level\" is null"},
      {{{"level", "80"}}, "\"level\""},
      {{{"level", 80.0}}, "\"level\""},
      {{{"level", 5000000000LL}}, "\"level\""},
      {{{"level", -5000000000LL}}, "\"level\""},
      {{{"stat5def", absent}}, "\"stat5def\" is missing"},  // the last required key
      {{{"weapon", 5}}, "\"weapon\""},
      {{{"weapon", nullptr}}, "\"weapon\""},
      {{{"stat1atkOn", 1}}, "\"stat1atkOn\""},
      {{{"stat3CDpercent", "7.8"}}, "\"stat3CDpercent\""},
      {{{"stat2ERpercent", json::array({1})}}, "\"stat2ERpercent\""},
      {{{"stat4atk", 19.5}}, "\"stat4atk\""},
      {{{"character", 3}}, "\"character\""},
      {{{"character", "nobody"}}, "\"character\""},
      {{{"enemylv", "90"}}, "\"enemylv\""},
      {{{"holgarbasicatk", 500.5}}, "\"holgarbasicatk\""},
      {{{"sylvaren4On", 0}}, "\"sylvaren4On\""},
      {{{"manualatkOn", json::object()}}, "\"manualatkOn\""},
      // The first failure in reading order is named. Manual pairs are read
      // atk, basicatk, atkpercent, hppercent, ...: the HP% pair comes before
      // the CRIT Rate pair although it follows it in the text.
      {{{"manualCRpercent", "x"}, {"manualhppercent", "y"}}, "\"manualhppercent\""},
      {{{"enemylv", "x"}, {"level", "y"}}, "\"level\""},
  };
  // Each case breaks an otherwise complete code, so the edit is the only reason for the refusal.
  for (const Case& c : cases) {
    const std::string code = codeWith([&](ordered_json& j) {
      for (const auto& [k, v] : c.edits) {
        if (v.is_discarded())
          j.erase(k);
        else
          j[k] = v;
      }
    });
    SCOPED_TRACE(code);
    // A fresh state for each case, moved off the start in several ways. Without that, a reader
    // that reset the state before failing would go unnoticed.
    qm::CalcState s;
    s.character = "sivette";
    s.holgarqOn = true;
    s.quintarelstack = 4;  // an option
    s.aggravateOn = true;  // an option
    // Loads a weapon so that its tables hold real values; a refused code must not run the loaders
    // over them. It has to come before the snapshot, or the comparison would report this call.
    qm::weaponstatcontrol(s, "hollisant");
    const json before = wholeState(s);
    const qm::BuildResult r = qm::setbuild(s, code);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.starts_with("Error: ")) << r.error;
    EXPECT_NE(r.error.find(c.inMessage), std::string::npos) << r.error;
    // -1 stands for no theme, so a caller that applies themes has nothing to apply after a
    // refusal.
    EXPECT_EQ(r.theme, -1);
    EXPECT_TRUE(r.fields.empty());
    EXPECT_EQ(wholeState(s), before);
  }
}

// Input that isn't a build code at all: other JSON values, cut or trailing text, bad UTF-8,
// numbers too large. All of it must end in an error result, not an exception or a crash.
TEST(BuildCodeRead, GarbageIsRefusedWithoutHarm) {
  const std::string valid = qm::exportdata(everyInputChanged());
  // Most entries probe the parser: a complete code followed by more text is refused as a whole,
  // and the string with an embedded NUL needs its explicit length, since a C string would end
  // there. The long runs of brackets nest 100000 deep, where a reader that recursed once per level
  // could run out of stack.
  const std::vector<std::string> inputs = {
      "",
      " ",
      "not a build code",
      "null",
      "true",
      "42",
      "\"tervane\"",
      "[]",
      "[" + valid + "]",
      "{",
      "{}",
      R"({"character":"tervane"})",
      R"({"level":1e400})",
      R"({"level":NaN})",
      valid.substr(0, valid.size() / 2),
      valid + "x",
      valid + "{}",
      std::string("{\"character\":\"tervane\0\"}", 25),
      "{\"character\":\"\xff\xfe\"}",
      "\xef\xbb\xbf" + valid.substr(0, 40),
      std::string(100000, '[') + std::string(100000, ']'),
      std::string(100000, '['),
      [] {
        // Builds 50000 nested objects, each the value of level in the one around it. The brackets
        // match and the syntax is valid, so here depth and the wrong type of value are the
        // problem, not broken text.
        std::string deep;
        for (int i = 0; i < 50000; ++i) deep += "{\"level\":";
        return deep + "1" + std::string(50000, '}');
      }(),
      R"({"level":)" + std::string(5000, '9') + "}",
  };
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    SCOPED_TRACE(i);
    qm::CalcState s;
    // 60 is neither the start value 80 nor the 83 in the valid code, so both a reset and a partial
    // load would show in the comparison.
    s.level = 60;
    const json before = wholeState(s);
    const qm::BuildResult r = qm::setbuild(s, inputs[i]);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.starts_with("Error: ")) << r.error;
    // The prefix "Error: " is 7 characters long, so this asks for an actual message behind it.
    EXPECT_GT(r.error.size(), 7u);
    EXPECT_EQ(wholeState(s), before);
  }
}

// A number no double holds, as some writers put it or too large, is refused
// naming its key, like any other bad value; elsewhere it is no build code.
TEST(BuildCodeRead, NonFiniteNumbersAreRefusedNamingTheirKey) {
  // The bad numbers are put in as text, because a JSON value can't carry them there: dumping a NaN
  // writes null, which would test something else.
  const std::string start = qm::exportdata(qm::CalcState{});
  // Replaces the first occurrence of a piece of the start code. The piece includes the key and its
  // old value, so a changed start value makes the check fail instead of leaving the code unedited.
  auto with = [&](const std::string& from, const std::string& to) {
    std::string code = start;
    const std::size_t at = code.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return code.replace(at, from.size(), to);
  };
  struct Case {
    std::string code;
    const char* key;  // empty: not a build code
  };
  // Covers the spellings NaN, nan, inf and Infinity, with sign and with a space before them, and
  // literals such as 1e400 that overflow a double. The later cases hold the same words inside an
  // unfinished string, under a key that is no build code key, or without any key; a plain text
  // search for NaN would wrongly blame level there.
  const Case cases[] = {
      {with(R"("manualnormalatk":100.0)", R"("manualnormalatk":NaN)"), "manualnormalatk"},
      {with(R"("manualnormalatk":100.0)", R"("manualnormalatk": nan)"), "manualnormalatk"},
      {with(R"("manualchargedatk":200.0)", R"("manualchargedatk":Infinity)"), "manualchargedatk"},
      {with(R"("manualplungeatk":200.0)", R"("manualplungeatk":-Infinity)"), "manualplungeatk"},
      {with(R"("manualelementalskill":300.0)", R"("manualelementalskill":1e400)"), "manualelementalskill"},
      {with(R"("manualelementalburst":500.0)", R"("manualelementalburst":-1e400)"), "manualelementalburst"},
      {with(R"("stat1atkpercent":0.0)", R"("stat1atkpercent":1E999)"), "stat1atkpercent"},
      {with(R"("level":80)", R"("level":1e400)"), "level"},
      {with(R"("level":80)", R"("level":inf)"), "level"},
      {R"({"character":"a\"b","level":NaN})", "level"},
      // Not the value of a build code's key; a text cut inside a string.
      {R"({"character":"tervane","level":"x:NaN)", ""},
      {R"({"character":"tervane","level":"x: inf)", ""},
      {R"({"character":"tervane","level":"x:Infinity)", ""},
      {R"({"character":"tervane","level":"x\":NaN)", ""},
      {R"({"note":NaN,"level":80})", ""},
      {R"({"level":80,NaN})", ""},
      {"NaN", ""},
      {"1e400", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code.substr(0, 60));
    qm::CalcState s;
    s.level = 60;
    const json before = wholeState(s);
    const qm::BuildResult r = qm::setbuild(s, c.code);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(wholeState(s), before);
    // The two outcomes differ for the caller: badValue comes with the key at fault, while
    // notBuildCode says that the text as a whole is unusable.
    if (*c.key) {
      EXPECT_EQ(r.error, "Error: key \"" + std::string(c.key) + "\" is not a finite number");
      EXPECT_EQ(r.fault, qm::BuildFault::badValue);
      EXPECT_EQ(r.faultKey, c.key);
    } else {
      EXPECT_EQ(r.fault, qm::BuildFault::notBuildCode) << r.error;
    }
  }
  // A decoded code (qm-eval's) holding one says the same.
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    // An already decoded value can hold NaN or infinity in a double, which JSON text can't.
    // setbuildJson skips the text stage, so the check has to exist for values as well, with the
    // same message.
    json code = json::parse(start);
    code["manualnormalatk"] = bad;
    qm::CalcState s;
    const qm::BuildResult r = qm::setbuildJson(s, code);
    EXPECT_EQ(r.error, "Error: key \"manualnormalatk\" is not a finite number");
    EXPECT_EQ(r.faultKey, "manualnormalatk");
  }
}

TEST(BuildCodeRead, DuplicateKeyTakesTheLastValue) {
  std::string code = qm::exportdata(qm::CalcState{});
  // Goes in right behind the opening brace, so the text reads level 1 first and level 80 later.
  // The later one wins.
  code.insert(1, R"("level":1,)");
  qm::CalcState s;
  ASSERT_TRUE(qm::setbuild(s, code).ok);
  EXPECT_EQ(s.level, 80);
}

// The theme follows the character that the state holds after the load. An absent or null character
// is accepted, unlike other keys near the start of the code, and then the theme comes from the
// character already there.
TEST(BuildCodeRead, CharacterSelectsTheTheme) {
  struct Case {
    const char* character;  // nullptr: key absent
    bool null;
    int theme;
    const char* after;
  };
  // sivette is the current character in each case and has theme 2, so both fallback rows must
  // return 2. Falling back to the code's source instead would give callisra's theme, 1.
  const Case cases[] = {
      {"brenwyn", false, 5, "brenwyn"},    {"diy", false, 17, "diy"},
      {"tarvanne", false, 28, "tarvanne"}, {nullptr, false, 2, "sivette"},  // absent: the current character stays
      {nullptr, true, 2, "sivette"},                                        // null: likewise
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.character ? c.character : (c.null ? "null" : "absent"));
    qm::CalcState s;
    s.character = "sivette";
    const std::string code = codeWith([&](ordered_json& j) {
      if (c.character)
        j["character"] = c.character;
      else if (c.null)
        j["character"] = nullptr;
      else
        j.erase("character");
    });
    const qm::BuildResult r = qm::setbuild(s, code);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.theme, c.theme);
    EXPECT_EQ(s.character, c.after);
  }
}

// The weapon and set loaders run on the way in: their flags are applied with
// the inputs, while options they do not touch keep their values.
TEST(BuildCodeRead, LoadersRunAndOptionsStay) {
  // The flags are set against what the loaders should leave behind: the new weapon's passive off,
  // the old one's on, and the old set's four-piece flag on. Each must flip, while the stack count
  // and aggravateOn must not move.
  qm::CalcState s;
  s.hollisantOn = false;  // turned off by hand before
  s.quintarelOn = true;   // passive of the previous weapon
  s.quintarelstack = 4;   // stack counts are never touched
  s.aggravateOn = true;
  s.skadrine4On = true;
  const qm::BuildResult r = qm::setbuild(s, codeWith([](ordered_json& c) {
                                           c["weapon"] = "hollisant";
                                           c["artifactAselect"] = "pyrelle";
                                           c["artifactBselect"] = "pyrelle";
                                         }));
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(s.hollisantOn);
  EXPECT_FALSE(s.quintarelOn);
  EXPECT_EQ(s.quintarelstack, 4);
  EXPECT_TRUE(s.aggravateOn);
  EXPECT_TRUE(s.pyrelle2On);
  EXPECT_TRUE(s.pyrelle4On);
  EXPECT_FALSE(s.skadrine2On);
  EXPECT_FALSE(s.skadrine4On);
  EXPECT_TRUE(s.keepweaponOnce);
  // Runs the weapon loader on its own to get the expected table, so the test needs no copy of the
  // weapon's numbers.
  qm::CalcState direct;
  qm::weaponstatcontrol(direct, "hollisant");
  EXPECT_EQ(*qm::getVar(s, "weapontoatk"), *qm::getVar(direct, "weapontoatk"));
}

// Unknown weapon and set ids load, while an unknown character is refused. The ids are kept as
// given and written out again, so such a code isn't altered by a round trip.
TEST(BuildCodeRead, UnknownWeaponAndSetKeysAreStored) {
  qm::CalcState s;
  const qm::BuildResult r = qm::setbuild(s, codeWith([](ordered_json& c) {
                                           c["weapon"] = "nosuchweapon";
                                           c["artifactAselect"] =
                                               "A";  // a slot name as a set key is stored like any other
                                           c["artifactBselect"] = "nosuchset";
                                         }));
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(s.weapon, "nosuchweapon");
  EXPECT_EQ(s.artifactAselect, "A");
  EXPECT_EQ(s.artifactBselect, "nosuchset");
  // An unknown weapon leaves a table of zeros with the levels still in it; at() would throw if a
  // level were missing. Values of a previous weapon must not remain.
  for (int lv : {1, 5, 20, 80, 90}) EXPECT_EQ(s.weapontoatk.at(lv), 0.0) << lv;
  // The loaders still run for ids they don't know and switch off the flags of the earlier weapon
  // and set.
  EXPECT_FALSE(s.quintarelOn);
  EXPECT_FALSE(s.skadrine2On);
  EXPECT_FALSE(s.skadrine4On);
  EXPECT_FALSE(s.skadrine4On2);
  EXPECT_NE(qm::exportdata(s).find(R"("artifactAselect":"A","artifactBselect":"nosuchset",)"), std::string::npos);
}

TEST(BuildCodeRead, SavedSylvarenFlagWinsOverTheSetLoader) {
  // sylvaren4On is both a saved input and a flag the set loader writes. The loader has to run
  // first and the saved value go in after it; in the other order a saved false would be turned on
  // again, because both slots hold the set.
  for (const json& saved : {json(false), json(true), json(nullptr)}) {
    SCOPED_TRACE(saved.dump());
    qm::CalcState s;
    const qm::BuildResult r = qm::setbuild(s, codeWith([&](ordered_json& c) {
                                             c["artifactAselect"] = "sylvaren";
                                             c["artifactBselect"] = "sylvaren";
                                             c["sylvaren4On"] = saved;
                                           }));
    ASSERT_TRUE(r.ok) << r.error;
    // Absent or null: the loader's value (both slots hold the set) stays.
    EXPECT_EQ(s.sylvaren4On, saved.is_null() ? true : saved.get<bool>());
  }
}

// A number no control can produce is refused, naming the key and changing
// nothing; the ends of each control's range load.
TEST(BuildCodeRead, NumbersOutsideTheirControlsRangeAreRefused) {
  // The value has the type its key takes, so that the range check is reached and not the type
  // check before it. That is why the custom ratios use -0.5 and not -1.
  struct Case {
    const char* key;
    json value;
    const char* range;
  };
  // Values one step outside sit next to extreme ones. The steps find an end that is off by one,
  // while INT_MAX, INT_MIN and 1e308 find arithmetic that overflows before the comparison.
  const Case cases[] = {
      {"level", -1, "(1 to 90)"},
      {"level", 0, "(1 to 90)"},
      {"level", 91, "(1 to 90)"},
      {"level", INT_MAX, "(1 to 90)"},
      {"level", INT_MIN, "(1 to 90)"},
      {"normalatklv", 0, "(1 to 15)"},
      {"eskilllv", 16, "(1 to 15)"},
      {"eburstlv", -3, "(1 to 15)"},
      {"Constellation", 7, "(0 to 6)"},
      {"Constellation", -1, "(0 to 6)"},
      {"weaponlv", 0, "(1 to 90)"},
      {"weaponlv", 95, "(1 to 90)"},
      {"weaponref", 0, "(1 to 5)"},
      {"weaponref", 6, "(1 to 5)"},
      {"weaponref", INT_MAX, "(1 to 5)"},
      {"weaponref", INT_MIN, "(1 to 5)"},
      {"fstar", 9, "(4 to 5)"},
      {"cstar", 3, "(4 to 5)"},
      {"flv", 99, "(1 to 20)"},
      {"glv", 0, "(1 to 20)"},
      {"artifact3mainstatcat", 99, "(1 to 5)"},
      {"artifact3mainstatcat", 6, "(1 to 5)"},
      {"artifact4mainstatcat", -1, "(1 to 12)"},
      {"artifact4mainstatcat", 13, "(1 to 12)"},
      {"artifact5mainstatcat", 0, "(1 to 7)"},
      {"artifact5mainstatcat", 8, "(1 to 7)"},
      {"stat1atkpercent", 1e308, "(0 to 69.6)"},
      {"stat3CRpercent", 46.9, "(0 to 46.8)"},
      {"stat2CDpercent", -0.1, "(0 to 93.6)"},
      {"stat5ERpercent", 78.01, "(0 to 78)"},
      {"stat4EM", 277, "(0 to 276)"},
      {"stat1hp", -1, "(0 to 3588)"},
      {"stat2atk", 229, "(0 to 228)"},
      {"stat5def", INT_MAX, "(0 to 276)"},
      // The enemy's sliders and type list, the party's drop-downs and
      // fields, the manual fields and the custom ratios.
      {"enemylv", INT_MAX, "(1 to 100)"},
      {"enemylv", -5, "(1 to 100)"},
      {"enemydefinput", 101, "(0 to 100)"},
      {"enemytype", 99999, "(1 to 150)"},
      {"enemytype", 0, "(1 to 150)"},
      {"halvericref", 99999, "(1 to 5)"},
      {"halvericref", 0, "(1 to 5)"},
      {"halvericref", -1, "(1 to 5)"},
      {"corvaigneref", 6, "(1 to 5)"},
      {"holgarqlv", 99999, "(1 to 15)"},
      {"holgarqlv", -1, "(1 to 15)"},
      {"talvessaelv", 99999, "(1 to 15)"},
      {"isveltqlv", -1, "(1 to 15)"},
      {"tavizenqlv", 16, "(1 to 15)"},
      {"lirabelpartynum", 99999, "(1 to 4)"},
      {"lirabelpartynum", 0, "(1 to 4)"},
      {"teodricscount", 99999, "(1 to 5)"},
      {"teodricscount", 0, "(1 to 5)"},
      {"lommenhp", INT_MIN, "(0 to 99999)"},
      {"lommenhp", 100000, "(0 to 99999)"},
      {"holgarbasicatk", 1000, "(0 to 999)"},
      {"isveltatk", -1, "(0 to 9999)"},
      {"manualatk", 10000, "(0 to 9999)"},
      {"manualresdebuff", 100, "(0 to 99)"},
      {"manualCRpercent", -1, "(0 to 99)"},
      {"manualEM", INT_MAX, "(0 to 999)"},
      // Below the custom ratios' range; above it they load at the top.
      {"manualnormalatk", -0.5, "(0 to 10000)"},
      {"manualelementalburst", -1e300, "(0 to 10000)"},
      {"manualchargedatk", -0.01, "(0 to 10000)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value.dump());
    qm::CalcState s;
    s.character = "sivette";
    const json before = wholeState(s);
    const qm::BuildResult r = qm::setbuild(s, codeWith([&](ordered_json& j) { j[c.key] = c.value; }));
    EXPECT_FALSE(r.ok);
    // The whole message is compared, since the limits printed in it must be the ones enforced.
    // Whole limits appear without a decimal part, as in 0 to 78.
    EXPECT_EQ(r.error, "Error: key \"" + std::string(c.key) + "\" is out of range " + c.range);
    EXPECT_EQ(r.fault, qm::BuildFault::badValue);
    EXPECT_EQ(r.faultKey, c.key);
    EXPECT_EQ(wholeState(s), before);
  }

  // Every ranged key: both ends load, one step past either end does not,
  // but for one step above a range that caps.
  int ranged = 0, capping = 0;
  // Goes through the declared ranges themselves, so a key given a new range is tested without
  // being added to the table above.
  for (std::string_view k : qm::buildCodeKeys()) {
    const std::optional<qm::CodeRange> range = qm::buildCodeRange(k);
    if (!range) continue;
    ++ranged;
    capping += range->capsAtMax;
    // Decides both the step and the JSON type written. An integer key needs an integer in the
    // code, because 80.0 would be refused for its type and prove nothing about the range.
    const bool whole = qm::getVar(qm::CalcState{}, k)->is_number_integer();
    const double step = whole ? 1 : 0.1;
    // For level the four probes are 1 and 90, which load, and 0 and 91, which don't. For a custom
    // ratio the top is 10000 and 10000.1 still loads, since a value above a capping range is
    // lowered to its end. Below the range nothing is capped.
    for (const auto& [value, loads] :
         {std::pair{range->min, true}, std::pair{range->max, true}, std::pair{range->min - step, false},
          std::pair{range->max + step, range->capsAtMax}}) {
      // For a very large limit, adding 0.1 gives the same double back. The probe would then be the
      // limit itself, which loads.
      if (!loads && (value == range->min || value == range->max)) continue;  // no number past the largest double
      SCOPED_TRACE(std::string(k) + "=" + std::to_string(value));
      qm::CalcState s;
      // A copy: clang before 16 cannot capture a structured binding.
      const qm::BuildResult r = qm::setbuild(s, codeWith([&, v = value](ordered_json& j) {
                                               if (whole)
                                                 j[std::string(k)] = static_cast<int>(v);
                                               else
                                                 j[std::string(k)] = v;
                                             }));
      EXPECT_EQ(r.ok, loads) << r.error;
    }
  }
  // Exact counts, so that a saved number added without a range, or a range dropped by accident,
  // fails here even though the loop would just pass over it.
  EXPECT_EQ(ranged, 109);  // every saved number (see below)
  EXPECT_EQ(capping, 5);   // the custom ratios
}

// Codes written by the version before the cap (e84afcd), whose ratio fields
// took any size: each code carries the five ratios, so a ratio typed once for
// the custom character rides along in every other build. A ratio above the
// cap loads at it and is named; everything else loads as written.
TEST(BuildCodeRead, OlderCodesWithRatiosAboveTheCapLoadAtIt) {
  // The path is built from the source directory, so the test doesn't depend on where it is
  // started. If the file can't be opened the list stays empty, and the size check below fails.
  std::ifstream in(QM_SOURCE_DIR "/tests/core/fixtures/older_build_codes.txt");
  std::vector<std::string> codes;
  for (std::string line; std::getline(in, line);) codes.push_back(line);
  // One list for each line of the file, in the same order. Within a list the keys are in the order
  // they were read, as the comparison is of whole vectors.
  const std::vector<std::vector<std::string>> capped = {
      {"manualelementalburst"},                 // karveth, 25000.5
      {"manualnormalatk", "manualchargedatk"},  // the custom character, 12345.67 and 1e+20
      {"manualelementalskill"},                 // sivette, 10000.01 (10000.0 is the top)
      {},                                       // the custom character, 9999.99 and 10000.0
  };
  ASSERT_EQ(codes.size(), capped.size());
  for (std::size_t i = 0; i < codes.size(); ++i) {
    SCOPED_TRACE(codes[i].substr(0, 40));
    qm::CalcState s;
    s.level = 60;
    const qm::BuildResult r = qm::setbuild(s, codes[i]);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.capped, capped[i]);
    // The expected inputs are the code itself with only the capped keys replaced. This also shows
    // that the code carried every saved key and that nothing else was changed on the way in.
    json want = json::parse(codes[i]);
    for (const std::string& k : capped[i]) want[k] = qm::kMaxCustomRatio;
    EXPECT_EQ(savedInputs(s), want);
    for (const qm::BuildField& f : r.fields) {
      // The text shown for a capped field must be the stored value, 10000.0, and not the larger
      // number from the code; otherwise the display and the state would disagree.
      if (std::ranges::find(capped[i], f.key) != capped[i].end()) {
        EXPECT_EQ(f.text, "10000.0") << f.key;
      }
    }
  }
  // A refused code caps nothing, and the other out-of-range values stay refused.
  const std::string ratio = R"("manualnormalatk":100.0)";
  // The first code also has a ratio above the cap, 25000.5. With a negative ratio beside it the
  // load fails, so the empty list shows that capping isn't reported for a refused code.
  std::string negative = codes[0];
  negative.replace(negative.find(ratio), ratio.size(), R"("manualnormalatk":-100.0)");
  qm::CalcState s;
  const qm::BuildResult r = qm::setbuild(s, negative);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.faultKey, "manualnormalatk");
  EXPECT_TRUE(r.capped.empty());
}

// A saved number without a range would load whatever a code holds.
TEST(BuildCodeRead, EverySavedNumberHasARangeThatHoldsItsStart) {
  // If a start value were outside its range, the code exported from an untouched state would be
  // refused on reading.
  const qm::CalcState start;
  for (const qm::VarInfo& v : qm::allVars()) {
    // Only saved integers and doubles need a range. Flags have just two values, and ids have a
    // length limit instead.
    if (v.role != qm::Role::saved || (v.type != qm::VarType::Int && v.type != qm::VarType::Double)) continue;
    SCOPED_TRACE(std::string(v.name));
    const std::optional<qm::CodeRange> range = qm::buildCodeRange(v.name);
    ASSERT_TRUE(range) << "no range";
    EXPECT_LT(range->min, range->max);
    const double x = qm::getVar(start, v.name)->get<double>();
    EXPECT_TRUE(x >= range->min && x <= range->max) << x;
  }
  // The list of enemies is kept apart from the declared range, so an enemy added with a type
  // beyond it would make codes that can't be loaded.
  for (const qm::EnemyInfo& e : qm::enemyinfo()) {  // the enemy type list
    EXPECT_GE(e.type, qm::buildCodeRange("enemytype")->min);
    EXPECT_LE(e.type, qm::buildCodeRange("enemytype")->max);
  }
}

// Whatever a card control writes into a saved number, a code holding it
// loads: the declared ranges hold every drop-down item, every value a
// field's digits make and every slider stop.
TEST(BuildCodeRead, DeclaredRangesHoldWhatTheCardControlsWrite) {
  // The card refers to variables by member pointer, while ranges are found by name. This writes an
  // unusual number through the pointer and looks for the saved key that now holds it. The result
  // is empty when no saved key does, meaning the control drives an option that codes don't carry.
  auto keyOfInt = [](int qm::CalcState::*m) -> std::string {
    qm::CalcState probe;
    probe.*m = INT_MIN + 11;
    for (std::string_view k : qm::buildCodeKeys())
      if (*qm::getVar(probe, k) == json(INT_MIN + 11)) return std::string(k);
    return {};
  };
  // Same search for doubles. -12345.75 is exact in binary, so the comparison needs no tolerance,
  // and having a fraction it can't equal an integer key.
  auto keyOfDouble = [](double qm::CalcState::*m) -> std::string {
    qm::CalcState probe;
    probe.*m = -12345.75;
    for (std::string_view k : qm::buildCodeKeys())
      if (*qm::getVar(probe, k) == json(-12345.75)) return std::string(k);
    return {};
  };
  std::set<std::string> checked;
  for (const qm::opt::TileDef& tile : qm::opt::optionTiles())
    for (const qm::opt::Section* sec : tile.sections)
      for (const qm::opt::Entry& entry : sec->entries) {
        // Entries and rows are variants, and only lines within blocks hold controls. The other
        // alternatives have no value to check.
        const auto* block = std::get_if<qm::opt::Block>(&entry);
        if (!block) continue;
        for (const qm::opt::Row& row : block->rows) {
          const auto* line = std::get_if<qm::opt::Line>(&row);
          if (!line) continue;
          for (const qm::opt::Control& c : line->controls) {
            const std::string key = c.var.i ? keyOfInt(c.var.i) : c.var.d ? keyOfDouble(c.var.d) : "";
            if (key.empty()) continue;  // not a saved number
            double lo = 0, hi = 0;
            if (c.kind == qm::opt::Kind::dropdown) {
              for (const qm::opt::Item& it : c.items) {
                lo = std::min<double>(it.value, lo == 0 && hi == 0 ? it.value : lo);
                hi = std::max<double>(it.value, hi);
              }
            } else if (c.kind == qm::opt::Kind::field && c.decimal) {
              // A decimal field is bounded by its stated largest value, because its number of
              // characters says nothing about size once a point is allowed.
              hi = c.maxValue;
            } else if (c.kind == qm::opt::Kind::field) {
              // The largest number of that many digits: 3 gives 999 and 5 gives 99999. The low end
              // stays 0, as these fields are taken to hold digits only.
              hi = std::pow(10.0, c.maxLength) - 1;
            } else if (c.kind == qm::opt::Kind::slider && !c.rangeOf) {
              // Reached only by sliders with fixed limits; those that get their limits through
              // rangeOf are skipped, as are the remaining kinds.
              lo = c.range.min;
              hi = c.range.max;
            } else {
              continue;
            }
            SCOPED_TRACE(key);
            const std::optional<qm::CodeRange> range = qm::buildCodeRange(key);
            ASSERT_TRUE(range);
            EXPECT_LE(range->min, lo);
            EXPECT_GE(range->max, hi);
            // A field's range is its digits', no more.
            if (c.kind == qm::opt::Kind::field) {
              // Drop-downs and sliders may have a wider range than they use, but a field's must
              // match exactly, or a code could load a number too long to be typed there.
              EXPECT_EQ(range->max, hi);
            }
            checked.insert(key);
          }
        }
      }
  // Keeps the walk from passing with nothing checked. If the card's structure changed so that the
  // loops or the key search no longer matched, these names would be missing.
  for (const char* k : {"holgarqlv", "tavizenqlv", "lirabelpartynum", "teodricscount", "halvericref", "corvaigneref",
                        "lommenhp", "holgarbasicatk", "manualatk", "manualresdebuff", "manualnormalatk"})
    EXPECT_TRUE(checked.count(k)) << k << " was not found on the card";
}

// A key text longer than any id is refused before it is stored; ids of
// ordinary length, known or not, load as before.
TEST(BuildCodeRead, OverlongKeyTextsAreRefused) {
  struct Case {
    const char* key;
    std::string value;
    bool loads;
  };
  std::string cjk64;
  // The limit counts characters, not bytes. Each of these takes three bytes in UTF-8, so 64 of
  // them make 192 bytes and load, while one more letter makes 65 characters and is refused.
  for (int i = 0; i < 64; ++i) cjk64 += "\u6b66";
  cjk64 = json::parse("\"" + cjk64 + "\"").get<std::string>();  // 64 characters, 192 bytes
  const Case cases[] = {
      {"weapon", std::string(64, 'w'), true},
      {"weapon", std::string(65, 'w'), false},
      {"weapon", std::string(10 << 20, 'w'), false},
      {"weapon", cjk64, true},
      {"weapon", cjk64 + "x", false},
      {"artifactAselect", std::string(65, 'a'), false},
      {"artifactBselect", std::string(1000, 'b'), false},
      {"character", std::string(65, 'c'), false},
  };
  // An id of 64 characters loads even though no weapon has it; length and not knowledge decides
  // here. The overlong character is reported for its length too, not as unknown.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " of " + std::to_string(c.value.size()) + " bytes");
    qm::CalcState s;
    s.character = "sivette";
    const json before = wholeState(s);
    const qm::BuildResult r = qm::setbuild(s, codeWith([&](ordered_json& j) { j[c.key] = c.value; }));
    EXPECT_EQ(r.ok, c.loads) << r.error;
    if (c.loads) {
      EXPECT_EQ(*qm::getVar(s, c.key), c.value);
      continue;
    }
    EXPECT_EQ(r.error, "Error: key \"" + std::string(c.key) + "\" is longer than 64 characters");
    EXPECT_EQ(r.faultKey, c.key);
    EXPECT_EQ(wholeState(s), before);
  }
  // Every known id fits.
  for (const qm::CharacterInfo& c : qm::characterinfo()) EXPECT_LE(c.key.size(), 64u);
  // Guards the limit against the catalogues. A weapon can be known by a second key, so the longer
  // of the two has to fit.
  for (const qm::WeaponInfo& w : qm::weaponCatalogue()) EXPECT_LE(std::max(w.key.size(), w.altKey.size()), 64u);
  for (const qm::ArtifactSetInfo& a : qm::artifactSets()) EXPECT_LE(a.key.size(), 64u);
}

// Whatever the controls can set, the code written of it reads back the same:
// random states inside every control's range, stops or not.
TEST(BuildCodeRoundTrip, EveryStateTheControlsCanMakeLoadsBack) {
  // A fixed seed repeats the same states on each run with the same standard library, so a failure
  // can be reproduced.
  std::mt19937 rng(20261215);
  // Both ends are included, so range limits can be drawn and the indexes below go up to the size
  // less one.
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const std::vector<std::string> characters = {"callisra", "tervane", "sivette", "diy"};
  const std::vector<std::string> weapons = {"hollisant", "quintarel", "vedrossin", "nosuchweapon"};
  const std::vector<std::string> sets = {"skadrine", "pyrelle", "sylvaren", "", "nosuchset"};
  for (int round = 0; round < 300; ++round) {
    qm::CalcState from;
    for (std::string_view k : qm::buildCodeKeys()) {
      // Only its type is used, to choose the branch; the value itself is about to be replaced.
      const json start = *qm::getVar(from, k);
      const std::optional<qm::CodeRange> range = qm::buildCodeRange(k);
      // Ids include unknown ones, which load as stored, but characters are all known, since an
      // unknown one would be refused. About half of the bounded doubles land on steps of 0.1 and
      // the rest anywhere in the range, which need up to 17 digits in the text.
      json v;
      if (k == "character")
        v = characters[static_cast<std::size_t>(pick(0, 3))];
      else if (k == "weapon")
        v = weapons[static_cast<std::size_t>(pick(0, 3))];
      else if (start.is_string())
        v = sets[static_cast<std::size_t>(pick(0, 4))];
      else if (start.is_boolean())
        v = pick(0, 1) == 1;
      else if (start.is_number_integer() && range)
        v = pick(static_cast<int>(range->min), static_cast<int>(range->max));
      else if (start.is_number_integer())
        v = pick(INT_MIN, INT_MAX);
      else if (range && range->max < 1e6 && pick(0, 1))
        v = pick(0, static_cast<int>(range->max * 10)) / 10.0;  // the editor's grid
      else if (range)
        v = std::uniform_real_distribution<double>(range->min, range->max)(rng);
      else
        v = std::uniform_real_distribution<double>(-1e6, 1e6)(rng);
      ASSERT_EQ(qm::setVar(from, k, v), "") << k;
    }
    const std::string code = qm::exportdata(from);
    qm::CalcState to;
    const qm::BuildResult r = qm::setbuild(to, code);
    ASSERT_TRUE(r.ok) << r.error << "\n" << code;
    // Equal texts are enough, as the code holds every saved input. sylvaren4On is drawn at random
    // as well, so this also covers a saved flag that disagrees with the sets chosen.
    EXPECT_EQ(qm::exportdata(to), code);
  }
}

// qm-eval reads a build given as text or as an object, and prints the code.
TEST(BuildCodeEval, BuildAndExportSteps) {
  const std::string code = qm::exportdata(everyInputChanged());
  // Returns the exit status and fills out with standard output on success or with the error text
  // otherwise, so a failed check can print the reason.
  auto run = [](const json& in, std::string& out) {
    EvalRun r = runQmEval(in.dump());
    out = r.status == 0 ? r.out : r.err;
    return r.status;
  };
  std::string out;
  // The first form is a JSON string holding the code, the second the decoded object. Plain json
  // sorts the object's keys by name, yet the exported code must match the original text, so the
  // writer's order can't depend on the input's.
  for (const json& build : {json(code), json::parse(code)}) {
    ASSERT_EQ(run({{"build", build}, {"run", false}, {"export", true}}, out), 0) << out;
    EXPECT_EQ(json::parse(out)["buildcode"], code);
  }
  json bad = json::parse(code);
  bad.erase("level");
  // A refused build ends the program with status 2 and the key named in the error text, whether it
  // fails for a missing key, a bad range or a build that is neither text nor object.
  EXPECT_EQ(run({{"build", bad}, {"run", false}}, out), 2);
  EXPECT_NE(out.find("\"level\""), std::string::npos) << out;
  EXPECT_EQ(run({{"build", 5}}, out), 2);
  // Parsed afresh, because the earlier copy has lost its level and would be refused for that
  // first.
  bad = json::parse(code);
  bad["halvericref"] = 99999;
  EXPECT_EQ(run({{"build", bad}, {"run", false}}, out), 2);
  EXPECT_NE(out.find("\"halvericref\" is out of range"), std::string::npos) << out;
}

}  // namespace
