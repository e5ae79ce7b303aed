#pragma once
// Text helpers of the page: labels made with its look, updated only on a change.
#include <QColor>
#include <QString>

#include "calc/vocab.h"

class QAbstractButton;
class QFontMetrics;
class QLabel;
class QWidget;

namespace qm {

class Translator;

// Sets the text only when it differs (no relayout, no repaint otherwise);
// true when it did.
bool setTextIfChanged(QLabel* label, const QString& text);
void setTextIfChanged(QAbstractButton* button, const QString& text);
// The same for what assistive technology is told: a change is an event to it.
void setAccessibleNameIfChanged(QWidget* w, const QString& name);
void setAccessibleDescriptionIfChanged(QWidget* w, const QString& description);
// The description assistive technology gets: the one given, else the tooltip
// where it says more than the name and the value. Qt tells any tooltip, so a
// tip that only repeats them ("Quintarel" after "Select Weapon: Quintarel")
// would be heard twice.
QString toldDescription(const QWidget* w, const QString& name, const QString& value = {});
// For a widget of Qt's whose tooltip only repeats its name: the tip shows
// as a tooltip does, but is not its toolTip(), which Qt would tell too.
void setUntoldToolTip(QWidget* w, const QString& tip);
// The pieces of a label joined, keys translated.
QString labelString(const Label& label, const Translator& tr);

// A label with the page's text look: pixel size, colour, selectable or not
// (a selectable one takes the flag when the pointer first enters it).
QLabel* makeText(int pixelSize, bool selectable = true, QWidget* parent = nullptr);
// Gives a label made elsewhere the same font and selection as makeText.
void setUpText(QLabel* label, int pixelSize, bool selectable);
// Sets a label's text colour (style sheet) only when it changes.
void setTextColor(QLabel* label, const QColor& c);
// Shows or hides a widget only when that changes. A widget hidden with the
// focus in it drops the focus rather than passing it on.
void setShown(QWidget* w, bool on);
// The text with line-break opportunities (zero-width spaces) after the
// colons, commas, slashes and plus signs and before the brackets that join
// long runs such as "Healing:1164.73(13.3%DEF+1006.0)", so that a wrapping
// label or chip breaks them rather than growing wider than its column.
QString withBreaks(const QString& text);
// A caption's text without its closing colon ("Note:", "备注："), as a name.
QString withoutColon(QString text);
// A caption, then what it is about: a space after a colon of Latin text, none
// after a full-width one ("Select Weapon: Quintarel", "选择武器：昆塔瑞尔");
// the text alone without a caption.
QString afterCaption(const QString& caption, const QString& text);
// The text without the zero-width spaces withBreaks put in.
QString withoutBreaks(QString text);
// The width of the widest piece of a text between two line-break
// opportunities (spaces and hyphens; any character of Chinese or Japanese).
int widestUnbreakable(const QFontMetrics& fm, const QString& text);

// No text of the page stands less than kMinTextHeight tall, from the top of
// a capital to the bottom of a descender ("Hg"). The page's font at 11 px
// stands only 10 px tall, so no text is drawn smaller than kMinTextPx; a
// label that would need less wraps or is cut short with "…" and a tool tip.
inline constexpr int kMinTextHeight = 11;
inline constexpr int kMinTextPx = 12;

}  // namespace qm
