#pragma once
// Asset files outside the program: translations (langs/) and images (images/).
#include <string_view>

#include <QPixmap>
#include <QString>

namespace qm {

// $QM_ASSET_DIR, else "assets" beside the program, else the source tree's.
QString assetDir();
// The picture at a path under the assets folder ("images/<key>.png"); the
// placeholder picture when the file is missing or unreadable.
QPixmap assetPixmap(std::string_view path);
inline constexpr std::string_view kPlaceholderImage = "images/placeholder.png";

}  // namespace qm
