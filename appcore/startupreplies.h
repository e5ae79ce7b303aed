#pragma once
// The replies that the page reads at start: the content server's version and
// notice, and the hit counter's address. Parsed here, applied by the page.
#include <optional>
#include <string>
#include <string_view>

#include "appcore/reply.h"
#include "platform/oskind.h"

namespace qm {

// The longest texts the start-up replies may bring, in characters: a longer
// version is refused, longer notices are cut.
inline constexpr std::size_t kMaxVersionChars = 32;
inline constexpr std::size_t kMaxEmergencyChars = 600;
inline constexpr std::size_t kMaxHistoryChars = 4000;

struct VersionInfo {
  bool ok = false;
  std::string error;          // why the reply was not used
  std::string serverversion;  // data / attributes / version
  bool newversionOn = false;  // the app's version is below the server's
};

// A version text must read whole as a finite decimal number.
std::optional<double> parseVersionNumber(std::string_view text);

VersionInfo parseVersionReply(const HttpReply& reply, std::string_view appversion);

struct NoticeTexts {
  bool ok = false;
  std::string error;
  std::string emergencytext;
  std::string historytext;
};

// The notice language follows the translation of the key "Star": "cn", "en",
// "jp", or nothing for another translation.
std::optional<std::string> noticeSuffix(std::string_view starTranslation);

// Reads data / attributes / "emergency" + suffix and "history" + suffix.
NoticeTexts parseNoticeReply(const HttpReply& reply, std::string_view suffix);

// "/hit/" + namespace + "/" + the platform's counter; nullopt on another platform.
std::optional<std::string> counterPath(std::string_view counterNamespace, OsKind os);

}  // namespace qm
