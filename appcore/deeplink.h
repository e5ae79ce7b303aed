#pragma once
// What a link handed to the app from outside asks for.
#include <string>
#include <string_view>

namespace qm {

struct LinkAction {
  enum Kind { None, OpenWidgetPage, OpenImport } kind = None;
  std::string uid;      // OpenImport: the in-game id, digits only
  std::string console;  // diagnostic line for the console; empty for an empty link
};

// Lower-cases the link, then: the widget link opens the widget page; an import
// link with a "uid" of digits opens the import dialog with that id; anything
// else does nothing.
LinkAction handleUniLink(std::string_view link);

}  // namespace qm
