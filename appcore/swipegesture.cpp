/*
 * Follows a drag through straight strokes by summing its movement. GestureLine judges one stroke:
 * it waits for a start, then watches the distance along its direction and the drift across it.
 * SwipeSequence feeds each update to the stroke at index_, moves on when that one completes, and
 * reports through the callback. Calls run panStart, panUpdate as often as needed, then panEnd.
 */
#include "appcore/swipegesture.h"

#include <cmath>

namespace qm {

GestureLine::GestureLine(SwipeDirection direction) : direction_(direction) { reset(); }

bool GestureLine::horizontal() const {
  return direction_ == SwipeDirection::Left || direction_ == SwipeDirection::Right;
}

void GestureLine::reset() {
  gestureX_ = gestureY_ = 0;
  started_ = completed_ = failed_ = false;
}

void GestureLine::update(double dx, double dy) {
  if (!started_) {
    gestureX_ += dx;
    gestureY_ += dy;
    switch (direction_) {
      case SwipeDirection::Left: started_ = gestureX_ <= -kStartDistance; break;
      case SwipeDirection::Right: started_ = gestureX_ >= kStartDistance; break;
      case SwipeDirection::Up: started_ = gestureY_ <= -kStartDistance; break;
      case SwipeDirection::Down: started_ = gestureY_ >= kStartDistance; break;
    }
    if (!started_) return;
    // Drops the drift gathered before the start. With Right and steps of 10, the third step starts
    // the stroke at 10 and the thirteenth completes it at 110, since 100 is not enough.
    gestureX_ = gestureY_ = 0;
  }
  if (failed_) return;
  // The update that starts the stroke counts once more, from zero.
  gestureX_ += dx;
  gestureY_ += dy;
  // The counter axis lies across the direction.
  if (std::abs(horizontal() ? gestureY_ : gestureX_) >= kAcrossAllowed) {
    failed_ = true;
    return;
  }
  switch (direction_) {
    case SwipeDirection::Left: completed_ = completed_ || gestureX_ < -kCompleteDistance; break;
    case SwipeDirection::Right: completed_ = completed_ || gestureX_ > kCompleteDistance; break;
    case SwipeDirection::Up: completed_ = completed_ || gestureY_ < -kCompleteDistance; break;
    case SwipeDirection::Down: completed_ = completed_ || gestureY_ > kCompleteDistance; break;
  }
}

SwipeSequence::SwipeSequence(std::vector<SwipeDirection> strokes, std::function<void(bool)> callback)
    : callback_(std::move(callback)) {
  for (SwipeDirection d : strokes) strokes_.emplace_back(d);
}

void SwipeSequence::panStart() {
  // An empty list is not tracked, which keeps panUpdate from indexing into it.
  tracking_ = !strokes_.empty();
  index_ = 0;
  for (GestureLine& g : strokes_) g.reset();
}

void SwipeSequence::panUpdate(double dx, double dy) {
  if (!tracking_) return;
  GestureLine& current = strokes_[static_cast<std::size_t>(index_)];
  current.update(dx, dy);
  if (!current.started()) {
    // With Right then Down, a drift upwards that reaches 40 on the finished Right stroke before
    // Down starts drops the drag.
    if (index_ > 0) {
      GestureLine& previous = strokes_[static_cast<std::size_t>(index_ - 1)];
      previous.update(dx, dy);
      if (previous.failed()) tracking_ = false;
    }
    return;
  }
  if (current.completed()) {
    ++index_;
    if (index_ == static_cast<int>(strokes_.size())) {
      // Cleared before the callback, so the panEnd that follows does not also report false; index_
      // now lies past the last stroke.
      tracking_ = false;
      if (callback_) callback_(true);
    }
  }
}

void SwipeSequence::panEnd() {
  if (!tracking_) return;
  tracking_ = false;
  if (callback_) callback_(false);
}

}  // namespace qm
