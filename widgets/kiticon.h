#pragma once
#include <string_view>

#include <QColor>
#include <QIcon>

namespace qm {

// A vector icon by name: "upload", "download", "share", "list", "paste", "save",
// "badge", "restart", "insights", "wand", "pie", "edit", "barchart", "account",
// "menu", "add", "close". Unknown names draw a dot.
QIcon kitIcon(std::string_view name, const QColor& color, int size = 24);

}  // namespace qm
