#pragma once
// A read-only table keyed by level (or rarity, talent level, ...). Entries are
// sorted by key. Lookups never insert: an unknown key reads the nearest key
// below it, clamped into the table; an empty table reads 0.
#include <cstddef>

namespace qm {

struct LevelEntry {
  int key;
  double value;
};

struct LevelTable {
  const LevelEntry* data = nullptr;
  int size = 0;

  constexpr LevelTable() = default;
  template <std::size_t N>
  constexpr LevelTable(const LevelEntry (&arr)[N]) : data(arr), size(static_cast<int>(N)) {}
  constexpr LevelTable(const LevelEntry* d, int n) : data(d), size(n) {}

  bool empty() const { return size == 0; }
  bool has(int key) const {
    for (int i = 0; i < size; ++i)
      if (data[i].key == key) return true;
    return false;
  }
  // Value at key; the nearest key below when absent; the first entry below the table.
  double at(int key) const {
    if (size == 0) return 0.0;
    if (key <= data[0].key) return data[0].value;
    double v = data[0].value;
    for (int i = 0; i < size; ++i) {
      if (data[i].key > key) break;
      v = data[i].value;
    }
    return v;
  }
  friend bool operator==(const LevelTable& a, const LevelTable& b) { return a.data == b.data && a.size == b.size; }
};

}  // namespace qm
