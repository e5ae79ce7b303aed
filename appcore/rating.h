#pragma once
// The artifact-rating request of the damage card: the 64 query parameters of
// the current build, and the reply checked as a whole before the seven
// rating texts change.
#include <array>
#include <string>
#include <string_view>

#include "appcore/startupreplies.h"
#include "calc/state.h"

namespace qm {

struct RatingTexts {
  std::string rank, total;
  std::array<std::string, 5> pieces;
  bool operator==(const RatingTexts&) const = default;
};
RatingTexts ratingTexts(const CalcState& s);
void storeRatingTexts(CalcState& s, const RatingTexts& t);

// The rating-service id of a character key; empty for "diy" and unknown keys.
std::string_view ratingCharacterId(std::string_view character);

// The query text (after "?"): cid, then each piece's rarity, level, main-stat
// code (Sands, Goblet, Circlet) and ten sub-stat values, each name and value
// encoded as a URI query component. "diy" sends a bare "cid".
std::string ratingQuery(const CalcState& s);
// The address of the request: the service address + "/?" + the query.
std::string ratingUrl(std::string_view server, const CalcState& s);

inline constexpr std::size_t kMaxRankChars = 8;
inline constexpr std::size_t kMaxPointChars = 8;

struct RatingOutcome {
  RatingTexts texts;
  bool rated = false;   // the reply was a usable rating
  std::string problem;  // why it was not (for the console); empty when rated
};
// The texts after a reply, from the texts before it. Only a 200 reply whose
// body is a JSON object with number fields "allpt", "stat1pt" to "stat5pt"
// and a text (or missing) "result" rates; anything else (another status, no
// reply, a body that cannot be read) keeps the piece points and shows the
// rank "-" and the total "0". Points show as whole numbers. A rank longer
// than kMaxRankChars characters, or a point whose whole number takes more
// than kMaxPointChars characters, is no rating either.
RatingOutcome applyRatingReply(const RatingTexts& before, const HttpReply& reply);

// The console line of a finished request: address, status and body length.
std::string ratingConsoleLine(std::string_view url, const HttpReply& reply);

}  // namespace qm
