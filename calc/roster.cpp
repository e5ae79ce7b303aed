/*
 * Fills one table of character parts on the first lookup and answers lookups by id, by key or for
 * the whole roster from that table.
 */
#include "calc/roster.h"

#include <array>

namespace qm {
namespace {

using RegisterFn = void (*)(CharacterParts&);

// One registration per row of characters.def, in drawer order.
constexpr RegisterFn kRegister[] = {
#define QM_CHARACTER(id, ...) &registerCharacter_##id,
#include "calc/characters.def"
#undef QM_CHARACTER
};
// Row i of characters.def goes into slot i and gets id i, so a count that differs from the table's
// would make the loop read past kRegister or leave slots unfilled.
static_assert(std::size(kRegister) == kCharacterCount);

const std::array<CharacterParts, kCharacterCount>& registry() {
  static const std::array<CharacterParts, kCharacterCount> parts = [] {
    std::array<CharacterParts, kCharacterCount> all{};
    for (std::size_t i = 0; i < all.size(); ++i) {
      all[i].id = static_cast<CharacterId>(i);
      kRegister[i](all[i]);
    }
    return all;
  }();
  return parts;
}

}  // namespace

const CharacterParts& characterParts(CharacterId id) { return registry()[static_cast<std::size_t>(id)]; }

const CharacterParts* characterParts(std::string_view key) {
  const std::optional<CharacterId> id = characterIdOf(key);
  return id ? &characterParts(*id) : nullptr;
}

std::span<const CharacterParts> allCharacterParts() { return registry(); }

}  // namespace qm
