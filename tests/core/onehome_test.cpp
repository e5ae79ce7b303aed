// A weapon or an artifact set is written in one place: besides its state
// variables and its rows in the stat tables (where the panel's order among
// all sources is the point), only its .def row, its passive entry and the
// character rows that name it as a default name it as a whole word.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/ids.h"
#include "tests/core/scratch.h"
#include "tests/core/source_folders.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

struct SourceFile {
  std::string path;  // relative to the source root
  std::string text;
};

// The static is filled on the first call and kept for the rest of the program, so every test
// shares one read of the tree and may hold references into it.
const std::vector<SourceFile>& sources() {
  static const std::vector<SourceFile> files = [] {
    // The map gives one entry per path, even if two listed folders overlap, and sorts by path.
    // Reports therefore come out in the same order whatever order the directory iterator uses.
    std::map<std::string, std::string> read;
    const fs::path root(QM_SOURCE_DIR);
    for (const std::string& folder : qmtest::sourceFolders()) {
      // recursive_directory_iterator throws on a folder that does not exist, so a listed folder
      // missing from this checkout is passed over.
      if (!fs::exists(root / folder)) continue;
      for (const auto& e : fs::recursive_directory_iterator(root / folder)) {
        if (!e.is_regular_file()) continue;
        const std::string ext = e.path().extension().string();
        // The word and amount searches see only these extensions. A name in a .inc, .cmake or
        // extensionless file is left to the shell check, whose cases below cover those.
        if (ext != ".cpp" && ext != ".h" && ext != ".def" && ext != ".py" && ext != ".sh") continue;
        std::ifstream in(e.path());
        std::stringstream ss;
        ss << in.rdbuf();
        // generic_string() writes forward slashes on every platform, which the literal paths in
        // the tests and the "calc/" prefix tests depend on.
        read[fs::relative(e.path(), root).generic_string()] = ss.str();
      }
    }
    std::vector<SourceFile> out;
    for (auto& [path, text] : read) out.push_back({path, std::move(text)});
    return out;
  }();
  return files;
}

// The cast matters: std::isalnum is undefined for negative values, and a plain char holding a
// non-ASCII byte can be negative.
bool wordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Whether `word` occurs in `text` with no word character on either side.
bool hasWord(std::string_view text, std::string_view word) {
  // A hit inside a longer word does not end the search. It resumes one character further on, so a
  // whole word later in the text is still found.
  for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
    const bool startOk = at == 0 || !wordChar(text[at - 1]);
    // The end of the text counts as a boundary just like its start, so a text that is exactly the
    // word matches.
    const std::size_t end = at + word.size();
    const bool endOk = end == text.size() || !wordChar(text[end]);
    if (startOk && endOk) return true;
  }
  return false;
}

// Matches by path prefix, so a new stat table file is exempt as soon as its name starts with
// statpanels_. strays() applies this itself, which is why the tests' allowed lists do not mention
// these files.
bool statTable(std::string_view path) { return path.starts_with("calc/statpanels_"); }

// Every name of `names` found outside the allowed files, by file.
std::map<std::string, std::vector<std::string>> strays(std::span<const std::string_view> names,
                                                       const std::set<std::string>& allowed) {
  // A name gets a key only once it is found somewhere, so an empty map means a pass. A file is
  // listed once per name, however often the name occurs in it.
  std::map<std::string, std::vector<std::string>> out;
  for (std::string_view n : names)
    for (const SourceFile& f : sources())
      if (!allowed.count(f.path) && !statTable(f.path) && hasWord(f.text, n)) out[std::string(n)].push_back(f.path);
  return out;
}

using Files = std::vector<std::pair<std::string, std::string>>;

