#pragma once
// The colours of swatches, and text colours that read on their ground.
#include <QColor>

#include "calc/vocab.h"

namespace qm {

// A named Material colour; black for a name the colour table does not know.
QColor swatchColor(const Swatch& s);
// The colour for text: itself where it reads on ground (4.5:1), else a deeper
// shade of its hue. Bars and chips keep the light swatch.
QColor readableColor(const QColor& c, const QColor& ground);
// A swatch as the colour of text on a card (checked on the darkest column tint).
QColor textSwatchColor(const Swatch& s);

}  // namespace qm
