#pragma once
#include <QStringList>
#include <QWidget>

#include "calc/damagelines.h"

class QLabel;
class QVBoxLayout;

namespace qm {

class BarStrip;
class Translator;
class HScroll;
class WrapLabel;

// A label with its number, which never part ("Crit:" and "6767.4").
class ValueUnit : public QWidget {
 public:
  ValueUnit(int spacing, QWidget* parent);
  // Sets the texts that changed, then the size if that changed.
  void set(const QString& labelText, const QString& valueText);
  QLabel* label;
  QLabel* value;

 protected:
  void changeEvent(QEvent* e) override;

 private:
  void holdSize();
};

// One damage line from its view model. Many lines of a block stay hidden for
// a given character: a line makes its labels and bars when first filled.
class DamageLineWidget : public QWidget {
  Q_OBJECT
 public:
  DamageLineWidget(LineKind kind, const Translator& tr, QWidget* parent = nullptr);
  // Makes the labels and bars; best done while the line is hidden, so that they show with it.
  void build();
  // Updates texts, colours and bars in place; `dmgScale` sets the bar lengths.
  // `noGap` drops the gap after the line (the lines of a tile's title).
  void update(const LineView& v, int dmgScale, bool noGap = false);
  LineKind kind() const { return kind_; }
  QString titleText() const;
  // An amplified line: the line it amplifies, whose title its bars' name
  // starts with, read when the name is asked for. Both are of one block.
  void setBase(const DamageLineWidget* base) { base_ = base; }
  // "Non-Crit:", value, "Expectation:", value, "Crit:", value (empty for single lines).
  QStringList valuesRowTexts() const;
  // Null until the line is first filled.
  BarStrip* bars() const { return bars_; }

 private:
  LineKind kind_;
  const Translator& tr_;
  WrapLabel* title_ = nullptr;
  QLabel* labels_[3] = {};
  QLabel* values_[3] = {};
  ValueUnit* units_[3] = {};
  BarStrip* bars_ = nullptr;
  HScroll* scroll_ = nullptr;
  QVBoxLayout* layout_ = nullptr;
  int gap_ = -1;
  const DamageLineWidget* base_ = nullptr;
};

}  // namespace qm