// The check of tools/check_character_homes.sh (ctest CharacterHomes), run on
// a small tree: two characters and a weapon with their homes, a talent table,
// and the cases' files.
qmtest::Ran homeCheckOn(const Files& files) {
  const qmtest::ScratchDir root;
  const auto write = [&](const std::string& rel, const std::string& body) { root.write(rel, body); };
  // The cases rely on these rows: 10000037 is the avatar id they must be refused for, also when
  // written 0x9896A5, while 10000038 belongs to no row and must pass.
  write("calc/characters.def",
        "QM_CHARACTER(faylinne, .en = \"Faylinne\", .showcaseAvatar = 10000037)\n"
        "QM_CHARACTER(tervane, .en = \"Tervane\", .showcaseAvatar = 10000049)\n"
        "QM_CHARACTER(diy, .en = \"Custom\", .showcaseAvatar = 0)\n");
  write("calc/weapons.def", "QM_WEAPON(skorvane, \"\", x)\n");
  write("calc/variables.def",
        "QM_VAR(bool, faylinnetalent1On, false, saved)\nQM_VAR(bool, skorvaneOn2, false, saved)\n");
  // "Orravail Bloom DMG" stands in one table only, so its text points to one character. "Charged
  // Attack DMG" stands in both, so a case that uses it must not be refused.
  write("calc/talents_data.h",
        "inline constexpr TalentRow faylinnetalents[] = {\n"
        "    {\"Orravail Bloom DMG\", {1}},\n    {\"Charged Attack DMG\", {1}},\n};\n"
        "inline constexpr TalentRow tervanetalents[] = {\n    {\"Charged Attack DMG\", {1}},\n};\n");
  write("calc/roster/faylinne.cpp", "void f(S& s) { s.faylinnetalent1On = true; }\n");
  write("calc/weaponpassives.cpp", "double g(const S& s) { return s.skorvaneOn2; }\n");
  // The cases' files go in last because a case may use the path of a base file, such as
  // calc/roster/faylinne.cpp, and it is the case's text that the check has to read.
  for (const auto& [path, text] : files) write(path, text);
  return qmtest::runCheck("check_character_homes.sh", root.path());
}

TEST(OneHome, TheHomeCheckPassesOnTheSource) {
  // Runs on the real source tree, not a scratch one. The script's output is attached so that a
  // failure shows which names it refused.
  const qmtest::Ran r = qmtest::runCheck("check_character_homes.sh", QM_SOURCE_DIR);
  EXPECT_EQ(r.status, 0) << r.output;
}

