#pragma once
// Where the app talks to: every endpoint and the share token come from the
// environment or an optional settings file, never from the code.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

struct AppSettings {
  std::string contentServer;   // base address of the maker's content server
  std::string showcaseServer;  // base address of the player-showcase service
  std::string ratingServer;    // address of the artifact-rating service
  std::string hitCounter;      // base address of the public hit counter
  std::string hitCounterNamespace;
  std::string webSite;     // the maker's web site (share links, help pages)
  std::string shareToken;  // bearer token of the share upload (secret)
  // Pasted code that turns the unreleased-content mode on; a setting that
  // defaults to the code players know.
  std::string unreleasedCode = "vqz";
  int httpTimeoutMs = 15000;  // time-out of every whole request, send to last byte
  // The web-links page: each outside tool's address and picture, and the
  // second tool's own name (its button text).
  std::string wikiTool, wikiPicture;
  std::string trackerTool, trackerPicture;
  std::string trackerName = "Orvanta Tracker";
  std::string statsTool, statsPicture;

  bool hasContentServer() const { return !contentServer.empty(); }
  bool hasShareToken() const { return !shareToken.empty(); }
};

// One setting: its environment variable and its key in the settings file.
struct SettingName {
  const char* env;
  const char* fileKey;
};

// Environment variable naming the settings file; without it the caller picks
// the platform's configuration folder.
inline constexpr const char* kSettingsFileEnv = "QM_SETTINGS_FILE";

// A settings file above this size is not read: every value at its longest
// fits many times over.
inline constexpr std::size_t kMaxSettingsFileBytes = 256 * 1024;

// The longest share token taken (longer values are refused when read).
inline constexpr std::size_t kMaxShareTokenChars = 256;

// Every setting in the order of AppSettings.
const SettingName* settingNames(int* count);

struct SettingsResult {
  AppSettings settings;
  std::string warning;  // a problem with the file (never holds a secret value)
};

// Reads the file text (a JSON object of strings; empty text = no file) and then
// the environment, which wins over the file. An unreadable or too large file,
// a value of the wrong type and a value longer than its setting's cap are
// skipped with a warning; addresses lose trailing slashes; an address that is
// not http or https is dropped with a warning.
SettingsResult readSettings(const std::string& fileText,
                            const std::function<std::optional<std::string>(const char*)>& env);

// False for a share token holding a control character or a blank, which
// could end or add a request header. The empty token is valid (unset).
bool validShareToken(std::string_view token);

// Text for logs: names which settings are set, never a secret's value.
std::string describeSettings(const AppSettings& s);

}  // namespace qm
