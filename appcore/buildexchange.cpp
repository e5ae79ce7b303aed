/*
 * Turns replies, saved lists and reader results into the values and notices the actions show;
 * nothing here sends a request or touches a file. A share reply passes failedReplyText first, and
 * only status 200 lets parseShareReply go on to the body. A refused BuildResult is mapped by fault
 * and faultKey to a fixed sentence, with the key kept apart in arg so that the sentence can be
 * translated whole. Red notices all go through failureNotice, which sets their colour, duration
 * and close action in one place.
 */
#include "appcore/buildexchange.h"

#include <nlohmann/json.hpp>

#include "appcore/urls.h"

namespace qm {

std::optional<std::string> failedReplyText(const HttpReply& reply, std::string_view prefix) {
  if (reply.status == 200) return std::nullopt;
  // Status 0 means that no reply came, so there is no number to show and failureReason supplies
  // the words instead.
  if (reply.status != 0) return std::string(prefix) + std::to_string(reply.status);
  // A refusal of the app's own (too large, too slow, elsewhere) says so itself.
  std::string why = failureReason(reply);
  if (why.starts_with("Error: ")) return why;
  return std::string(prefix) + why;
}

std::vector<std::string> appendSavedBuild(std::vector<std::string> items, std::string code, std::size_t* removed) {
  // The sizes are unsigned, so the subtraction needs its guard: 40 - 100 would wrap to a huge
  // count. With 103 items, over is 3 and the result holds 101; with exactly 100 nothing is
  // dropped.
  const std::size_t over = items.size() > kSavedBuildsBound ? items.size() - kSavedBuildsBound : 0;
  items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(over));
  if (removed) *removed = over;
  items.push_back(std::move(code));
  return items;
}

// Without the emptiness test an empty paste would equal a code that is not configured. The match
// is exact, so a stray space or a different case fails it.
bool isUnreleasedCode(std::string_view text, std::string_view code) { return !code.empty() && text == code; }

// When a quote is absent, find gives npos and substr keeps the whole message. The cuts follow one
// another, so the text ends before whichever quote stands first: "number overflow parsing '1e400'"
// becomes "number overflow".
std::string withoutEchoedInput(std::string_view message) {
  // The decoder quotes what it read after "; last read:", and a number too
  // large for it after "parsing".
  for (std::string_view quote : {std::string_view("; last read:"), std::string_view(" parsing '")})
    message = message.substr(0, message.find(quote));
  return std::string(message);
}