// One run over a file a case: the check names each file it refuses.
TEST(OneHome, TheHomeCheckFindsEveryWayOfNamingOne) {
  struct Case {
    const char* what;
    // A std::string and not a char pointer, because two cases hold a NUL byte. They are built with
    // an explicit length (12 for the PNG case) or the s suffix, so the text after the NUL
    // survives.
    std::string text;
    // Whether the report must name this case's file. False is checked as strictly as true: the
    // file must then be absent from the report.
    bool fails;
    const char* path = nullptr;  // calc/case<n>.cpp
  } cases[] = {
      {"a variable that starts with the id", "int a(S& s) { return s.faylinnetalent1On; }", true},
      {"a weapon's switch", "bool b(S& s) { return s.skorvaneOn2; }", true},
      {"a capitalised part of a name", "void onFaylinneC2Toggled();", true},
      {"the id as a word", "auto c = C::faylinne;", true},
      {"a key looked up by name", "find(\"faylinnetalent1On\");", true},
      {"a capitalised type name", "struct SkorvaneRow {};", true},
      {"an upper-case constant", "constexpr double FAYLINNE_C6_CD = 0.5;", true},
      {"an upper-case part after a prefix", "constexpr double kSKORVANE = 1;", true},
      {"a file of another extension", "x += s.faylinnetalent1On;", true, "calc/extra_bonus.inc"},
      {"a file with no extension", "x += s.faylinnetalent1On;", true, "tools/helper"},
      {"a showcase avatar id", "if (avatar == 10000037) x = 1;", true},
      {"an avatar id with digit separators", "if (avatar == 10'000'037) x = 1;", true},
      {"an avatar id in hexadecimal", "if (avatar == 0x9896A5u) x = 1;", true},
      {"an avatar id in a string", "reply[\"10000037\"] = 1;", true},
      {"a file with a byte that is not UTF-8", "// caf\xe9\nint a(S& s) { return s.faylinnetalent1On; }", true},
      {"a roster table indexed by a number", "auto n = ids::kCharacterNames[0];", true},
      {"a roster function indexed by a number", "auto r = characterinfo()[1];", true},
      {"a roster table's row taken by at()", "auto n = ids::kCharacterNames.at(0);", true},
      {"a roster function's row taken by at()", "auto r = characterinfo().at(1);", true},
      {"a number made a character", "auto c = static_cast<CharacterId>(1);", true},
      {"a switch over character indices", "switch (static_cast<int>(s.characterId())) {\n case 3: x = 1;\n}", true},
      {"a talent's display text", "K(\"Orravail Bloom\");", true},
      {"a display text that names her", "K(\"Faylinne's burst\");", true},
      {"an image path", "\"images/weapon/skorvane.png\"", true},
      {"the custom character in generic code", "s.diyOn = true;", true},
      {"the custom character where its special case is", "s.diyOn = true;", false, "calc/weapontable.cpp"},
      {"a line comment", "int d; // faylinnetalent1On moves here", false},
      {"a block comment", "/* skorvaneOn2 and\n faylinne */ int e;", false},
      {"a script comment", "# faylinnetalent1On\nx = 1\n", false, "tools/comment.py"},
      {"a comment after a script's code", "x = 1  # faylinnetalent1On\n", false, "tools/trailing.py"},
      {"a shell comment after code", "echo ok # faylinnetalent1On\n", false, "tools/trailing.sh"},
      {"a CMake bracket comment", "#[[ faylinnetalent1On\n]]\nset(X 1)\n", false, "tools/bracket.cmake"},
      {"a name after a '#' in a script's string", "print(\"#\", s.faylinnetalent1On)\n", true, "tools/hash.py"},
      {"a name after a shell's ${#...}", "n=${#list[@]}; echo faylinnetalent1On\n", true, "tools/count.sh"},
      {"a name after a '#' in a CMake string", "set(X \"#faylinnetalent1On\")\n", true, "tools/hash.cmake"},
      {"a name after '//' in a script", "n = total // 2; b = s.faylinnetalent1On\n", true, "tools/halves.py"},
      {"an id inside another word", "int notfaylinne = 0;", false},
      {"a talent text two characters share", "K(\"Charged Attack DMG\");", false},
      {"a number that is no avatar id", "int n = 10000038;", false},
      {"a roster table indexed by a variable", "auto n = ids::kCharacterNames[i];", false},
      {"a roster table's row taken by a variable", "auto n = ids::kCharacterNames.at(i);", false},
      {"a table of ten levels declared", "constexpr int kCharacterLevels[10] = {1, 10};", false},
      {"a switch over something else", "switch (level) {\n case 3: x = 1;\n}", false},
      {"a translation table", "{\"faylinnetalent1On\": \"x\"}", false, "tools/texts.json"},
      {"a binary file", std::string("PNG\0faylinne", 12), false, "tools/icon.png"},
      {"a name after a NUL byte", "// \0\nint a(S& s) { return s.faylinnetalent1On; }"s, true},
      {"nothing", "int f;", false},
  };
  Files files;
  // One file is pushed per case, so files.size() is the index of the current case and files[i]
  // belongs to cases[i] below. Paths given by hand must differ from each other, or two cases would
  // share one file.
  for (const Case& c : cases)
    files.push_back({c.path ? c.path : "calc/case" + std::to_string(files.size()) + ".cpp", c.text});
  const qmtest::Ran r = homeCheckOn(files);
  SCOPED_TRACE("the check's report:\n" + r.output);
  // The exit status says nothing about a single case here, since many files fail in the same run.
  // Each is judged by the text " in <path>:" in the report, so a change to the script's wording
  // must be followed here.
  for (std::size_t i = 0; i < files.size(); ++i)
    EXPECT_EQ(r.output.find(" in " + files[i].first + ":") != std::string::npos, cases[i].fails) << cases[i].what;
}

