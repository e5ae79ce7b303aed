#pragma once
// The pure side of moving whole builds in and out: the saved-build list, the
// unreleased-content code, the share request and its reply, the export file
// name, and the notices the actions show.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "appcore/buildcode.h"
#include "appcore/startupreplies.h"

namespace qm {

// ---- Replies -------------------------------------------------------------------------

// The text a failed exchange shows: `prefix` + the status of a reply other
// than 200, or + the failure when no reply came ("Failed to get 404").
// nullopt for status 200.
std::optional<std::string> failedReplyText(const HttpReply& reply, std::string_view prefix);

// ---- Saved builds ("items", oldest first) ------------------------------------------------

// The list keeps at most this many entries before a save appends one more.
inline constexpr std::size_t kSavedBuildsBound = 100;

// Drops the oldest entries until the list is within its bound, then appends
// the code: the result never holds more than kSavedBuildsBound + 1 entries.
// `removed`, when given, gets how many of the oldest entries were dropped.
std::vector<std::string> appendSavedBuild(std::vector<std::string> items, std::string code,
                                          std::size_t* removed = nullptr);

// ---- Paste -------------------------------------------------------------------------

// True when the pasted text is the configured unreleased-content code. An
// empty code (not configured) matches nothing.
bool isUnreleasedCode(std::string_view text, std::string_view code);

// A reader's message without the piece of input it quotes ("...; last read:
// 'abc'", "number overflow parsing '1e400'"): pasted or imported text is the
// user's and is not echoed to the console.
std::string withoutEchoedInput(std::string_view message);

// ---- Share ---------------------------------------------------------------------------

inline constexpr std::string_view kSharePath = "/api/dbuilds/";

// {"data":{"character":..., "buildinfo": the build code as one JSON string}}.
std::string shareRequestBody(std::string_view character, std::string_view buildCode);

struct ShareReply {
  bool ok = false;
  std::string id;     // data / id as text, on success
  std::string error;  // the text to show on failure
};

// Status 200 with data / id (an integer or a plain word) is a success; any
// other status reads "Failed to post " + status.
ShareReply parseShareReply(const HttpReply& reply);

// The build page address before the id: the site's outward address (scheme,
// host, port and path) + "/build.html?id=". Empty when no site is configured
// or its address does not read as one.
std::string shareLinkPrefix(std::string_view webSite);

// ---- Export --------------------------------------------------------------------------

// The character key + ".txt" ("<key>.txt"); a key with other characters than
// letters, digits, "_" and "-" is not used as a name ("build.txt").
std::string exportFileName(std::string_view character);

// ---- Notices -------------------------------------------------------------------------

enum class NoticeColour { Red, Blue, Primary, Default };

inline constexpr int kOneDayMs = 24 * 60 * 60 * 1000;
inline constexpr int kToolkitDefaultMs = 4000;

// One snack bar: its text (looked up whole in the translations when shown),
// its background, how long it stays and whether it has the white "×".
struct Notice {
  std::string text;
  NoticeColour colour = NoticeColour::Default;
  int durationMs = kToolkitDefaultMs;
  bool closeAction = false;
  // Put in for "%1" after the text is translated (a key name, a number).
  std::string arg = {};
  // The action that showed it ("paste"): a later success of that action
  // takes it away (hideNoticeFrom).
  std::string source = {};
  // Offered with a "Copy" action that puts it on the clipboard; empty for none.
  std::string copyText = {};

  bool operator==(const Notice&) const = default;
};

// A notice whose text is a fixed lead and a detail from elsewhere (a status,
// a system's reason, an address): "Failed to get 404". Such a text has no
// translation of its own; its lead has one, as the lead + "%1".
struct NoticeLead {
  std::string key;     // "Failed to get %1"
  std::string detail;  // "404"
};
// The leads, the longer of two that start alike first.
inline constexpr std::string_view kNoticeLeads[] = {"Error: Could not launch ", kNoRedirectAddressLead,
                                                    kInterimReplyLead,          "Error: ",
                                                    "Failed to get ",           "Failed to post "};
// The first lead the text starts with, when something follows it.
std::optional<NoticeLead> noticeLead(std::string_view text);

// "Error: " + message (a message that already starts with "Error: " is kept).
Notice errorNotice(std::string_view message);
// A failure text as it stands ("Failed to get 404"): red, one day, "×".
Notice failureNotice(std::string text);
Notice loadingNotice();
// `removedOldest`: the save dropped the oldest saved build to stay within the bound.
Notice savedBuildNotice(bool removedOldest = false);
Notice unreleasedNotice();
Notice copiedNotice();
Notice sharingNotSetUpNotice();
// The content server is a plain http address: the token is not sent.
Notice sharingNeedsSecureServerNotice();
Notice importNotSetUpNotice();
Notice webSiteNotSetUpNotice();
// A refused build code in a player's words; the reader's detail is for the console.
Notice buildErrorNotice(const BuildResult& r);
// The stored build that could not be restored at start (`r`, the reader's
// result): which key was refused, and its text offered to copy so that it
// can be mended by hand. Red, one day, "×"; its source is kRefusedBuildSource.
inline constexpr std::string_view kRefusedBuildSource = "refusedBuild";
Notice refusedBuildNotice(const BuildResult& r, std::string storedText);
// A loaded build that held custom ratios above the cap, which older versions
// took: which keys were loaded at the cap. None when nothing was capped.
std::optional<Notice> cappedRatiosNotice(const BuildResult& r);

}  // namespace qm