std::string shareRequestBody(std::string_view character, std::string_view buildCode) {
  nlohmann::ordered_json data = nlohmann::ordered_json::object();
  data["character"] = std::string(character);
  data["buildinfo"] = std::string(buildCode);
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  body["data"] = std::move(data);
  // The replace handler puts U+FFFD in place of bytes that are not valid UTF-8; the default strict
  // handler would throw on them. An indent of -1 keeps the body on one line.
  return body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

namespace {
// Bytes are compared with ASCII ranges, so the locale has no say. A "/", "&" or space, which could
// change the meaning of a link the id is put into, fails the test.
bool isPlainWord(std::string_view s) {
  if (s.empty() || s.size() > 64) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-'))
      return false;
  return true;
}
}  // namespace

ShareReply parseShareReply(const HttpReply& reply) {
  ShareReply out;
  if (auto failed = failedReplyText(reply, "Failed to post ")) {
    out.error = std::move(*failed);
    return out;
  }
  std::string why;
  // A body that gives no value becomes a JSON null, which fails is_object() below and ends in the
  // "no build id" error. The reason in why is not passed on.
  nlohmann::json body = readReplyJson(reply.body, "the share", why).value_or(nullptr);
  const nlohmann::json* id = nullptr;
  if (body.is_object() && body.contains("data") && body["data"].is_object() && body["data"].contains("id"))
    id = &body["data"]["id"];
  // An integer is dumped as its digits, so 42 gives "42". A fraction such as 4.5, a null, or a
  // string such as "a b" leaves out.id empty, and the reply is refused below.
  if (id && id->is_number_integer())
    out.id = id->dump();
  else if (id && id->is_string() && isPlainWord(id->get_ref<const std::string&>()))
    out.id = id->get<std::string>();
  if (out.id.empty()) {
    out.error = "Error: the share reply holds no build id";
    return out;
  }
  out.ok = true;
  return out;
}

std::string shareLinkPrefix(std::string_view webSite) {
  const std::optional<std::string> site = outwardUrl(webSite, false);
  if (!site) return {};
  return trimSlashes(*site) + "/build.html?id=";
}

std::string exportFileName(std::string_view character) {
  // An empty key starts as not plain, so it gives "build.txt" too. Unlike isPlainWord, this sets
  // no length limit.
  bool plain = !character.empty();
  for (char c : character)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-'))
      plain = false;
  return (plain ? std::string(character) : std::string("build")) + ".txt";
}

// The first match wins, so a longer lead must stand before a shorter one that begins it, or
// "Error: " would take the launch failures. The strict size test passes over a lead with nothing
// after it, as "%1" would have no detail.
std::optional<NoticeLead> noticeLead(std::string_view text) {
  for (std::string_view lead : kNoticeLeads)
    if (text.size() > lead.size() && text.starts_with(lead))
      return NoticeLead{std::string(lead) + "%1", std::string(text.substr(lead.size()))};
  return std::nullopt;
}

Notice errorNotice(std::string_view message) {
  std::string text(message);
  if (!text.starts_with("Error: ")) text = "Error: " + text;
  return failureNotice(std::move(text));
}

Notice failureNotice(std::string text) { return {std::move(text), NoticeColour::Red, kOneDayMs, true}; }

Notice loadingNotice() { return {"Loading.....", NoticeColour::Blue, kOneDayMs, true}; }

Notice savedBuildNotice(bool removedOldest) {
  return {removedOldest ? "Your build is saved. The oldest saved build was removed to make room. Please "
                          "check your saved builds in Panel Dojo"
                        : "Your build is saved.Please check your saved builds in Panel Dojo",
          NoticeColour::Primary, 10 * 1000, true};
}

Notice unreleasedNotice() { return failureNotice("Unreleased Content Mode Activated"); }

Notice copiedNotice() { return {"Copied to your clipboard !", NoticeColour::Default, kToolkitDefaultMs, false}; }

Notice webSiteNotSetUpNotice() { return failureNotice("The official website is not set up on this device"); }

Notice buildErrorNotice(const BuildResult& r) {
  switch (r.fault) {
    case BuildFault::notBuildCode: return failureNotice("Error: this is not a build code");
    case BuildFault::missingKey:
    case BuildFault::badValue: {
      // A fault without a key name leaves the switch here and gets the general sentence at the
      // end. BuildFault::none ends there as well, so a successful result would still give a red
      // notice: call this for refused codes.
      if (r.faultKey.empty()) break;
      Notice n = failureNotice(r.fault == BuildFault::missingKey
                                   ? "Error: this build code is damaged: \"%1\" is missing"
                                   : "Error: this build code is damaged: \"%1\" has a value it cannot use");
      n.arg = r.faultKey;
      return n;
    }
    case BuildFault::none: break;
  }
  return failureNotice("Error: this build code is damaged");
}

Notice refusedBuildNotice(const BuildResult& r, std::string storedText) {
  Notice n;
  if (r.fault == BuildFault::missingKey && !r.faultKey.empty()) {
    n = failureNotice("Your saved build could not be restored: \"%1\" is missing. Copy it to mend it by hand");
    n.arg = r.faultKey;
  } else if (r.fault == BuildFault::badValue && !r.faultKey.empty()) {
    n = failureNotice(
        "Your saved build could not be restored: \"%1\" has a value it cannot use. Copy it to mend it by hand");
    n.arg = r.faultKey;
  } else {
    n = failureNotice("Your saved build could not be restored: it is not a build code. Copy it to mend it by hand");
  }
  // These are set after the branches because each branch assigns n as a whole and would wipe them.
  n.source = std::string(kRefusedBuildSource);
  n.copyText = std::move(storedText);
  return n;
}

std::optional<Notice> cappedRatiosNotice(const BuildResult& r) {
  static_assert(kMaxCustomRatio == 10000, "the notice names the cap");
  if (r.capped.empty()) return std::nullopt;
  Notice n{"Custom ratios above 10000% were loaded as 10000%: %1", NoticeColour::Primary, kOneDayMs, true};
  // The separator is left out while arg is still empty, so the keys "a" and "b" give "a, b".
  for (const std::string& key : r.capped) n.arg += (n.arg.empty() ? "" : ", ") + key;
  return n;
}

Notice sharingNotSetUpNotice() { return failureNotice("Sharing is not set up on this device"); }

Notice sharingNeedsSecureServerNotice() { return failureNotice("Sharing needs a secure (https) content server"); }

Notice importNotSetUpNotice() { return failureNotice("Import from uid is not set up on this device"); }

}  // namespace qm