// Each call builds its own tree because the exit status covers a whole run. The lines expecting 0
// also show that the base tree passes by itself, without which the lines expecting a failure would
// prove nothing.
TEST(OneHome, TheHomeCheckAllowsTheHomes) {
  // The character's own file and amounts header and the weapon's passive
  // entry may name them; another character's file or header may not.
  EXPECT_EQ(homeCheckOn({{"calc/roster/faylinne.cpp", "int x(S& s) { return s.faylinnetalent1On; }"}}).status, 0);
  EXPECT_EQ(homeCheckOn({{"calc/roster/faylinne.h", "int x(S& s) { return s.faylinnetalent1On; }"}}).status, 0);
  EXPECT_NE(homeCheckOn({{"calc/roster/tervane.h", "int x(S& s) { return s.faylinnetalent1On; }"}}).status, 0);
  EXPECT_EQ(homeCheckOn({{"calc/weaponpassives.cpp", "int x(S& s) { return s.skorvaneOn2; }"}}).status, 0);
  EXPECT_NE(homeCheckOn({{"calc/roster/tervane.cpp", "int x(S& s) { return s.faylinnetalent1On; }"}}).status, 0);
}

TEST(OneHome, WordSearchFindsWholeWordsOnly) {
  EXPECT_TRUE(hasWord("is(s.weapon, W::dunvekar)", "dunvekar"));
  EXPECT_TRUE(hasWord("dunvekar", "dunvekar"));
  // The colon before the word is a boundary, but the O after it is a word character, so the
  // variable dunvekarOn does not count as naming the weapon.
  EXPECT_FALSE(hasWord("&S::dunvekarOn", "dunvekar"));
  // The search is case-sensitive, so kDunvekar is no hit at all, and the second word is turned
  // down for the 2 that follows it.
  EXPECT_FALSE(hasWord("kDunvekar dunvekar2", "dunvekar"));
}

TEST(OneHome, SourcesAreFound) {
  // A wrong root would pass every check below with nothing read.
  std::set<std::string> paths;
  for (const SourceFile& f : sources()) paths.insert(f.path);
  EXPECT_TRUE(paths.count("calc/weapons.def"));
  EXPECT_TRUE(paths.count("calc/variables.def"));
  // A floor, not an exact count, so adding or removing a few files needs no change here while a
  // largely unread tree still fails.
  EXPECT_GT(paths.size(), 100u);
}

TEST(OneHome, AWeaponIsNamedOnlyInItsRowAndItsPassive) {
  // A character's row names its default weapon; the home check lists the
  // names it allows.
  const std::set<std::string> allowed = {"calc/weapons.def", "calc/weaponpassives.cpp", "calc/variables.def",
                                         "calc/characters.def", "tools/check_character_homes.sh"};
  // The allowed entries are compared with whole relative paths, so renaming or moving one of those
  // files means changing its entry too.
  const auto found = strays(qm::ids::kWeaponNames, allowed);
  for (const auto& [name, files] : found)
    for (const std::string& f : files) ADD_FAILURE() << name << " is named in " << f;
}

TEST(OneHome, ASetIsNamedOnlyInItsRowAndItsPassive) {
  // Unlike the weapon list, this one leaves out calc/characters.def, so a character row that names
  // a set is reported.
  const std::set<std::string> allowed = {"calc/artifactsets.def", "calc/setpassives.cpp", "calc/variables.def"};
  const auto found = strays(qm::ids::kArtifactSetNames, allowed);
  for (const auto& [name, files] : found)
    for (const std::string& f : files) ADD_FAILURE() << name << " is named in " << f;
}

// ---- An amount of the state is written once ------------------------------------

std::string collapsedBlanks(std::string_view text) {
  // Runs of blanks and line breaks become one space, and those at either end go: "\n  a  +\n b "
  // gives "a + b". Blanks are not removed altogether, so "a+b" and "a + b" remain different
  // expressions.
  std::string out;
  for (char c : text) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      // The empty test drops leading blanks, and the back() test keeps a run down to a single
      // space.
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Returns an empty string when no word character stands at `at`, which the caller uses to reject a
// parameter without a name. `at` must not lie past the end of the text, or substr throws.
std::string identifierAt(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && wordChar(text[end])) ++end;
  return std::string(text.substr(at, end - at));
}

