/*
 * Locates the asset folder and loads pictures from it through Qt's pixmap cache, keyed by relative
 * path.
 */
#include "app/assets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPixmapCache>

namespace qm {

QString assetDir() {
  // Chosen once, on the first call; made before the QCoreApplication exists, that call passes over
  // the folder beside the program.
  static const QString dir = [] {
    QByteArray env = qgetenv("QM_ASSET_DIR");
    if (!env.isEmpty()) return QString::fromLocal8Bit(env);
    if (QCoreApplication::instance()) {
      QString beside = QCoreApplication::applicationDirPath() + "/assets";
      if (QFileInfo(beside + "/langs/en.json").exists()) return beside;
    }
    return QString(QM_ASSET_DIR);
  }();
  return dir;
}

QPixmap assetPixmap(std::string_view path) {
  QString rel = QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
  QPixmap pm;
  if (QPixmapCache::find(rel, &pm)) return pm;
  // Only plain relative paths inside the assets folder are read.
  if (!rel.isEmpty() && !rel.startsWith('/') && !rel.contains("..") && pm.load(assetDir() + "/" + rel)) {
    QPixmapCache::insert(rel, pm);
    return pm;
  }
  // This test ends the recursion when the placeholder itself cannot be loaded.
  if (rel != QLatin1String(kPlaceholderImage.data())) return assetPixmap(kPlaceholderImage);
  pm = QPixmap(64, 64);
  pm.fill(Qt::lightGray);
  return pm;
}

}  // namespace qm
