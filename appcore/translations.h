#pragma once
// The translation table: English keys, one file per language, a missing key
// falls back to English and then to the key itself.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qm {

struct LocaleId {
  std::string language;  // "en", "zh", "ja"
  std::string country;   // "CN" for Chinese, empty otherwise
  std::string text() const { return country.empty() ? language : language + "_" + country; }
  bool operator==(const LocaleId&) const = default;
};

// The supported locales in order: en, zh_CN, ja. English is the fallback.
const std::vector<LocaleId>& supportedLocales();

// A saved locale text ("en", "zh_CN", "ja"); nullopt when it names no supported locale.
std::optional<LocaleId> parseSavedLocale(std::string_view text);

// First start: the first supported locale whose language equals the system's
// (deprecated codes replaced) and, where it names a country, whose country
// equals the system's; otherwise English. Takes names like "zh_CN", "ja-JP",
// "zh_Hans_CN", "en_US.UTF-8".
LocaleId pickStartLocale(std::string_view systemLocaleName);

// The file of a language inside the assets folder, e.g. "langs/zh.json".
std::string languageFile(const LocaleId& locale);

class Translations {
 public:
  // Loads one language from a JSON object of strings; returns an error text,
  // empty on success. Values that are not strings are skipped and reported.
  std::string load(const std::string& language, const std::string& jsonText);

  bool hasLanguage(std::string_view language) const { return tables_.find(language) != tables_.end(); }
  void setLanguage(const std::string& language) { current_ = language; }
  const std::string& language() const { return current_; }

  // Current language, then English, then the key itself.
  std::string lookup(std::string_view key) const;
  bool has(const std::string& language, std::string_view key) const;
  std::vector<std::string> keys(const std::string& language) const;
  // Keys looked up since the last clear that no language has (they were
  // shown as the key itself).
  const std::set<std::string, std::less<>>& missingKeys() const { return missing_; }
  void clearMissingKeys() { missing_.clear(); }

 private:
  using Table = std::unordered_map<std::string, std::string>;
  const std::string* find(const std::string& language, std::string_view key) const;
  std::map<std::string, Table, std::less<>> tables_;
  std::string current_ = "en";
  mutable std::set<std::string, std::less<>> missing_;
};

}  // namespace qm
