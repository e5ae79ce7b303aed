/*
 * Turns a finished HTTP exchange into either a JSON tree or a message that can be shown. A body
 * goes through readJson, which scans its nesting in a flat loop first and parses only what passes,
 * so the recursive work on the tree stays bounded. The two public readers differ just in the tree
 * type they ask for. Failures without a usable body are worded by failureReason, from the failure
 * code and, where set, the refused status.
 */
#include "appcore/reply.h"

namespace qm {

std::optional<std::size_t> jsonTooDeepAt(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // The character after a backslash is passed over, so an escaped quote does not end the text
      // and the brackets behind it still do not count.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"')
      inString = true;
    else if (c == '[' || c == '{') {
      // With a limit of 2, "[[[" reaches depth 3 at its third bracket, and offset 2 is returned.
      if (++depth > limit) return i;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // A stray closing bracket at depth 0 is ignored; a negative depth would let later brackets
      // nest past the limit.
      --depth;
    }
  }
  return std::nullopt;
}

bool jsonNestedWithin(std::string_view text, int limit) { return !jsonTooDeepAt(text, limit); }

std::string failureReason(const HttpReply& reply) {
  switch (reply.failure) {
    case HttpFailure::BadAddress: return "Error: the server address is not an http or https address";
    case HttpFailure::Insecure: return "Error: this needs a secure (https) server";
    case HttpFailure::TimedOut: return "Error: the server did not answer in time";
    case HttpFailure::TooLarge: return "Error: the reply is too large";
    case HttpFailure::Redirect: return "Error: the server redirected to another address";
    case HttpFailure::TooManyRedirects: return "Error: the server redirected too many times";
    case HttpFailure::TooDeep: return "Error: the reply is nested too deeply";
    case HttpFailure::Unreadable: return "Error: the reply could not be unpacked";
    case HttpFailure::RedirectNotWeb: return "Error: the server redirected to an address that is not http or https";
    case HttpFailure::NoRedirectAddress:
      return std::string(kNoRedirectAddressLead) + std::to_string(reply.refusedStatus);
    case HttpFailure::InterimReply: return std::string(kInterimReplyLead) + std::to_string(reply.refusedStatus);
    case HttpFailure::Incomplete: return "Error: the server closed the connection before its reply was whole";
    case HttpFailure::None:
    case HttpFailure::Network: break;
  }
  return reply.error.empty() ? std::string("(no reply)") : reply.error;
}

namespace {
template <class Json>
std::optional<Json> readJson(std::string_view body, std::string_view what, std::string& error) {
  if (!jsonNestedWithin(body)) {
    error = std::string(what) + " reply is nested too deeply";
    return std::nullopt;
  }
  // With exceptions switched off, a syntax error comes back as a discarded value, which the next
  // check turns into a message.
  Json j = Json::parse(body, nullptr, false);
  if (j.is_discarded()) {
    error = std::string(what) + " reply is not JSON";
    return std::nullopt;
  }
  return j;
}
}  // namespace

std::optional<nlohmann::json> readReplyJson(std::string_view body, std::string_view what, std::string& error) {
  return readJson<nlohmann::json>(body, what, error);
}

std::optional<nlohmann::ordered_json> readReplyOrderedJson(std::string_view body, std::string_view what,
                                                           std::string& error) {
  return readJson<nlohmann::ordered_json>(body, what, error);
}

}  // namespace qm
