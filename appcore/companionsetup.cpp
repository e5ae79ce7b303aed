/*
 * Hands out views of two constant tables, valid for the whole run, and works out a table index
 * from stored text and a picture width from a window height.
 */
#include "appcore/companionsetup.h"

#include <algorithm>

namespace qm {

namespace {

constexpr OrvantaServer kServers[] = {
    {"cn_lt01", "CN"},   {"cn_pv01", "Parvelin"}, {"ov_asia", "Asia"},
    {"ov_euro", "Euro"}, {"ov_usa", "USA"},       {"ov_cht", "CHT"},
};

constexpr AppIconEntry kIcons[] = {
    {"icon1", "images/appicon/icon1.png"},
    {"icon2", "images/appicon/icon2.png"},
    {"icon3", "images/appicon/icon3.png"},
    {"icon4", "images/appicon/icon4.png"},
};

}  // namespace

std::span<const OrvantaServer> serverTable() { return kServers; }

int readServerIndex(std::optional<std::string_view> stored) {
  if (!stored || stored->size() != 1) return 0;
  const char c = (*stored)[0];
  const int n = static_cast<int>(std::size(kServers));
  // The bound follows the table's size, so the result is always a valid index: six servers accept
  // '0' to '5'.
  return c >= '0' && c < '0' + n ? c - '0' : 0;
}

std::span<const AppIconEntry> appIconTable() { return kIcons; }

int webToolPictureWidth(int tab, int windowHeight) {
  // A negative window height gives 0, not a negative width.
  const int half = std::max(0, windowHeight / 2);
  if (tab == 0) return windowHeight >= 100 ? windowHeight - 100 : half;
  return half;
}

}  // namespace qm
