#pragma once
#include <string>
#include <string_view>

#include <QColor>
#include <QWidget>

#include "widgets/translator.h"

class QLabel;
class QPainter;
class QRegion;
class QVBoxLayout;

namespace qm {

// Fills the widget with a rounded box `inset` inside its edges: the look of
// the cards and plates of the page. Paints no more than `exposed` (the paint
// event's region) asks for.
void paintRoundedBox(QWidget* w, const QColor& fill, int inset, qreal radius, const QRegion& exposed);
// The same on a painter, for the box `inset` inside `area`.
void paintRoundedBox(QPainter& p, const QRect& area, const QColor& fill, int inset, qreal radius,
                     const QRegion& exposed);

// The box every panel of columns 2 to 4 sits in: outer margin 10, inner
// spacing 10, white at 80 % opacity, corner radius 10; its first line is its
// translated title (selectable, 20 px), then a 10-high gap, then the body.
class PanelCard : public QWidget {
  Q_OBJECT
 public:
  explicit PanelCard(const Translator& tr, std::string_view titleKey = {}, QWidget* parent = nullptr);
  QVBoxLayout* body() const { return body_; }
  void addWidget(QWidget* w, int stretch = 0, Qt::Alignment a = {});
  void setTitleKey(std::string_view key);
  // Re-reads the title's translation (call on refresh; cheap when unchanged).
  void retranslate();
  QLabel* titleLabel() const { return title_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  const Translator& tr_;

 private:
  std::string titleKey_;
  QLabel* title_;
  QVBoxLayout* body_;
};

}  // namespace qm
