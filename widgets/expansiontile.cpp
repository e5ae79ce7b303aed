/*
 * Stacks a clickable header over a body whose visibility follows expanded_. Mouse events on the
 * header reach eventFilter, which toggles through setExpanded; that runs a waiting body maker,
 * shows or hides the body, turns the arrow and emits expandedChanged. A tile that starts open does
 * not pass through setExpanded, so a maker set on it waits for ensureBody or a later reopening.
 */
#include "widgets/expansiontile.h"

#include <utility>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace qm {

ExpansionTile::ExpansionTile(bool expanded, QWidget* parent) : QWidget(parent), expanded_(expanded) {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  headerBox_ = new QWidget(this);
  headerBox_->setCursor(Qt::PointingHandCursor);
  auto* h = new QHBoxLayout(headerBox_);
  h->setContentsMargins(0, 4, 0, 4);
  h->setSpacing(4);
  header_ = new QVBoxLayout;
  header_->setContentsMargins(0, 0, 0, 0);
  header_->setSpacing(10);
  h->addLayout(header_, 1);
  arrow_ = new QLabel(headerBox_);
  arrow_->setFixedSize(24, 24);
  h->addWidget(arrow_, 0, Qt::AlignVCenter);
  v->addWidget(headerBox_);
  body_ = new QWidget(this);
  bodyLayout_ = new QVBoxLayout(body_);
  bodyLayout_->setContentsMargins(0, 0, 0, 0);
  bodyLayout_->setSpacing(0);
  v->addWidget(body_);
  body_->setVisible(expanded_);
  headerBox_->installEventFilter(this);
  arrow_->setText(expanded_ ? QStringLiteral("\u25B4") : QStringLiteral("\u25BE"));
  arrow_->setAlignment(Qt::AlignCenter);
}

void ExpansionTile::watch(QWidget* w) {
  w->installEventFilter(this);
  // Covers only the children w has now, so a header widget should be complete before it is added.
  for (QWidget* c : w->findChildren<QWidget*>()) c->installEventFilter(this);
}

void ExpansionTile::addHeaderWidget(QWidget* w) {
  header_->addWidget(w);
  watch(w);
}

void ExpansionTile::addBodyWidget(QWidget* w) { bodyLayout_->addWidget(w); }

void ExpansionTile::setBodyMaker(std::function<void()> make) { makeBody_ = std::move(make); }

void ExpansionTile::ensureBody() {
  if (!makeBody_) return;
  const std::function<void()> make = std::move(makeBody_);
  // Cleared before the call, so that a make which reaches ensureBody again finds nothing to run.
  makeBody_ = nullptr;
  make();
}

void ExpansionTile::setExpanded(bool open) {
  if (open == expanded_) return;
  if (open) ensureBody();
  expanded_ = open;
  body_->setVisible(open);
  arrow_->setText(open ? QStringLiteral("\u25B4") : QStringLiteral("\u25BE"));
  emit expandedChanged(open);
}

bool ExpansionTile::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseButtonPress) {
    auto* me = static_cast<QMouseEvent*>(e);
    if (me->button() == Qt::LeftButton) {
      pressed_ = true;
      pressPos_ = me->globalPosition().toPoint();
    }
  } else if (e->type() == QEvent::MouseButtonRelease && pressed_) {
    // Cleared at the first sight of the release: a plain label ignores it, so it goes on to
    // headerBox_ and through this filter again, and would toggle twice.
    pressed_ = false;
    auto* me = static_cast<QMouseEvent*>(e);
    // The distance is across plus down: with a drag distance of 10, a move of 6 and 5 is no tap.
    const bool still =
        (me->globalPosition().toPoint() - pressPos_).manhattanLength() < QApplication::startDragDistance();
    auto* label = qobject_cast<QLabel*>(watched);
    const bool selecting = label && label->hasSelectedText();
    // Buttons and scroll bars in the header keep their own clicks.
    const bool control = qobject_cast<QAbstractButton*>(watched) || qobject_cast<QAbstractSlider*>(watched);
    if (still && !selecting && !control) toggle();
  }
  return QWidget::eventFilter(watched, e);
}

}  // namespace qm
