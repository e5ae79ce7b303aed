/*
 * Picks the interface language and looks up its texts. A system locale name or a saved choice is
 * matched against supportedLocales(), languageFile names the file for the result, and load turns
 * that file's text, read by the caller, into a table kept per language. lookup then tries the
 * current language, English and finally the key itself, noting keys found in neither table.
 */
#include "appcore/translations.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

namespace qm {

// Order matters: pickStartLocale falls back to the first entry. An empty country accepts any
// country, while zh needs CN.
const std::vector<LocaleId>& supportedLocales() {
  static const std::vector<LocaleId> locales{{"en", ""}, {"zh", "CN"}, {"ja", ""}};
  return locales;
}

std::optional<LocaleId> parseSavedLocale(std::string_view text) {
  for (const LocaleId& l : supportedLocales())
    if (l.text() == text) return l;
  return std::nullopt;
}

LocaleId pickStartLocale(std::string_view name) {
  // "zh_Hans_CN.UTF-8" is cut at the dot, splits into zh, Hans and CN, and gives zh with CN;
  // "zh_TW" matches no entry and gives en.
  name = name.substr(0, name.find_first_of(".@"));
  std::vector<std::string> parts;
  std::size_t start = 0;
  // The <= lets an empty name through once as an empty part; after the last part, start is size +
  // 1 and the loop ends.
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("_-", start);
    if (end == std::string_view::npos) end = name.size();
    parts.emplace_back(name.substr(start, end - start));
    start = end + 1;
  }
  std::string language = parts.empty() ? "" : parts[0];
  std::transform(language.begin(), language.end(), language.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  static const std::pair<const char*, const char*> kDeprecated[] = {
      {"iw", "he"}, {"in", "id"}, {"ji", "yi"}, {"jw", "jv"}, {"mo", "ro"}};
  for (auto [from, to] : kDeprecated)
    if (language == from) language = to;
  // The country is the first two-letter or three-digit part after the language
  // (a four-letter script such as "Hans" is skipped).
  std::string country;
  for (std::size_t i = 1; i < parts.size(); ++i) {
    const std::string& p = parts[i];
    bool region = (p.size() == 2 && std::isalpha(static_cast<unsigned char>(p[0])) &&
                   std::isalpha(static_cast<unsigned char>(p[1]))) ||
                  (p.size() == 3 && std::all_of(p.begin(), p.end(), [](unsigned char c) { return std::isdigit(c); }));
    if (region) {
      country = p;
      std::transform(country.begin(), country.end(), country.begin(),
                     [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
      break;
    }
  }
  for (const LocaleId& l : supportedLocales())
    if (l.language == language && (l.country.empty() || l.country == country)) return l;
  return supportedLocales().front();
}

// The country plays no part: zh with CN gives langs/zh.json.
std::string languageFile(const LocaleId& locale) { return "langs/" + locale.language + ".json"; }

std::string Translations::load(const std::string& language, const std::string& jsonText) {
  // Parses without exceptions: broken text gives a discarded value, which is not an object, so the
  // language's previous table stays.
  nlohmann::json j = nlohmann::json::parse(jsonText, nullptr, false);
  if (!j.is_object()) return "langs/" + language + ".json is not a JSON object";
  Table t;
  std::string error;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.value().is_string())
      t[it.key()] = it.value().get<std::string>();
    else
      error = "langs/" + language + ".json: value of '" + it.key() + "' is not a text";
  }
  // The readable texts are stored even when error is set, so a non-empty return can still mean a
  // replaced table; error names the last bad value.
  tables_[language] = std::move(t);
  return error;
}

// The pointer leads into tables_ and must not be kept across a load of the same language.
const std::string* Translations::find(const std::string& language, std::string_view key) const {
  auto t = tables_.find(language);
  if (t == tables_.end()) return nullptr;
  auto it = t->second.find(std::string(key));
  return it == t->second.end() ? nullptr : &it->second;
}

std::string Translations::lookup(std::string_view key) const {
  if (const std::string* v = find(current_, key)) return *v;
  if (const std::string* v = find("en", key)) return *v;
  // Bounded: assembled notices may pass through here as well.
  if (missing_.size() < 1000 && !missing_.contains(key)) missing_.emplace(key);
  return std::string(key);
}

bool Translations::has(const std::string& language, std::string_view key) const {
  return find(language, key) != nullptr;
}

std::vector<std::string> Translations::keys(const std::string& language) const {
  std::vector<std::string> out;
  auto t = tables_.find(language);
  if (t != tables_.end())
    for (const auto& [k, v] : t->second) out.push_back(k);
  // Sorted so that the result does not depend on how Table orders its keys.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace qm