// The text with every whole word `from` written `to`.
std::string renamed(std::string text, const std::string& from, const std::string& to) {
  if (from == to) return text;
  // Resuming after to.size() characters steps over the text just written, so it is not renamed
  // again. The one caller passes "s", so after a part-word hit the search goes on at the next
  // character.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    // The boundary test keeps a short parameter name from changing other words: with x to s,
    // "max(x, 1)" becomes "max(s, 1)".
    const bool whole =
        (at == 0 || !wordChar(text[at - 1])) && (at + from.size() == text.size() || !wordChar(text[at + from.size()]));
    if (whole) text.replace(at, from.size(), to);
  }
  return text;
}

// Where an expression of the state stands: a function that returns it alone,
// or a stat row's value written out (QM_NUM).
struct AmountSite {
  std::string where;  // "calc/setpassives.h: lumarraBonus"
  // Tells the two kinds of site apart for amountsWrittenTwice(), which reports an expression only
  // if at least one of its sites is a function.
  bool function = false;
};

// Every function of the state that only returns an expression, and every
// QM_NUM expression, by that expression (blanks collapsed, the state named s).
std::map<std::string, std::vector<AmountSite>> amountExpressions(const std::vector<SourceFile>& files) {
  // Sites are appended in the order of the files; within a file the CalcState functions come
  // first, then the S functions, then the rows. The messages list them in that order.
  std::map<std::string, std::vector<AmountSite>> out;
  for (const SourceFile& f : files) {
    const std::string_view text = f.text;
    // Only functions whose parameter list opens with one of these two spellings are considered.
    // The trailing space puts the parameter's name right after the match.
    for (std::string_view param : {"(const CalcState& ", "(const S& "}) {
      for (std::size_t at = text.find(param); at != std::string_view::npos; at = text.find(param, at + 1)) {
        // Walks back from the parenthesis to collect the function's name. A lambda has a ']'
        // there, so its name comes out empty and it is skipped below.
        std::size_t nameStart = at;
        while (nameStart > 0 && wordChar(text[nameStart - 1])) --nameStart;
        const std::string name(text.substr(nameStart, at - nameStart));
        const std::string var = identifierAt(text, at + param.size());
        // The cursor of the small parser below. Both lambdas capture it by reference, and each
        // successful take() moves it past its token.
        std::size_t p = at + param.size() + var.size();
        const auto skipBlanks = [&] {
          while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p]))) ++p;
        };
        // Skips blanks, then consumes the token if it comes next. On a mismatch only the blanks
        // are consumed.
        const auto take = [&](std::string_view token) {
          skipBlanks();
          if (!text.substr(p).starts_with(token)) return false;
          p += token.size();
          return true;
        };
        // The takes must stay in this order, since each starts where the last one stopped. A
        // second parameter, or a body that does not open with a return, stops the chain and the
        // function is ignored.
        if (name.empty() || var.empty() || !take(")") || !take("{") || !take("return ")) continue;
        const std::size_t bodyStart = p, bodyEnd = text.find(';', p);
        if (bodyEnd == std::string_view::npos) continue;
        p = bodyEnd + 1;
        // The closing brace must follow the first semicolon, so only a body made of a single
        // return statement counts as an amount.
        if (!take("}")) continue;
        // Renaming the parameter lets copies match whatever they call the state: "return
        // bPercent(x, x.finalER);" is filed under "bPercent(s, s.finalER)", the same key as a
        // function that names it s.
        out[renamed(collapsedBlanks(text.substr(bodyStart, bodyEnd - bodyStart)), var, "s")].push_back(
            {f.path + ": " + name, true});
      }
    }
    // A row's expression is filed as written apart from its blanks, without renaming, so it meets
    // a function's key only if the row calls the state s.
    constexpr std::string_view kRow = "QM_NUM(";
    for (std::size_t at = text.find(kRow); at != std::string_view::npos; at = text.find(kRow, at + 1)) {
      int depth = 1;
      std::size_t p = at + kRow.size();
      // Counts nested parentheses to find the one that closes the macro, and leaves p just past
      // it. For "QM_NUM(e(s, s.estack))" at 0, p ends at 22, and 22 - 1 - 0 - 7 gives the 14
      // characters of "e(s, s.estack)".
      for (; p < text.size() && depth > 0; ++p) depth += text[p] == '(' ? 1 : text[p] == ')' ? -1 : 0;
      out[collapsedBlanks(text.substr(at + kRow.size(), p - 1 - at - kRow.size()))].push_back(
          {f.path + ": a stat row's value", false});
    }
  }
  return out;
}

