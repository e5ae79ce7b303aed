/*
 * Turns the stored build texts into cards for the browser and deletes an entry by index and text
 * together, since an index alone may point at another build once the list has changed.
 */
#include "appcore/savedbuilds.h"

#include "appcore/jsonfields.h"
#include "calc/tables.h"

namespace qm {

std::optional<SavedBuild> readSavedBuild(std::string_view text) {
  std::optional<nlohmann::json> code = parseJsonWithin(text);
  if (!code || !code->is_object()) return std::nullopt;
  SavedBuild b;
  if (!takeText(*code, "character", b.character) || !readCodeFields(*code, b)) return std::nullopt;
  b.buildinfo = std::string(text);
  return b;
}

std::vector<SavedCard> savedCards(const std::vector<std::string>& items, std::string_view filter) {
  const bool all = filter == "ALL" || filter.empty();
  std::vector<SavedCard> out;
  // The index is signed because the loop ends by counting down past 0.
  for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
    std::optional<SavedBuild> b = readSavedBuild(items[static_cast<std::size_t>(i)]);
    if (!b) {
      if (all) out.push_back({i, std::nullopt, items[static_cast<std::size_t>(i)]});
      continue;
    }
    // A readable entry without a known character gets no card, not even under "ALL".
    if (!b->character || !findCharacter(*b->character)) continue;
    if (!all && *b->character != filter) continue;
    out.push_back({i, std::move(b), items[static_cast<std::size_t>(i)]});
  }
  return out;
}

bool deleteSavedItem(std::vector<std::string>& items, int number, std::string_view text) {
  if (number < 0 || static_cast<std::size_t>(number) >= items.size()) return false;
  // After an earlier delete the same number may name the next entry, so the text must match too.
  if (items[static_cast<std::size_t>(number)] != text) return false;
  items.erase(items.begin() + number);
  return true;
}

}  // namespace qm
