#pragma once
// The saved-build list ("items", oldest first) as the build browser shows it:
// newest first, each card numbered by its stored index, and the confirmed
// delete that removes an entry only while it still holds the card's text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "appcore/listedbuild.h"

namespace qm {

// One saved build.
struct SavedBuild : ListedBuild {
  std::string buildinfo;  // the entry exactly as stored
};

// The record of one stored text; nullopt when the text is not a build-code
// object or one of the six values has the wrong type.
std::optional<SavedBuild> readSavedBuild(std::string_view text);

// One card of the saved band, in page order (newest first).
struct SavedCard {
  int number = 0;                   // the entry's stored index
  std::optional<SavedBuild> build;  // nullopt: the entry cannot be read
  std::string stored;               // the entry as stored (a delete checks it)
};

// The cards the band shows for a filter ("ALL" or a character key): readable
// entries whose character the roster holds and the filter lets through, and,
// under "ALL", a card for each unreadable entry so that it can be deleted.
std::vector<SavedCard> savedCards(const std::vector<std::string>& items, std::string_view filter);

// Removes entry `number` when it still holds `text`; false (and nothing
// removed) when the list changed since the card was drawn.
bool deleteSavedItem(std::vector<std::string>& items, int number, std::string_view text);

}  // namespace qm
