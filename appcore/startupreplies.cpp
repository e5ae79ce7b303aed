/*
 * Turns the replies fetched at start into plain values, and builds the path of the hit counter.
 * Both reply parsers take the same way in: replyAttributes checks the status, reads the body as
 * JSON and steps down to data / attributes, and the parser picks its own fields from there. A
 * failing step ends the parse with ok still false, so ok is set only after the fields have passed.
 * Nothing is kept between calls.
 */
#include "appcore/startupreplies.h"

#include "appcore/jsonfields.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

namespace qm {

namespace {

// The body as JSON with data / attributes an object, or an error text.
const nlohmann::json* attributesOf(const nlohmann::json& j, std::string& error) {
  if (!j.is_object()) {
    error = "reply is not a JSON object";
    return nullptr;
  }
  auto d = j.find("data");
  if (d == j.end() || !d->is_object()) {
    error = "reply has no object 'data'";
    return nullptr;
  }
  auto a = d->find("attributes");
  if (a == d->end() || !a->is_object()) {
    error = "reply has no object 'data.attributes'";
    return nullptr;
  }
  // Points into j, so it is good only as long as the caller keeps j alive and unchanged.
  return &*a;
}

bool checkStatus(const HttpReply& reply, std::string& error) {
  if (reply.status == 200) return true;
  error = "Failed to load";
  // With status 0 there is no number worth showing, so the text comes from failureReason; a 404
  // gives "Failed to load (status 404)".
  if (reply.status == 0) {
    std::string why = failureReason(reply);
    // Drops the 7 characters of "Error: " so that the reason follows "Failed to load: " without a
    // second prefix.
    if (why.starts_with("Error: ")) why.erase(0, 7);
    error += ": " + why;
  } else {
    error += " (status " + std::to_string(reply.status) + ")";
  }
  return false;
}

// A 200 reply whose body is JSON with data / attributes an object: the
// attributes; otherwise nullopt and the error.
std::optional<nlohmann::json> replyAttributes(const HttpReply& reply, const char* what, std::string& error) {
  if (!checkStatus(reply, error)) return std::nullopt;
  std::optional<nlohmann::json> j = readReplyJson(reply.body, what, error);
  if (!j) return std::nullopt;
  const nlohmann::json* attrs = attributesOf(*j, error);
  if (!attrs) return std::nullopt;
  // Copied out, since attrs points into j, which dies with this call.
  return *attrs;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<double> parseVersionNumber(std::string_view text) {
  text = trim(text);
  // from_chars accepts neither leading blanks nor a plus sign, so both go first: " +1.5 " reads as
  // 1.5.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must be used up: "1.2.3" stops at the second dot and is refused. from_chars
  // also reads "inf" and "nan", which isfinite turns away.
  if (ec != std::errc() || p != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

VersionInfo parseVersionReply(const HttpReply& reply, std::string_view appversion) {
  VersionInfo v;
  auto attrs = replyAttributes(reply, "version", v.error);
  if (!attrs) return v;
  auto it = attrs->find("version");
  if (it == attrs->end() || !it->is_string()) {
    v.error = "version reply has no text 'version'";
    return v;
  }
  std::string server = it->get<std::string>();
  // Refused rather than cut, because a shortened number could read as a different version.
  if (server.size() > kMaxVersionChars) {
    v.error = "version text is too long";
    return v;
  }
  auto serverNumber = parseVersionNumber(server);
  auto appNumber = parseVersionNumber(appversion);
  if (!serverNumber || !appNumber) {
    v.error = "version is not a number";
    return v;
  }
  v.ok = true;
  v.serverversion = server;
  // Compared as decimal numbers: app 1.5 against server 1.6 gives true, equal numbers give false.
  v.newversionOn = *appNumber < *serverNumber;
  return v;
}

std::optional<std::string> noticeSuffix(std::string_view starTranslation) {
  if (starTranslation == "星级") return "cn";
  if (starTranslation == "Star") return "en";
  if (starTranslation == "スター") return "jp";
  return std::nullopt;
}

NoticeTexts parseNoticeReply(const HttpReply& reply, std::string_view suffix) {
  NoticeTexts n;
  auto attrs = replyAttributes(reply, "notice", n.error);
  if (!attrs) return n;
  std::string emergencyKey = "emergency" + std::string(suffix);
  std::string historyKey = "history" + std::string(suffix);
  auto e = attrs->find(emergencyKey);
  auto h = attrs->find(historyKey);
  // One missing or non-text field refuses the reply as a whole, and neither text is filled in.
  if (e == attrs->end() || !e->is_string() || h == attrs->end() || !h->is_string()) {
    n.error = "notice reply has no texts '" + emergencyKey + "' and '" + historyKey + "'";
    return n;
  }
  n.ok = true;
  n.emergencytext = capText(e->get<std::string>(), kMaxEmergencyChars);
  n.historytext = capText(h->get<std::string>(), kMaxHistoryChars);
  return n;
}

std::optional<std::string> counterPath(std::string_view counterNamespace, OsKind os) {
  const char* segment = nullptr;
  switch (os) {
    case OsKind::Android: segment = "androidcounter"; break;
    case OsKind::IOS: segment = "ioscounter"; break;
    case OsKind::Fuchsia: segment = "fuchiacounter"; break;
    case OsKind::Linux: segment = "linuxcounter"; break;
    case OsKind::MacOS: segment = "macoscounter"; break;
    case OsKind::Windows: segment = "windowscounter"; break;
    // Returns at once, as segment is still null here and must not reach the concatenation below.
    case OsKind::Other: return std::nullopt;
  }
  if (counterNamespace.empty()) return std::nullopt;
  return "/hit/" + std::string(counterNamespace) + "/" + segment;
}

}  // namespace qm
