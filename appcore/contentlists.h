#pragma once
// The content server's lists for the companion pages: the community and
// verified builds and the recommended videos. Request paths, reply readers
// and the pager's arithmetic; no Qt.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "appcore/listedbuild.h"
#include "appcore/startupreplies.h"

namespace qm {

// ---- Requests -------------------------------------------------------------------------

enum class ContentList { Community, Verified, Videos, VideoCount };

// Every list asks for this many items a page.
inline constexpr int kContentPageSize = 24;

// The longest server texts the pages show, in characters: a longer one is
// cut. Keys longer than a key can be match nothing; a longer address is
// dropped (a cut one would lead elsewhere) and a longer build code makes its
// item a bad one.
inline constexpr std::size_t kMaxNameChars = 200;         // titles, user names
inline constexpr std::size_t kMaxDescriptionChars = 600;  // descriptions, build notes
inline constexpr std::size_t kMaxKeyChars = 64;
inline constexpr std::size_t kMaxAddressBytes = 2048;
inline constexpr std::size_t kMaxBuildCodeBytes = 64 * 1024;

// "community", "verified", "videos", "videoCount"; nullopt for another word.
std::optional<ContentList> parseContentList(std::string_view name);

// The path and query of one list request, relative to the content server.
// `filter` is a character key, or "" / "ALL" for none; the video lists take
// none. Roster keys go in as they are; any other byte is percent-escaped so
// that a filter can never add a query parameter of its own.
std::string contentListPath(ContentList list, int page, std::string_view filter);

// ---- Records --------------------------------------------------------------------------

// One shared build of the content server. Every field but `id` may be empty.
struct SharedBuild : ListedBuild {
  std::string id;
  std::optional<std::string> buildinfo;  // the build code exactly as received
  std::optional<bool> isofficial;
  std::optional<std::string> cntitle;
  std::optional<std::string> cninfo;
};

// One recommended video.
struct DVideo {
  std::optional<long long> id;
  std::optional<std::string> title;
  std::optional<std::string> user;
  std::optional<std::string> videolink;
  std::optional<std::string> videoimagelink;
  std::optional<std::string> buildlink;  // "dbuildlink"
  std::optional<std::string> description;
};

// The record of one element of a reply's `data`; nullopt (and a reason) when
// the element is not one: not an object, no `attributes`, no integer `id`, a
// `buildinfo` that is not a build-code object, or a value of the wrong type.
std::optional<SharedBuild> readSharedBuild(const nlohmann::json& item, std::string* why = nullptr);
std::optional<DVideo> readDVideo(const nlohmann::json& item, std::string* why = nullptr);

// Whether a build card can be drawn: the roster holds its character and the
// picture tables its weapon and both sets.
bool buildCardShown(const SharedBuild& b);

// ---- Replies --------------------------------------------------------------------------

// A list reply is used whole or not at all: a status other than 200, a body
// that is not JSON (or nested too deep), or a reply without an integer
// `meta.pagination.pageCount` or a `data` array fails it, and then nothing of
// it (not even the count) is applied. A bad element is skipped and counted.
// A page holds at most the kContentPageSize items it asked for: the elements
// after those are dropped unread and counted.
template <class Record>
struct ListReply {
  bool ok = false;
  std::string error;  // "Failed to load" when !ok
  int pageCount = 0;
  std::vector<Record> items;
  int skipped = 0;
  int dropped = 0;  // elements past the page size
};
using BuildListReply = ListReply<SharedBuild>;
using VideoListReply = ListReply<DVideo>;

BuildListReply parseBuildListReply(const HttpReply& reply);
VideoListReply parseVideoListReply(const HttpReply& reply);

// The count request: only `meta.pagination.pageCount` is needed.
struct PageCountReply {
  bool ok = false;
  std::string error;
  int pageCount = 0;
};
PageCountReply parsePageCountReply(const HttpReply& reply);

// ---- Pager ----------------------------------------------------------------------------

// A page number and the page count the last reply gave. The pager shows at
// least one page, so a count of 0 reads 1/1; next is off from the last page on.
struct Pager {
  int page = 1;
  int count = 1;

  int shownCount() const { return count < 1 ? 1 : count; }
  bool canGoBack() const { return page > 1; }
  bool canGoOn() const { return page < count; }
  std::string text() const { return std::to_string(page) + "/" + std::to_string(shownCount()); }
  // Takes a reply's count; true when the page shown lay past the end and
  // moved to the last page (the caller then asks for that page).
  bool setCount(int pageCount);
};

}  // namespace qm
