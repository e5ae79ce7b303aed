#pragma once
// Characters, weapons and artifact sets as ids, generated from their tables
// (characters.def, weapons.def, artifactsets.def). Code inside calc/ names
// them by id, so a misspelt name fails to compile; strings exist only at the
// edges (build code, by-name access, qm-eval, the widgets' selection) and are
// resolved there with characterIdOf / weaponIdOf / artifactSetIdOf.
//
// The checked keys (CharacterKey, WeaponKey, ArtifactSetKey) take an id or a
// string literal; a literal that names no table row fails to compile.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qm {

enum class CharacterId : std::uint8_t {
#define QM_CHARACTER(id, ...) id,
#include "calc/characters.def"
#undef QM_CHARACTER
};
enum class WeaponId : std::uint8_t {
#define QM_WEAPON(id, ...) id,
#include "calc/weapons.def"
#undef QM_WEAPON
};
enum class ArtifactSetId : std::uint8_t {
#define QM_ARTIFACT_SET(id, ...) id,
#include "calc/artifactsets.def"
#undef QM_ARTIFACT_SET
};

namespace ids {
inline constexpr std::string_view kCharacterNames[] = {
#define QM_CHARACTER(id, ...) #id,
#include "calc/characters.def"
#undef QM_CHARACTER
};
inline constexpr std::string_view kWeaponNames[] = {
#define QM_WEAPON(id, ...) #id,
#include "calc/weapons.def"
#undef QM_WEAPON
};
inline constexpr std::string_view kArtifactSetNames[] = {
#define QM_ARTIFACT_SET(id, ...) #id,
#include "calc/artifactsets.def"
#undef QM_ARTIFACT_SET
};

// Names are never empty: the length and first letter rule out most of them
// before a full comparison.
template <class Id, std::size_t N>
constexpr std::optional<Id> find(const std::string_view (&names)[N], std::string_view key) {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i].size() == key.size() && names[i][0] == key[0] && names[i] == key) return static_cast<Id>(i);
  return std::nullopt;
}
// Only reached at compile time: a checked key with a name the table lacks.
inline void unknownName() {}
}  // namespace ids

inline constexpr std::size_t kCharacterCount = std::size(ids::kCharacterNames);
inline constexpr std::size_t kWeaponCount = std::size(ids::kWeaponNames);
inline constexpr std::size_t kArtifactSetCount = std::size(ids::kArtifactSetNames);

// The table key of an id: the first column of its row.
constexpr std::string_view name(CharacterId id) { return ids::kCharacterNames[static_cast<std::size_t>(id)]; }
constexpr std::string_view name(WeaponId id) { return ids::kWeaponNames[static_cast<std::size_t>(id)]; }
constexpr std::string_view name(ArtifactSetId id) { return ids::kArtifactSetNames[static_cast<std::size_t>(id)]; }

// The id of a table key (exact, case-sensitive); nothing for any other text.
// A weapon's second key (altKey) is not a name: findWeapon resolves both.
constexpr std::optional<CharacterId> characterIdOf(std::string_view key) {
  return ids::find<CharacterId>(ids::kCharacterNames, key);
}
constexpr std::optional<WeaponId> weaponIdOf(std::string_view key) {
  return ids::find<WeaponId>(ids::kWeaponNames, key);
}
constexpr std::optional<ArtifactSetId> artifactSetIdOf(std::string_view key) {
  return ids::find<ArtifactSetId>(ids::kArtifactSetNames, key);
}

// Whether a key read from the state names this id.
constexpr bool is(std::string_view key, CharacterId id) { return key == name(id); }
constexpr bool is(std::string_view key, WeaponId id) { return key == name(id); }
constexpr bool is(std::string_view key, ArtifactSetId id) { return key == name(id); }

// An id, or a string literal checked against the table when it compiles.
template <class Id, const auto& Names>
struct CheckedKey {
  Id id;
  constexpr CheckedKey(Id i) : id(i) {}
  consteval CheckedKey(const char* literal) : id{} {
    const auto found = ids::find<Id>(Names, literal);
    if (!found) ids::unknownName();  // not a constant expression: the build stops here
    id = *found;
  }
  constexpr std::string_view name() const { return qm::name(id); }
  constexpr operator Id() const { return id; }
};
using CharacterKey = CheckedKey<CharacterId, ids::kCharacterNames>;
using WeaponKey = CheckedKey<WeaponId, ids::kWeaponNames>;
using ArtifactSetKey = CheckedKey<ArtifactSetId, ids::kArtifactSetNames>;

}  // namespace qm
