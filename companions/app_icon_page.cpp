/*
 * Shows the launcher icons as a two-column grid of clickable tiles. AppIconPage makes one
 * IconSelector for each entry of appIconTable and resizes them with the page. A click passes the
 * tile's name straight to AppIcon::setLauncherIcon, and the page keeps no record of the choice.
 */
#include "companions/app_icon_page.h"

#include <algorithm>

#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include "app/assets.h"
#include "appcore/companionsetup.h"
#include "companions/app_icon.h"
#include "companions/companionkit.h"

namespace qm {

IconSelector::IconSelector(QString iconimage, QString iconname, QWidget* parent)
    : QAbstractButton(parent), iconimage_(std::move(iconimage)), iconname_(std::move(iconname)) {
  setCursor(Qt::PointingHandCursor);
  setObjectName(iconname_);
  connect(this, &QAbstractButton::clicked, this, [this] { AppIcon::setLauncherIcon(iconname_); });
}

void IconSelector::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // The inset leaves room inside the widget for the shadow, which reaches one pixel past the tile
  // at the sides and two below.
  const QRectF tile = QRectF(rect()).adjusted(2, 1, -2, -3);
  // A faint grey shadow, one down.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(158, 158, 158, 77));
  p.drawRoundedRect(tile.adjusted(-1, 0, 1, 2), 31, 31);
  QPainterPath clip;
  clip.addRoundedRect(tile, 30, 30);
  p.setClipPath(clip);
  const QPixmap pm = assetPixmap(iconimage_.toStdString());
  // The picture fills the tile and the clip cuts the overflow evenly: 200 x 100 on a tile of 100 x
  // 100 loses 50 at each side.
  const QSizeF cover = QSizeF(pm.size()).scaled(tile.size(), Qt::KeepAspectRatioByExpanding);
  p.drawPixmap(QRectF(tile.center().x() - cover.width() / 2, tile.center().y() - cover.height() / 2, cover.width(),
                      cover.height()),
               pm, QRectF(pm.rect()));
}

AppIconPage::AppIconPage(PageContext&, QWidget* parent) : QWidget(parent) {
  setObjectName("appIconPage");
  QScrollArea* scroll = fillWithScrollArea(this);
  grid_ = new QWidget;
  auto* grid = new QGridLayout(grid_);
  grid->setContentsMargins(16, 16, 16, 16);
  grid->setSpacing(16);
  grid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  int i = 0;
  for (const AppIconEntry& e : appIconTable()) {
    auto* tile = new IconSelector(QString::fromUtf8(e.iconimage.data(), static_cast<qsizetype>(e.iconimage.size())),
                                  QString::fromUtf8(e.iconname.data(), static_cast<qsizetype>(e.iconname.size())));
    // Entry 2, the third, lands in row 1, column 0.
    grid->addWidget(tile, i / 2, i % 2);
    tiles_.push_back(tile);
    ++i;
  }
  scroll->setWidget(grid_);
}

void AppIconPage::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // Square cells: half the width less the insets, the gap and room for the
  // scroll bar; at most 240 px, so the 192-px pictures are not blown up on a
  // wide desktop window.
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  // The 16 * 3 stands for the grid's two side margins and its gap, so it must change with them. A
  // width of 400 with a 16-pixel bar gives (400 - 48 - 16) / 2 = 168.
  const int side = std::clamp((width() - 16 * 3 - bar) / 2, 40, 240);
  for (IconSelector* t : tiles_) t->setFixedSize(side, side);
}

}  // namespace qm
