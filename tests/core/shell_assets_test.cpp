// The assets the app reads: every translation key the code uses exists in
// every language, and every picture the tables name exists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "appcore/buildexchange.h"
#include "appcore/showcase.h"
#include "appcore/themes.h"
#include "appcore/translations.h"
#include "calc/artifactsets.h"
#include "calc/tables.h"
#include "calc/weapontable.h"
#include "tests/core/source_folders.h"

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
  for (const std::string& dir : qmtest::sourceFolders()) {
    if (dir == "tools") continue;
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

// The code without its comments (a quoted text in a comment is no text of
// the app); string, raw string and character literals are kept whole.
std::string withoutComments(const std::string& code) {
  std::string out;
  out.reserve(code.size());
  std::size_t i = 0;
  auto copyQuoted = [&](char quote) {
    out += code[i++];
    while (i < code.size() && code[i] != quote) {
      if (code[i] == '\\' && i + 1 < code.size()) out += code[i++];
      out += code[i++];
    }
    if (i < code.size()) out += code[i++];
  };
  while (i < code.size()) {
    if (code.compare(i, 2, "//") == 0) {
      while (i < code.size() && code[i] != '\n') ++i;
    } else if (code.compare(i, 2, "/*") == 0) {
      const std::size_t end = code.find("*/", i + 2);
      i = end == std::string::npos ? code.size() : end + 2;
      out += ' ';
    } else if (code.compare(i, 2, "R\"") == 0 && (i == 0 || !std::isalnum(static_cast<unsigned char>(code[i - 1])))) {
      const std::size_t open = code.find('(', i);
      const std::string close = ")" + code.substr(i + 2, open - i - 2) + "\"";
      const std::size_t end = code.find(close, open);
      const std::size_t stop = end == std::string::npos ? code.size() : end + close.size();
      out.append(code, i, stop - i);
      i = stop;
    } else if (code[i] == '"') {
      copyQuoted('"');
    } else if (code[i] == '\'' && (i == 0 || !std::isxdigit(static_cast<unsigned char>(code[i - 1])))) {
      copyQuoted('\'');  // not a digit separator
    } else {
      out += code[i++];
    }
  }
  return out;
}

// Literal keys of T("...") calls, QM_KEY("...") marks and K("...") pieces of
// the tables, with the file that uses them.
std::map<std::string, std::string> keysUsedInCode() {
  static const std::regex call(R"re(\b(?:T|QM_KEY|K)\(\s*"((?:[^"\\]|\\.)*)"\s*[,)])re");
  std::map<std::string, std::string> keys;
  for (const fs::path& p : sourceFiles()) {
    std::string text = withoutComments(slurp(p));
    for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator(); ++it)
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
  const char* const misspelt[] = {"Addtional", "addtional", "equiped",  "mainsstat", "Strengh",
                                  "Cyro",      "poleram",   "charater", "Elmental",  "charing "};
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

// The key a notice's text is shown by: the text itself when English has it,
// else the key of its lead ("Failed to get %1"), as showNotice looks it up.
std::string shownKey(const nlohmann::json& en, const std::string& text) {
  if (en.contains(text)) return text;
  if (std::optional<qm::NoticeLead> lead = qm::noticeLead(text)) return lead->key;
  return text;
}

// The texts of the snack bars, as the code writes them: literal messages of
// errorNotice and failureNotice, and whole "Error: ..." texts handed on as
// values (a literal that a "+" extends is a lead, not a text).
std::map<std::string, std::string> noticeTextsInCode() {
  static const std::regex notice(R"re(\b(errorNotice|failureNotice)\(\s*"((?:[^"\\]|\\.)*)"\s*\))re");
  static const std::regex error(R"re("(Error: (?:[^"\\]|\\.)+)"(\s*\+)?)re");
  std::map<std::string, std::string> texts;
  for (const fs::path& p : sourceFiles()) {
    const std::string text = withoutComments(slurp(p));
    const std::string file = fs::relative(p, kRoot).string();
    for (auto it = std::sregex_iterator(text.begin(), text.end(), notice); it != std::sregex_iterator(); ++it) {
      std::string t = unescape((*it)[2].str());
      if ((*it)[1] == "errorNotice" && !t.starts_with("Error: ")) t = "Error: " + t;
      texts.emplace(t, file);
    }
    for (auto it = std::sregex_iterator(text.begin(), text.end(), error); it != std::sregex_iterator(); ++it) {
      const std::string t = unescape((*it)[1].str());
      if (!(*it)[2].matched && std::ranges::find(qm::kNoticeLeads, t) == std::end(qm::kNoticeLeads))
        texts.emplace(t, file);
    }
  }
  return texts;
}

qm::HttpReply failed(qm::HttpFailure f, std::string error = {}) { return {0, "", std::move(error), f}; }

// Everything the app can show goes through the translation lookup as one of
// these: a key of the code or of a table, a notice, or a failure made of a
// lead and a detail. Each has a text in every language, with the same
// places for its values.
TEST(ShellAssets, EveryTextTheAppCanShowIsInEveryLanguage) {
  const nlohmann::json en = language("en");
  std::map<std::string, std::string> texts = keysUsedInCode();
  texts.merge(noticeTextsInCode());
  EXPECT_TRUE(texts.contains("Error: the clipboard holds no text"));
  EXPECT_TRUE(texts.contains("Error: the share reply holds no build id"));
  for (std::string_view lead : qm::kNoticeLeads) texts.emplace(std::string(lead) + "%1", "kNoticeLeads");
  // The pickers' names: the page shows only the equipped weapon's and sets', so
  // a name that no character starts with would go unseen.
  for (std::string_view type : qm::kWeaponTypes)
    for (const auto& e : qm::weaponPickerList(type)) texts.emplace(std::string(e.name), "the weapon picker");
  for (const auto& e : qm::artifactSetPickerList()) texts.emplace(std::string(e.name), "the set picker");

  // The notices the makers build, and what the failures of each exchange read as.
  using qm::HttpFailure;
  std::vector<std::string> shown;
  for (const qm::Notice& n :
       {qm::loadingNotice(), qm::savedBuildNotice(false), qm::savedBuildNotice(true), qm::unreleasedNotice(),
        qm::copiedNotice(), qm::sharingNotSetUpNotice(), qm::sharingNeedsSecureServerNotice(),
        qm::importNotSetUpNotice(), qm::webSiteNotSetUpNotice(), qm::errorNotice("Could not launch https://x.test/")})
    shown.push_back(n.text);
  for (qm::BuildFault f :
       {qm::BuildFault::none, qm::BuildFault::notBuildCode, qm::BuildFault::missingKey, qm::BuildFault::badValue}) {
    qm::BuildResult r;
    r.fault = f;
    r.faultKey = "level";
    shown.push_back(qm::buildErrorNotice(r).text);
    shown.push_back(qm::refusedBuildNotice(r, "{}").text);
  }
  qm::BuildResult capped;
  capped.capped = {"manualnormalatk"};
  shown.push_back(qm::cappedRatiosNotice(capped).value().text);
  const qm::HttpReply replies[] = {
      {404, "", "", HttpFailure::None},
      {500, "{}", "", HttpFailure::None},
      {200, "not json", "", HttpFailure::None},
      {200, "[1]", "", HttpFailure::None},
      failed(HttpFailure::Network, "Connection refused"),
      failed(HttpFailure::BadAddress),
      failed(HttpFailure::Insecure),
      failed(HttpFailure::TimedOut),
      failed(HttpFailure::TooLarge),
      failed(HttpFailure::Redirect),
      failed(HttpFailure::TooDeep),
      failed(HttpFailure::Unreadable),
      {0, "", "", HttpFailure::NoRedirectAddress, 302},
      {0, "", "", HttpFailure::InterimReply, 101},
      failed(HttpFailure::Incomplete),
  };
  for (const qm::HttpReply& r : replies) {
    if (qm::ShareReply s = qm::parseShareReply(r); !s.ok) shown.push_back(s.error);
    if (qm::ShowcaseFetch f = qm::parseShowcaseReply(r); !f.ok) shown.push_back(f.error);
  }
  for (const std::string& t : shown) {
    const std::string key = shownKey(en, t);
    EXPECT_TRUE(en.contains(key)) << "\"" << t << "\" is shown but en.json has neither it nor its lead";
    texts.emplace(key, "a notice");
  }

  auto places = [](const std::string& t) {
    std::multiset<std::string> out;
    static const std::regex place("%[0-9]");
    for (auto it = std::sregex_iterator(t.begin(), t.end(), place); it != std::sregex_iterator(); ++it)
      out.insert(it->str());
    return out;
  };
  for (const std::string lang : {"en", "zh", "ja"}) {
    const nlohmann::json table = language(lang);
    for (const auto& [text, from] : texts) {
      if (!table.contains(text)) {
        ADD_FAILURE() << lang << ".json lacks \"" << text << "\" (from " << from << ")";
        continue;
      }
      const std::string shownText = table[text].get<std::string>();
      EXPECT_FALSE(shownText.empty()) << lang << ": " << text;
      EXPECT_EQ(places(shownText), places(text)) << lang << ": " << text << " -> " << shownText;
    }
  }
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
    for (auto it = std::sregex_iterator(text.begin(), text.end(), literal); it != std::sregex_iterator(); ++it)
      wanted.insert((*it)[1].str());
  }
  wanted.insert("images/placeholder.png");
  EXPECT_GT(wanted.size(), 100u);
  for (const std::string& path : wanted) {
    EXPECT_FALSE(path.empty());
    EXPECT_TRUE(fs::is_regular_file(kRoot / "assets" / path)) << path << " is missing: run python3 tools/gen_images.py";
  }
}

// Every row's tint names a swatch (a misspelt one would leave the character
// with the plain fallback theme), and its theme index shows it.
TEST(ShellAssets, ThemeSwatchOfEachCharacterIsItsTint) {
  for (const qm::CharacterInfo& c : qm::characterinfo()) {
    SCOPED_TRACE(c.key);
    ASSERT_TRUE(qm::hueByName(c.tcolor).has_value()) << c.tcolor;
    EXPECT_EQ(qm::themeHue(c.color), qm::hueByName(c.tcolor));
    EXPECT_FALSE(qm::themeColors(c.color).fallback);
  }
  for (int outside : {-1, static_cast<int>(qm::kCharacterCount)}) EXPECT_FALSE(qm::themeHue(outside)) << outside;
}

}  // namespace
