// The assets the app reads: every translation key the code uses exists in
// every language, and every picture the tables name exists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/core/themes.h"
#include "app/core/translations.h"
#include "calc/artifactsets.h"
#include "calc/tables.h"
#include "calc/weapontable.h"

namespace {

namespace fs = std::filesystem;
const fs::path kRoot = QM_SOURCE_DIR;

std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Every file of the app's own code (no tests, no tools).
std::vector<fs::path> sourceFiles() {
  std::vector<fs::path> out;
  for (const char* dir : {"app", "page", "dialogs", "pages", "platform", "calc"}) {
    if (!fs::exists(kRoot / dir)) continue;
    for (const auto& e : fs::recursive_directory_iterator(kRoot / dir)) {
      auto ext = e.path().extension();
      if (ext == ".cpp" || ext == ".h" || ext == ".def") out.push_back(e.path());
    }
  }
  return out;
}

std::string unescape(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      char n = s[++i];
      out += n == 'n' ? '\n' : n;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Literal keys of T("...") calls and QM_KEY("...") marks, with the file that uses them.
std::map<std::string, std::string> keysUsedInCode() {
  static const std::regex call(R"re(\b(?:T|QM_KEY)\(\s*"((?:[^"\\]|\\.)*)"\s*\))re");
  std::map<std::string, std::string> keys;
  for (const fs::path& p : sourceFiles()) {
    std::string text = slurp(p);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator();
         ++it)
      keys.emplace(unescape((*it)[1].str()), fs::relative(p, kRoot).string());
  }
  return keys;
}

nlohmann::json language(const std::string& lang) {
  return nlohmann::json::parse(slurp(kRoot / "assets/langs" / (lang + ".json")));
}

TEST(ShellAssets, LanguageFilesAreObjectsOfTexts) {
  for (const std::string lang : {"en", "zh", "ja"}) {
    SCOPED_TRACE(lang);
    qm::Translations t;
    EXPECT_EQ(t.load(lang, slurp(kRoot / "assets/langs" / (lang + ".json"))), "");
    EXPECT_FALSE(t.keys(lang).empty());
  }
  // The notice language is chosen by these exact translations.
  EXPECT_EQ(language("en")["Star"], "Star");
  EXPECT_EQ(language("zh")["Star"], "星级");
  EXPECT_EQ(language("ja")["Star"], "スター");
  EXPECT_EQ(language("zh")["Recommended Video"], "推荐视频&专栏");
  EXPECT_NE(language("ja")["Recommended Video"], "推荐视频&专栏");
}

TEST(ShellAssets, EveryKeyTheCodeUsesIsInEnglish) {
  nlohmann::json en = language("en");
  auto used = keysUsedInCode();
  EXPECT_FALSE(used.empty());
  for (const auto& [key, file] : used)
    EXPECT_TRUE(en.contains(key)) << "key \"" << key << "\" (used in " << file
                                  << ") is missing from assets/langs/en.json";
  for (const qm::CharacterInfo& c : qm::characterinfo())
    EXPECT_TRUE(en.contains(std::string(c.key))) << "character key " << c.key;
}

// The keys are the texts as first written and stay so; the English file
// words them properly: a blank after a stop, comma or colon that ends a
// word, and none of the keys' misspellings.
TEST(ShellAssets, EnglishTextsKeepTheirBlanksAndSpelling) {
  const nlohmann::json en = language("en");
  const std::regex runTogether(R"([a-z0-9)][.,:][A-Za-z])");
  const char* const misspelt[] = {"Addtional", "addtional", "equiped", "mainsstat", "Strengh",
                                  "Cyro",      "poleram",   "charater", "Elmental", "charing "};
  for (auto it = en.begin(); it != en.end(); ++it) {
    const std::string text = it.value().get<std::string>();
    EXPECT_FALSE(std::regex_search(text, runTogether)) << it.key() << " -> " << text;
    for (const char* m : misspelt) EXPECT_EQ(text.find(m), std::string::npos) << it.key() << " -> " << text;
  }
}

TEST(ShellAssets, EveryEnglishKeyHasAChineseAndAJapaneseText) {
  nlohmann::json en = language("en");
  for (const std::string lang : {"zh", "ja"}) {
    nlohmann::json other = language(lang);
    for (auto it = en.begin(); it != en.end(); ++it) {
      ASSERT_TRUE(other.contains(it.key())) << lang << ".json lacks \"" << it.key() << "\"";
      EXPECT_FALSE(other[it.key()].get<std::string>().empty()) << lang << " " << it.key();
    }
    for (auto it = other.begin(); it != other.end(); ++it)
      EXPECT_TRUE(en.contains(it.key())) << lang << ".json has \"" << it.key() << "\" that en.json lacks";
  }
  // Character names are written in each language's own script.
  nlohmann::json zh = language("zh");
  for (const qm::CharacterInfo& c : qm::characterinfo())
    EXPECT_NE(zh[std::string(c.key)], en[std::string(c.key)]) << c.key;
}

TEST(ShellAssets, EveryPictureTheTablesNameExists) {
  std::set<std::string> wanted;
  for (const qm::CharacterInfo& c : qm::characterinfo()) {
    wanted.emplace(c.iconimage);
    wanted.emplace(c.splashimage);
  }
  for (std::string_view type : qm::kWeaponTypes)
    for (const auto& e : qm::weaponPickerList(type)) {
      wanted.emplace(e.image);
      EXPECT_EQ(qm::weaponImage(e.key), e.image) << e.key;
    }
  for (const auto& e : qm::artifactSetPickerList()) wanted.emplace(e.image);
  // Paths written anywhere in the code, and the app's own fallback picture.
  static const std::regex literal(R"re("(images/[A-Za-z0-9_./-]+\.(?:png|jpg))")re");
  for (const fs::path& p : sourceFiles()) {
    std::string text = slurp(p);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), literal); it != std::sregex_iterator();
         ++it)
      wanted.insert((*it)[1].str());
  }
  wanted.insert("images/placeholder.png");
  EXPECT_GT(wanted.size(), 100u);
  for (const std::string& path : wanted) {
    EXPECT_FALSE(path.empty());
    EXPECT_TRUE(fs::is_regular_file(kRoot / "assets" / path))
        << path << " is missing: run python3 tools/gen_images.py";
  }
}

TEST(ShellAssets, ThemeSwatchOfEachCharacterIsItsTint) {
  for (const qm::CharacterInfo& c : qm::characterinfo()) {
    SCOPED_TRACE(c.key);
    ASSERT_TRUE(c.color >= 0 && c.color < qm::kThemeCount);
    EXPECT_EQ(qm::themeHue(c.color), qm::hueByName(c.tcolor));
  }
}

}  // namespace