// Whether the expression reads a variable of the state (s.name).
bool readsTheState(std::string_view e) {
  // The character before must not be a word character, so "bonus.x" does not count, and a letter
  // must follow the dot. Passing the state on whole, as in "3 * refinement(s) + 9", is not a read.
  for (std::size_t at = e.find("s."); at != std::string_view::npos; at = e.find("s.", at + 1))
    if ((at == 0 || !wordChar(e[at - 1])) && at + 2 < e.size() && std::isalpha(static_cast<unsigned char>(e[at + 2])))
      return true;
  return false;
}

// An amount that reads the state has one function, which every row, chip and
// text calls: no second function returns the same, and no stat row writes it
// out again. Two rows may call one function alike.
std::vector<std::string> amountsWrittenTwice(const std::vector<SourceFile>& files) {
  std::vector<std::string> out;
  for (const auto& [expression, sites] : amountExpressions(files)) {
    // Expressions that read no variable directly may repeat, because two passives can have equal
    // constants by chance.
    if (sites.size() < 2 || !readsTheState(expression)) continue;
    // With rows alone there is no second definition: two rows holding "e(s, s.estack)" both call
    // the one function.
    if (std::none_of(sites.begin(), sites.end(), [](const AmountSite& a) { return a.function; })) continue;
    std::string where;
    for (const AmountSite& a : sites) where += (where.empty() ? "" : "; ") + a.where;
    out.push_back("\"" + expression + "\" is written in " + where);
  }
  return out;
}

TEST(OneHome, TheWrittenTwiceCheckFindsCopies) {
  // The samples hold two real copies, one between a function and a row and one between two
  // functions with different parameter names, and two repeats that must pass: cStep with dStep,
  // and kE with kE2.
  const std::vector<SourceFile> files = {
      {"calc/a.h",
       "inline Num aBonus(const CalcState& s) { return 8 * static_cast<long long>(s.a4num) + 10; }\n"
       "inline double bShare(const CalcState& x) {\n  return bPercent(x, x.finalER);\n}\n"
       "inline Num cStep(const CalcState& s) { return 3 * refinement(s) + 9; }\n"
       "inline Num dStep(const CalcState& s) { return 3 * refinement(s) + 9; }\n"},
      {"calc/b.cpp",
       "constexpr Row kA{K(\"A4\"), QM_NUM(8 * static_cast<long long>(s.a4num) + 10), Fmt::asIs};\n"
       "double bAgain(const S& s) { return bPercent(s, s.finalER); }\n"
       "constexpr Row kE{K(\"E\"), QM_NUM(e(s, s.estack)), Fmt::asIs};\n"
       "constexpr Row kE2{K(\"E\"), QM_NUM(e(s, s.estack)), Fmt::asIs};\n"},
  };
  const std::vector<std::string> found = amountsWrittenTwice(files);
  // An ASSERT, because the lines below index found[0] and found[1]. Their order is that of the
  // map's keys, where "8 * ..." sorts before "bPercent...".
  ASSERT_EQ(found.size(), 2u) << ::testing::PrintToString(found);
  // Equal constants of two passives, or one call in two rows, are no copy.
  EXPECT_NE(found[0].find("calc/a.h: aBonus; calc/b.cpp: a stat row's value"), std::string::npos) << found[0];
  EXPECT_NE(found[1].find("calc/a.h: bShare; calc/b.cpp: bAgain"), std::string::npos) << found[1];
}

TEST(OneHome, AnAmountOfTheStateIsWrittenOnce) {
  // Only calc/ is compared, which keeps the deliberate copies in the samples above out of the
  // result.
  std::vector<SourceFile> calc;
  for (const SourceFile& f : sources())
    if (f.path.starts_with("calc/")) calc.push_back(f);
  for (const std::string& copy : amountsWrittenTwice(calc)) ADD_FAILURE() << copy;
}

}  // namespace
