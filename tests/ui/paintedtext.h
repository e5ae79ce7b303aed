#pragma once
// The texts a widget really draws and the pixel size each is drawn at. A
// widget's font() says little about that: a paint event may set a font of
// its own, a style sheet or a fitted size may replace it, and a painter's
// scale shrinks whatever it draws. The widget is painted onto a device that
// records every run of text its painter hands on, with the font and the
// transform of that moment.
#include <cmath>
#include <vector>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace qmtest {

struct PaintedText {
  QString text;
  double pixelSize;  // as seen on the screen, the painter's scale applied
  double height;     // of "Hg" in that font (capital top to descender bottom), on the screen
};

class TextRecordingEngine : public QPaintEngine {
 public:
  TextRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
  std::vector<PaintedText> texts;

  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  Type type() const override { return QPaintEngine::User; }
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
  void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
  void drawPath(const QPainterPath&) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
  void drawRects(const QRectF*, int) override {}
  void drawRects(const QRect*, int) override {}
  void drawLines(const QLineF*, int) override {}
  void drawLines(const QLine*, int) override {}
  void drawEllipse(const QRectF&) override {}
  void drawEllipse(const QRect&) override {}
  void drawPoints(const QPointF*, int) override {}
  void drawPoints(const QPoint*, int) override {}

  void drawTextItem(const QPointF&, const QTextItem& item) override {
    const QString text = item.text().trimmed();
    if (text.isEmpty()) return;
    const QTransform t = painter() ? painter()->combinedTransform() : QTransform();
    const double scale = std::sqrt(std::abs(t.determinant()));
    const QFontMetricsF metrics(item.font());
    texts.push_back({text, QFontInfo(item.font()).pixelSize() * scale,
                     metrics.tightBoundingRect(QStringLiteral("Hg")).height() * scale});
  }
};

class TextRecordingDevice : public QPaintDevice {
 public:
  explicit TextRecordingDevice(QSize size) : size_(size.expandedTo(QSize(1, 1))) {}
  ~TextRecordingDevice() override {
    // A painter still open on the device would reach a destroyed engine.
    if (paintingActive()) qWarning("text recording device destroyed while painting");
  }
  QPaintEngine* paintEngine() const override { return &engine_; }
  std::vector<PaintedText>& texts() { return engine_.texts; }

 protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth: return size_.width();
      case PdmHeight: return size_.height();
      case PdmWidthMM: return size_.width() * 254 / 960;
      case PdmHeightMM: return size_.height() * 254 / 960;
      case PdmNumColors: return 0x7fffffff;
      case PdmDepth: return 32;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return 96;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
      default: return 0;
    }
  }

 private:
  QSize size_;
  mutable TextRecordingEngine engine_;
};

// The texts the widget itself paints (not its children), each with its size.
inline std::vector<PaintedText> paintedTexts(QWidget* w) {
  TextRecordingDevice device(w->size());
  w->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
  return std::move(device.texts());
}

// Every text shorter than `minHeight` that a shown widget under `root` (and
// `root` itself) paints, named with its widget's class or object name.
inline QStringList textsBelow(QWidget* root, int minHeight) {
  QStringList out;
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  widgets.prepend(root);
  for (QWidget* w : widgets) {
    if (!w->isVisible() || (w != root && w->isWindow()) || w->size().isEmpty()) continue;
    for (const PaintedText& t : paintedTexts(w)) {
      if (t.height >= minHeight - 0.01) continue;
      const QString name = w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName();
      out << QString("%1 \"%2\" drawn %3 px tall at %4 px")
                 .arg(name, t.text.left(40))
                 .arg(t.height, 0, 'f', 1)
                 .arg(t.pixelSize, 0, 'f', 1);
    }
  }
  return out;
}

}  // namespace qmtest
