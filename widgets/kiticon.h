#pragma once
#include <functional>
#include <string_view>

#include <QColor>
#include <QIcon>

class QPainter;

namespace qm {

// An icon of size x size drawn by `draw` on a clear, antialiased canvas at
// twice the pixel density.
QIcon paintedIcon(int size, const std::function<void(QPainter&)>& draw);

// A vector icon by name: "upload", "download", "share", "list", "paste", "save",
// "badge", "restart", "insights", "wand", "pie", "edit", "barchart", "account",
// "menu", "add", "close". Unknown names draw a dot.
QIcon kitIcon(std::string_view name, const QColor& color, int size = 24);

}  // namespace qm
