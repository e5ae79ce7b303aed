#pragma once
// One finished HTTP exchange as a plain record, and the one reader every
// reply body goes through before it becomes a JSON tree: size and nesting
// are checked first, so no reply can make a parse, copy or dump recurse
// without bound.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace qm {

// Why an exchange gave no usable reply.
enum class HttpFailure {
  None,
  BadAddress,         // not an http or https address
  Insecure,           // a secret would go over plain http
  Network,            // no connection, reset, refused
  TimedOut,           // the whole request took longer than its time-out
  TooLarge,           // the body passed its size limit
  Redirect,           // a redirect to another scheme, host or port
  TooManyRedirects,   // more redirects than the client follows (a loop)
  TooDeep,            // the body nests deeper than kMaxJsonDepth
  Unreadable,         // a body that could not be unpacked (a refused decompression)
  NoRedirectAddress,  // a redirect status without an address to go to
  RedirectNotWeb,     // a redirect to an address that is not http or https
  InterimReply,       // a switch of protocols (101) nobody asked for; other 1xx replies are read past
  Incomplete,         // the server closed the connection inside its header section
};

// status 0 means no reply; then `failure` and `error` say why.
struct HttpReply {
  int status = 0;
  std::string body;
  std::string error;
  HttpFailure failure = HttpFailure::None;
  int refusedStatus = 0;  // the status of a reply refused as no answer (NoRedirectAddress, InterimReply)
};

// The text of NoRedirectAddress leads its status.
inline constexpr std::string_view kNoRedirectAddressLead = "Error: the server sent a redirect with no address, status ";
// And that of InterimReply.
inline constexpr std::string_view kInterimReplyLead =
    "Error: the server sent an interim reply the app did not ask for, status ";

// Replies of the app are small JSON texts.
inline constexpr std::size_t kDefaultMaxReplyBytes = 8 * 1024 * 1024;
// A real reply nests about eight deep.
inline constexpr int kMaxJsonDepth = 64;

// The byte offset of the first bracket that opens deeper than `limit`, or
// nullopt when the text nests within it. Brackets inside texts do not count.
std::optional<std::size_t> jsonTooDeepAt(std::string_view text, int limit = kMaxJsonDepth);
// True when no array or object of the text lies deeper than `limit`.
bool jsonNestedWithin(std::string_view text, int limit = kMaxJsonDepth);

// The text a failure shows when no status came: "Error: the reply is too
// large" and the like; for a plain network failure, the error as given.
std::string failureReason(const HttpReply& reply);

// The body of a 200 reply as JSON, after the depth check. On failure nullopt
// and `error` says why ("<what> reply is not JSON", "... nested too deeply").
// The status is the caller's to check.
std::optional<nlohmann::json> readReplyJson(std::string_view body, std::string_view what, std::string& error);
std::optional<nlohmann::ordered_json> readReplyOrderedJson(std::string_view body, std::string_view what,
                                                           std::string& error);

}  // namespace qm
