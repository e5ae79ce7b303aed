/*
 * Builds the request paths of the shared-build and video lists and turns their replies into
 * checked records. A reply must first pass replyObject and pageCountOf, and a fault there fails it
 * as a whole. An entry that readSharedBuild or readDVideo refuses is merely counted, so one bad
 * record does not hide the rest of the page. Within a record a wrong type is a refusal, while an
 * over-long key or address is just emptied. buildCardShown then tells whether the tables know
 * every name a card needs.
 */
#include "appcore/contentlists.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "appcore/jsonfields.h"
#include "calc/artifactsets.h"
#include "calc/tables.h"
#include "calc/weapontable.h"

namespace qm {

using nlohmann::json;

namespace {

constexpr const char* kFailedToLoad = "Failed to load";

bool plainKeyByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

std::string escapedFilter(std::string_view key) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // The byte must be unsigned: as a negative char, c >> 4 would index outside hex. A space (0x20)
  // becomes "%20" and "&" (0x26) becomes "%26", so a key cannot end its own filter and begin
  // another parameter.
  for (unsigned char c : key) {
    if (plainKeyByte(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

bool noFilter(std::string_view f) { return f.empty() || f == "ALL"; }

// The reply's JSON, or nullopt when the status is not 200 or the body is not
// a JSON object within the nesting bound.
std::optional<json> replyObject(const HttpReply& reply) {
  if (reply.status != 200) return std::nullopt;
  std::optional<json> j = parseJsonWithin(reply.body);
  if (!j || !j->is_object()) return std::nullopt;
  return j;
}

// meta / pagination / pageCount as a non-negative int.
std::optional<int> pageCountOf(const json& j) {
  auto meta = j.find("meta");
  if (meta == j.end() || !meta->is_object()) return std::nullopt;
  auto pag = meta->find("pagination");
  if (pag == meta->end() || !pag->is_object()) return std::nullopt;
  std::optional<int> count;
  // An empty count is refused along with a failed read. A count of 0 passes; a negative one fails
  // the whole reply.
  if (!takeInt(*pag, "pageCount", count) || !count || *count < 0) return std::nullopt;
  return count;
}

template <class Record, class Reader>
ListReply<Record> parseList(const HttpReply& reply, Reader read) {
  ListReply<Record> out;
  // The result starts as a failure and every early return leaves it so; ok is set once the array
  // has been read.
  out.error = kFailedToLoad;
  std::optional<json> j = replyObject(reply);
  if (!j) return out;
  std::optional<int> count = pageCountOf(*j);
  auto data = j->find("data");
  if (!count || data == j->end() || !data->is_array()) return out;
  // Entries beyond one page are not read, only counted: an array three longer than the page size
  // gives dropped = 3. On success items, skipped and dropped add up to the size of the array.
  const std::size_t taken = std::min(data->size(), static_cast<std::size_t>(kContentPageSize));
  out.dropped = static_cast<int>(data->size() - taken);
  for (std::size_t i = 0; i < taken; ++i) {
    const json& item = (*data)[i];
    if (auto r = read(item, nullptr))
      out.items.push_back(std::move(*r));
    else
      ++out.skipped;
  }
  out.ok = true;
  out.error.clear();
  out.pageCount = *count;
  return out;
}

}  // namespace

std::optional<ContentList> parseContentList(std::string_view name) {
  if (name == "community") return ContentList::Community;
  if (name == "verified") return ContentList::Verified;
  if (name == "videos") return ContentList::Videos;
  if (name == "videoCount") return ContentList::VideoCount;
  return std::nullopt;
}

std::string contentListPath(ContentList list, int page, std::string_view filter) {
  const std::string p = std::to_string(page);
  const std::string size = std::to_string(kContentPageSize);
  // The colon of the sort order is already escaped here as %3A. The text ends without "&", so each
  // addition has to begin with one.
  const std::string head = "/api/dbuilds?populate=*&sort[0]=updatedAt%3Adesc";
  switch (list) {
    case ContentList::Community: {
      std::string path = head + "&pagination[page]=" + p + "&pagination[pageSize]=" + size;
      if (!noFilter(filter)) path += "&filters[character][$eq]=" + escapedFilter(filter);
      return path;
    }
    case ContentList::Verified: {
      std::string path = head;
      if (!noFilter(filter)) path += "&filters[character][$eq]=" + escapedFilter(filter);
      return path + "&filters[verified][$eq]=true&pagination[page]=" + p + "&pagination[pageSize]=" + size;
    }
    case ContentList::Videos:
      return "/api/d-videos?populate=*&sort[0]=updatedAt%3Adesc&pagination[page]=" + p +
             "&pagination[pageSize]=" + size;
    // The number of pages depends on the page size, so this asks with the same size as Videos.
    // Page and filter play no part.
    case ContentList::VideoCount: return "/api/d-videos?populate=*&pagination[pageSize]=" + size;
  }
  return {};
}

std::optional<SharedBuild> readSharedBuild(const json& item, std::string* why) {
  auto bad = [why](const char* reason) -> std::optional<SharedBuild> {
    if (why) *why = reason;
    return std::nullopt;
  };
  if (!item.is_object()) return bad("not an object");
  auto attrs = item.find("attributes");
  if (attrs == item.end() || !attrs->is_object()) return bad("no attributes");
  auto id = item.find("id");
  if (id == item.end() || !id->is_number_integer()) return bad("no integer id");
  SharedBuild b;
  b.id = id->dump();
  if (!takeText(*attrs, "buildinfo", b.buildinfo) || !b.buildinfo) return bad("no buildinfo text");
  // The size is checked before the text is parsed, so an over-long code costs no decoding.
  if (b.buildinfo->size() > kMaxBuildCodeBytes) return bad("buildinfo is too long");
  std::optional<json> code = parseJsonWithin(*b.buildinfo);
  if (!code || !code->is_object()) return bad("buildinfo is not a build code");
  if (!readCodeFields(*code, b)) return bad("a build-code value has the wrong type");
  if (!takeText(*attrs, "character", b.character) || !takeBool(*attrs, "official", b.isofficial) ||
      !takeText(*attrs, "CNtitle", b.cntitle) || !takeText(*attrs, "CNinfo", b.cninfo))
    return bad("an attribute has the wrong type");
  // An over-long key is emptied, not cut, since a shortened key could name something else. The
  // record itself is kept, but buildCardShown turns it down because it needs all four.
  for (std::optional<std::string>* key : {&b.character, &b.weapon, &b.artifactAselect, &b.artifactBselect})
    if (*key && (*key)->size() > kMaxKeyChars) key->reset();
  capText(b.cntitle, kMaxNameChars);
  capText(b.cninfo, kMaxDescriptionChars);
  return b;
}

std::optional<DVideo> readDVideo(const json& item, std::string* why) {
  auto bad = [why](const char* reason) -> std::optional<DVideo> {
    if (why) *why = reason;
    return std::nullopt;
  };
  if (!item.is_object()) return bad("not an object");
  auto attrs = item.find("attributes");
  if (attrs == item.end() || !attrs->is_object()) return bad("no attributes");
  DVideo v;
  std::optional<long long> id;
  // The id is looked for inside the attributes here, not beside them as in readSharedBuild. A
  // missing or null id is accepted and leaves v.id empty; one of another type refuses the record.
  if (auto it = attrs->find("id"); it != attrs->end() && !it->is_null()) {
    if (!it->is_number_integer()) return bad("id is not an integer");
    id = it->get<long long>();
  }
  v.id = id;
  bool ok = takeText(*attrs, "title", v.title) && takeText(*attrs, "user", v.user) &&
            takeText(*attrs, "videolink", v.videolink) && takeText(*attrs, "videoimagelink", v.videoimagelink) &&
            takeText(*attrs, "dbuildlink", v.buildlink) && takeText(*attrs, "description", v.description);
  if (!ok) return bad("an attribute has the wrong type");
  // A shortened address would lead somewhere else, so an over-long one is dropped and the video
  // stays without it.
  for (std::optional<std::string>* link : {&v.videolink, &v.videoimagelink, &v.buildlink})
    if (*link && (*link)->size() > kMaxAddressBytes) link->reset();
  capText(v.title, kMaxNameChars);
  capText(v.user, kMaxNameChars);
  capText(v.description, kMaxDescriptionChars);
  return v;
}

// Each optional is tested before it is dereferenced, so the order within each pair matters.
bool buildCardShown(const SharedBuild& b) {
  return b.character && findCharacter(*b.character) && b.weapon && !weaponImage(*b.weapon).empty() &&
         b.artifactAselect && !artifactSetImage(*b.artifactAselect).empty() && b.artifactBselect &&
         !artifactSetImage(*b.artifactBselect).empty();
}

BuildListReply parseBuildListReply(const HttpReply& reply) {
  return parseList<SharedBuild>(reply, [](const json& j, std::string* w) { return readSharedBuild(j, w); });
}

VideoListReply parseVideoListReply(const HttpReply& reply) {
  return parseList<DVideo>(reply, [](const json& j, std::string* w) { return readDVideo(j, w); });
}

// Unlike parseList, this does not look at "data": a reply with a usable page count succeeds even
// without it.
PageCountReply parsePageCountReply(const HttpReply& reply) {
  PageCountReply out;
  out.error = kFailedToLoad;
  std::optional<json> j = replyObject(reply);
  if (!j) return out;
  std::optional<int> count = pageCountOf(*j);
  if (!count) return out;
  out.ok = true;
  out.error.clear();
  out.pageCount = *count;
  return out;
}

bool Pager::setCount(int pageCount) {
  // The new count is stored before shownCount() is asked, so the page is not measured against the
  // old one. If shownCount() gives 3, page 5 moves to 3 and the result is true; page 2 stays and
  // the result is false.
  count = pageCount;
  const int last = shownCount();
  if (page <= last) return false;
  page = last;
  return true;
}

}  // namespace qm
