#pragma once
// Shorthands for writing the stat-panel tables. Only the table files include
// this header.
#include "calc/statpanels.h"
#include "calc/tables.h"

namespace qm::panels::rows {

// A value or condition over the state; r is the weapon's refinement, formed
// in 64 bits so that any loaded refinement stays free of overflow.
#define QM_NUM(expr)                                  \
  [](const CalcState& s) -> Num {                     \
    [[maybe_unused]] const long long r = s.weaponref; \
    return Num(expr);                                 \
  }
#define QM_WHEN(expr)                                 \
  [](const CalcState& s) -> bool {                    \
    [[maybe_unused]] const long long r = s.weaponref; \
    return (expr);                                    \
  }

constexpr Swatch C(std::string_view hue, int shade = 500) { return Swatch{hue, shade, false, 0}; }
constexpr Swatch A(std::string_view hue, int shade = 200) { return Swatch{hue, shade, true, 0}; }
constexpr Swatch RGB(std::uint32_t rgb) { return Swatch{{}, 0, false, rgb}; }
inline constexpr Swatch kBlack = RGB(0x000000);

// tr(key) + literal
constexpr LabelDesc K(std::string_view key, std::string_view text = {}) { return keyLabel(key, text); }
// tr(key) + "%(" + value + ")"
constexpr LabelDesc P(std::string_view key, StateNum v, NumForm f = NumForm::plain) {
  return numLabel(key, v, f, "%(", ")");
}

template <auto Member>
Num get(const CalcState& s) {
  return Num(s.*Member);
}
template <auto Member>
bool on(const CalcState& s) {
  return static_cast<bool>(s.*Member);
}
template <auto Member>
bool nonZero(const CalcState& s) {
  return s.*Member != 0;
}
inline bool always(const CalcState&) { return true; }

inline bool isChar(const CalcState& s, CharacterKey c) { return is(s.character, c.id); }
inline bool isWeapon(const CalcState& s, WeaponKey w) { return is(s.weapon, w.id); }

}  // namespace qm::panels::rows
