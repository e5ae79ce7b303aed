// A weapon or an artifact set is written in one place: besides its state
// variables and its rows in the stat tables (where the panel's order among
// all sources is the point), only its .def row, its passive entry and the
// character rows that name it as a default name it as a whole word.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cctype>
#include <map>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "calc/ids.h"

namespace {

namespace fs = std::filesystem;

// The hand-written source, tests aside.
const char* const kFolders[] = {"calc", "app", "page", "dialogs", "pages", "widgets", "shell", "platform", "tools"};

struct SourceFile {
  std::string path;  // relative to the source root
  std::string text;
};

const std::vector<SourceFile>& sources() {
  static const std::vector<SourceFile> files = [] {
    std::vector<SourceFile> out;
    const fs::path root(QM_SOURCE_DIR);
    for (const char* folder : kFolders) {
      if (!fs::exists(root / folder)) continue;
      for (const auto& e : fs::recursive_directory_iterator(root / folder)) {
        if (!e.is_regular_file()) continue;
        const std::string ext = e.path().extension().string();
        if (ext != ".cpp" && ext != ".h" && ext != ".def" && ext != ".py" && ext != ".sh") continue;
        std::ifstream in(e.path());
        std::stringstream ss;
        ss << in.rdbuf();
        out.push_back({fs::relative(e.path(), root).generic_string(), ss.str()});
      }
    }
    return out;
  }();
  return files;
}

bool wordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Whether `word` occurs in `text` with no word character on either side.
bool hasWord(std::string_view text, std::string_view word) {
  for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
    const bool startOk = at == 0 || !wordChar(text[at - 1]);
    const std::size_t end = at + word.size();
    const bool endOk = end == text.size() || !wordChar(text[end]);
    if (startOk && endOk) return true;
  }
  return false;
}

bool statTable(std::string_view path) { return path.starts_with("calc/statpanels_"); }

// Every name of `names` found outside the allowed files, by file.
std::map<std::string, std::vector<std::string>> strays(std::span<const std::string_view> names,
                                                        const std::set<std::string>& allowed) {
  std::map<std::string, std::vector<std::string>> out;
  for (std::string_view n : names)
    for (const SourceFile& f : sources())
      if (!allowed.count(f.path) && !statTable(f.path) && hasWord(f.text, n)) out[std::string(n)].push_back(f.path);
  return out;
}

TEST(OneHome, WordSearchFindsWholeWordsOnly) {
  EXPECT_TRUE(hasWord("is(s.weapon, W::dunvekar)", "dunvekar"));
  EXPECT_TRUE(hasWord("dunvekar", "dunvekar"));
  EXPECT_FALSE(hasWord("&S::dunvekarOn", "dunvekar"));
  EXPECT_FALSE(hasWord("kDunvekar dunvekar2", "dunvekar"));
}

TEST(OneHome, SourcesAreFound) {
  // A wrong root would pass every check below with nothing read.
  std::set<std::string> paths;
  for (const SourceFile& f : sources()) paths.insert(f.path);
  EXPECT_TRUE(paths.count("calc/weapons.def"));
  EXPECT_TRUE(paths.count("calc/variables.def"));
  EXPECT_GT(paths.size(), 100u);
}

TEST(OneHome, AWeaponIsNamedOnlyInItsRowAndItsPassive) {
  // A character's row names its default weapon.
  const std::set<std::string> allowed = {"calc/weapons.def", "calc/weaponpassives.cpp", "calc/variables.def",
                                         "calc/characters.def"};
  const auto found = strays(qm::ids::kWeaponNames, allowed);
  for (const auto& [name, files] : found)
    for (const std::string& f : files) ADD_FAILURE() << name << " is named in " << f;
}

TEST(OneHome, ASetIsNamedOnlyInItsRowAndItsPassive) {
  const std::set<std::string> allowed = {"calc/artifactsets.def", "calc/setpassives.cpp", "calc/variables.def"};
  const auto found = strays(qm::ids::kArtifactSetNames, allowed);
  for (const auto& [name, files] : found)
    for (const std::string& f : files) ADD_FAILURE() << name << " is named in " << f;
}

}  // namespace
