/*
 * Builds the app's settings from defaults, then the settings file, then the environment, and
 * describes the result for the log. One table, kEntries, ties each setting's two names to its kind
 * and its member, and reading, listing and describing all walk it. Every value found goes through
 * apply, which checks length and form by kind and stores it or adds a warning. A refused value
 * leaves what an earlier source or the default had set.
 */
#include "appcore/settings.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "appcore/urls.h"

namespace qm {
namespace {

enum class Kind { Address, Name, Secret, Token, Millis, Text };

struct Entry {
  SettingName name;
  Kind kind;
  // The httpTimeoutMs row is null here because that member is an int, so code that follows this
  // pointer must rule out Kind::Millis first.
  std::string AppSettings::*text;  // null for the time-out
};

// The longest value each kind takes, in characters: far above any real one,
// low enough that a hostile value cannot slow the start or reach a header.
std::size_t maxChars(Kind k) {
  switch (k) {
    case Kind::Address: return 2048;
    case Kind::Name: return 64;
    // The deployment's upload token is 256 hexadecimal characters.
    case Kind::Token: return kMaxShareTokenChars;
    case Kind::Secret: return 64;
    // A whole number up to 600000, with room for leading zeros.
    case Kind::Millis: return 16;
    // A button's text on the web-links page.
    case Kind::Text: return 64;
  }
  return 64;
}

// Characters, not bytes: UTF-8 continuation bytes do not count.
std::size_t charCount(const std::string& v) {
  std::size_t n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx, so masking with 0xC0 leaves 0x80 for them and
  // each character is counted once, by its first byte.
  for (unsigned char c : v)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// A new text setting needs its member in AppSettings and a row here; reading, settingNames and
// describeSettings then pick it up. Its kind also decides whether describeSettings prints the
// value or just "set".
const Entry kEntries[] = {
    {{"QM_CONTENT_SERVER", "contentServer"}, Kind::Address, &AppSettings::contentServer},
    {{"QM_SHOWCASE_SERVER", "showcaseServer"}, Kind::Address, &AppSettings::showcaseServer},
    {{"QM_RATING_SERVER", "ratingServer"}, Kind::Address, &AppSettings::ratingServer},
    {{"QM_HIT_COUNTER", "hitCounter"}, Kind::Address, &AppSettings::hitCounter},
    {{"QM_HIT_COUNTER_NAMESPACE", "hitCounterNamespace"}, Kind::Name, &AppSettings::hitCounterNamespace},
    {{"QM_WEB_SITE", "webSite"}, Kind::Address, &AppSettings::webSite},
    {{"QM_SHARE_TOKEN", "shareToken"}, Kind::Token, &AppSettings::shareToken},
    {{"QM_UNRELEASED_CODE", "unreleasedCode"}, Kind::Secret, &AppSettings::unreleasedCode},
    {{"QM_HTTP_TIMEOUT_MS", "httpTimeoutMs"}, Kind::Millis, nullptr},
    {{"QM_WIKI_TOOL", "wikiTool"}, Kind::Address, &AppSettings::wikiTool},
    {{"QM_WIKI_PICTURE", "wikiPicture"}, Kind::Address, &AppSettings::wikiPicture},
    {{"QM_TRACKER_TOOL", "trackerTool"}, Kind::Address, &AppSettings::trackerTool},
    {{"QM_TRACKER_PICTURE", "trackerPicture"}, Kind::Address, &AppSettings::trackerPicture},
    {{"QM_TRACKER_NAME", "trackerName"}, Kind::Text, &AppSettings::trackerName},
    {{"QM_STATS_TOOL", "statsTool"}, Kind::Address, &AppSettings::statsTool},
    {{"QM_STATS_PICTURE", "statsPicture"}, Kind::Address, &AppSettings::statsPicture},
};

bool isPathName(const std::string& v) {
  if (v.empty()) return false;
  for (unsigned char c : v) {
    bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    if (!ok) return false;
  }
  // Both names pass the character test but mean the current and the parent folder in a path.
  return v != "." && v != "..";
}

void addWarning(std::string& w, const std::string& text) {
  if (!w.empty()) w += "; ";
  w += text;
}

// Stores one value; the warning names the setting, never the value of a secret.
void apply(AppSettings& s, const Entry& e, const std::string& raw, const char* from, std::string& warning) {
  // The first letter of the source picks the name to report: "file" gives the JSON key,
  // "environment" the variable.
  std::string where = std::string(from) + " " + (from[0] == 'f' ? e.name.fileKey : e.name.env);
  // Characters never outnumber bytes, so the count runs only when the byte size is over the cap.
  // For a cap of 64, 40 three-byte characters take 120 bytes and still pass.
  if (const std::size_t cap = maxChars(e.kind); raw.size() > cap && charCount(raw) > cap) {
    addWarning(warning, where + " is longer than " + std::to_string(cap) + " characters; ignored");
    return;
  }
  switch (e.kind) {
    case Kind::Address: {
      // A value of nothing but slashes becomes empty here and, like an empty one, clears the
      // address, so the environment can unset what the file gave.
      std::string v = trimSlashes(raw);
      if (v.empty()) {
        s.*e.text = "";
      } else if (!isWebUrl(v)) {
        // Nothing of the value is repeated: it may hold a password.
        addWarning(warning, where +
                                " is not an http or https address that reads clearly "
                                "(a host, a port of digits, a raw '@' only before the host); ignored");
      } else {
        s.*e.text = v;
      }
      break;
    }
    case Kind::Name:
      if (raw.empty() || isPathName(raw))
        s.*e.text = raw;
      else
        addWarning(warning, where + " may hold only letters, digits, '.', '_' and '-'; ignored");
      break;
    case Kind::Token:
      // It goes into a request header as it stands.
      if (validShareToken(raw))
        s.*e.text = raw;
      else
        addWarning(warning, where + ": the share token is not valid (a control character or blank); ignored");
      break;
    case Kind::Secret:
    case Kind::Text: s.*e.text = raw; break;
    case Kind::Millis: {
      int ms = 0;
      auto [p, ec] = std::from_chars(raw.data(), raw.data() + raw.size(), ms);
      // The end pointer must reach the end of the text, so "1500ms" is refused although its digits
      // parse. On a refusal the earlier time-out stays.
      if (ec != std::errc() || p != raw.data() + raw.size() || ms < 100 || ms > 600000)
        addWarning(warning, where + " must be a whole number of milliseconds, 100 to 600000");
      else
        s.httpTimeoutMs = ms;
      break;
    }
  }
}

}  // namespace

bool validShareToken(std::string_view token) {
  for (unsigned char c : token)
    if (c <= ' ' || c == 0x7f) return false;
  return true;
}

const SettingName* settingNames(int* count) {
  // The array is static so that the returned pointer outlives the call; its order is that of
  // kEntries.
  static SettingName names[std::size(kEntries)];
  for (std::size_t i = 0; i < std::size(kEntries); ++i) names[i] = kEntries[i].name;
  if (count) *count = static_cast<int>(std::size(kEntries));
  return names;
}

SettingsResult readSettings(const std::string& fileText,
                            const std::function<std::optional<std::string>(const char*)>& env) {
  SettingsResult r;
  if (fileText.size() > kMaxSettingsFileBytes) {
    addWarning(r.warning, "settings file is larger than " + std::to_string(kMaxSettingsFileBytes) + " bytes; ignored");
  } else if (!fileText.empty()) {
    nlohmann::json j = nlohmann::json::parse(fileText, nullptr, false);
    // A text that does not parse yields a discarded value, which is no object either, so one
    // warning covers both cases.
    if (!j.is_object()) {
      addWarning(r.warning, "settings file is not a JSON object; ignored");
    } else {
      for (const Entry& e : kEntries) {
        auto it = j.find(e.name.fileKey);
        // A null in the file counts as a missing key and keeps the default.
        if (it == j.end() || it->is_null()) continue;
        // A bare JSON integer is accepted for the time-out alone and goes on as text, so 15000 and
        // "15000" meet the same range check.
        if (it->is_string())
          apply(r.settings, e, it->get<std::string>(), "file", r.warning);
        else if (e.kind == Kind::Millis && it->is_number_integer())
          apply(r.settings, e, std::to_string(it->get<long long>()), "file", r.warning);
        else
          addWarning(r.warning, std::string("file ") + e.name.fileKey + " has the wrong type; ignored");
      }
    }
  }
  // This pass must come after the file for the environment to win. An empty function skips it.
  if (env) {
    for (const Entry& e : kEntries)
      if (auto v = env(e.name.env)) apply(r.settings, e, *v, "environment", r.warning);
  }
  return r;
}

namespace {
// A value as the settings line shows it: at most 100 characters (never a
// character cut in two), so one long name cannot flood the console.
std::string shortValue(const std::string& v) {
  constexpr std::size_t kMaxChars = 100;
  std::size_t chars = 0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if ((static_cast<unsigned char>(v[i]) & 0xC0) == 0x80) continue;
    // At the 101st character, i stands on its first byte, so the cut falls between two characters.
    if (++chars > kMaxChars) return v.substr(0, i) + "...";
  }
  return v;
}
}  // namespace

std::string describeSettings(const AppSettings& s) {
  std::string out;
  for (const Entry& e : kEntries) {
    // The time-out has no text member to follow and is added after the loop.
    if (!e.text) continue;
    if (!out.empty()) out += ", ";
    out += e.name.fileKey;
    const std::string& v = s.*e.text;
    if (v.empty())
      out += " unset";
    else if (e.kind == Kind::Secret || e.kind == Kind::Token)
      out += " set";
    else if (e.kind == Kind::Address)
      out += "=" + printableUrl(v);
    else
      out += "=" + shortValue(v);
  }
  out += ", httpTimeoutMs=" + std::to_string(s.httpTimeoutMs);
  return out;
}

}  // namespace qm
