#pragma once
// Constant data of the widget, launcher-icon and web-links pages, and the
// reading of the widget's stored server.
#include <optional>
#include <span>
#include <string_view>

namespace qm {

// ---- Widget servers ------------------------------------------------------------------------

struct OrvantaServer {
  std::string_view serverid;     // sent to the widget
  std::string_view serverlabel;  // shown
};

// The six servers in picker order.
std::span<const OrvantaServer> serverTable();

// The stored preference "server" as an index: exactly "0" to "5"; anything
// else (absent, "9", "-1", " 2", "2x") reads 0.
int readServerIndex(std::optional<std::string_view> stored);

// ---- Launcher icons -----------------------------------------------------------------------

struct AppIconEntry {
  std::string_view iconname;
  std::string_view iconimage;
};

// The four icons in tile order.
std::span<const AppIconEntry> appIconTable();

// ---- Web links --------------------------------------------------------------------------

// The picture width of a web-links tab (0, 1 or 2) for a window height: the
// first is the height less 100 (half the height on a window less than 100
// high, so that it still shows), the others half the height.
int webToolPictureWidth(int tab, int windowHeight);

}  // namespace qm
