#pragma once
// Shorthands for writing the stat-panel tables. Only the table files include
// this header.
#include <array>
#include <cstddef>
#include <utility>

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

// The row at place n of the engine's sum.
constexpr Row at(int n, Row r) {
  r.sum = static_cast<std::int16_t>(n);
  return r;
}
// A row that is a part of the block's base, or of its second sum.
constexpr Row base(Row r) {
  r.sum = kBase;
  return r;
}
constexpr Row second(Row r) {
  r.sum = kSecond;
  return r;
}
// The entry is left out while the amount is 0.
constexpr Row hideZero(Row r) {
  r.zeroHidden = true;
  return r;
}

// The engine's order of a table's counted rows, checked when it compiles:
// every row says how it is counted, and the places 0..n-1 are each taken by
// exactly one row.
template <std::size_t N>
struct SumOrder {
  std::array<std::uint8_t, N> index{};
  std::size_t size = 0;
};
template <std::size_t N>
consteval SumOrder<N> sumOrder(const Row (&t)[N]) {
  SumOrder<N> o;
  for (const Row& r : t) {
    if (r.sum == kUnplaced) throw "a row without its place in the engine's sum";
    if (r.sum >= 0) ++o.size;
  }
  for (std::size_t k = 0; k < o.size; ++k) {
    int found = -1;
    for (std::size_t i = 0; i < N; ++i)
      if (t[i].sum == static_cast<int>(k)) {
        if (found >= 0) throw "two rows at one place of the engine's sum";
        found = static_cast<int>(i);
      }
    if (found < 0) throw "a place of the engine's sum without a row";
    o.index[k] = static_cast<std::uint8_t>(found);
  }
  return o;
}

// One row of the engine's sum. Called with a row of a constant table at a
// constant place, so the compiler sees the row's functions and inlines them.
[[gnu::always_inline]] inline void addRow(const Row& r, const CalcState& s, double& b) {
  if (!r.when(s)) return;
  b += r.value(s);
  if (!r.extra.isZero()) b += r.extra(s);
}
// The rows from place First on, added in order to `from`.
template <const auto& Table, const auto& Order, std::size_t First>
double sumInOrder(const CalcState& s, double from) {
  return [&s, from ]<std::size_t... K>(std::index_sequence<K...>) {
    double b = from;
    (addRow(Table[Order.index[First + K]], s, b), ...);
    return b;
  }
  (std::make_index_sequence<(Order.size > First ? Order.size - First : 0)>{});
}

// The rows of one part of a block (kBase or kSecond), in table order.
template <std::size_t N>
consteval SumOrder<N> partRows(const Row (&t)[N], std::int16_t part) {
  SumOrder<N> o;
  for (std::size_t i = 0; i < N; ++i)
    if (t[i].sum == part) o.index[o.size++] = static_cast<std::uint8_t>(i);
  return o;
}
// The kBase rows whose condition holds, as whole numbers summed in 64 bits.
template <const auto& Table, const auto& Rows>
long long baseInOrder(const CalcState& s) {
  return [&s]<std::size_t... K>(std::index_sequence<K...>) {
    long long b = 0;
    ((Table[Rows.index[K]].when(s) ? void(b += Table[Rows.index[K]].value.num(s).i) : void()), ...);
    return b;
  }
  (std::make_index_sequence<Rows.size>{});
}
// The kSecond rows whose condition holds, added in order from 0.0.
template <const auto& Table, const auto& Rows>
double secondInOrder(const CalcState& s) {
  return [&s]<std::size_t... K>(std::index_sequence<K...>) {
    double b = 0.0;
    ((Table[Rows.index[K]].when(s) ? void(b += Table[Rows.index[K]].value(s)) : void()), ...);
    return b;
  }
  (std::make_index_sequence<Rows.size>{});
}

// A stat table, its checked order and its parts' rows, named `name`.
#define QM_STAT_TABLE(name, table)                                                                                     \
  constexpr auto table##Order = ::qm::panels::rows::sumOrder(table);                                                   \
  constexpr auto table##Base = ::qm::panels::rows::partRows(table, kBase);                                             \
  constexpr auto table##Second = ::qm::panels::rows::partRows(table, kSecond);                                         \
  constexpr StatTable name {                                                                                           \
    table, std::span<const std::uint8_t>(table##Order.index.data(), table##Order.size),                                \
        &::qm::panels::rows::sumInOrder<table, table##Order, 0>, nullptr,                                              \
        &::qm::panels::rows::baseInOrder<table, table##Base>, &::qm::panels::rows::secondInOrder<table, table##Second> \
  }
// The same for a reaction, whose rows can also be summed after the first
// (the EM factor). Only these tables get that sum: every further copy of the
// rows' functions makes the compiler inline them less.
#define QM_REACTION_TABLE(name, table)                                                                                 \
  constexpr auto table##Order = ::qm::panels::rows::sumOrder(table);                                                   \
  constexpr auto table##Base = ::qm::panels::rows::partRows(table, kBase);                                             \
  constexpr auto table##Second = ::qm::panels::rows::partRows(table, kSecond);                                         \
  constexpr StatTable name {                                                                                           \
    table, std::span<const std::uint8_t>(table##Order.index.data(), table##Order.size),                                \
        &::qm::panels::rows::sumInOrder<table, table##Order, 0>,                                                       \
        &::qm::panels::rows::sumInOrder<table, table##Order, 1>, &::qm::panels::rows::baseInOrder<table, table##Base>, \
        &::qm::panels::rows::secondInOrder<table, table##Second>                                                       \
  }

// The stat tables of each table file; nullptr for a stat kept elsewhere.
const StatTable* basicStatTable(Stat stat);
const StatTable* bonusStatTable(Stat stat);
const StatTable* reactionStatTable(Stat stat);

inline bool isChar(const CalcState& s, CharacterKey c) { return is(s.character, c.id); }
inline bool isWeapon(const CalcState& s, WeaponKey w) { return is(s.weapon, w.id); }

}  // namespace qm::panels::rows
