#pragma once
// Straight swipe strokes followed through one drag: the strokes must be
// completed in order, and until one stroke starts the one before it is still
// watched for drifting sideways.
#include <functional>
#include <vector>

namespace qm {

enum class SwipeDirection { Left, Right, Up, Down };

// One straight stroke.
class GestureLine {
 public:
  static constexpr double kCompleteDistance = 100;
  static constexpr double kStartDistance = 25;
  static constexpr double kAcrossAllowed = 40;

  explicit GestureLine(SwipeDirection direction);

  void reset();
  // Feeds the movement of one drag update.
  void update(double dx, double dy);

  SwipeDirection direction() const { return direction_; }
  bool started() const { return started_; }
  bool completed() const { return completed_; }
  bool failed() const { return failed_; }

 private:
  bool horizontal() const;

  SwipeDirection direction_;
  double gestureX_ = 0;
  double gestureY_ = 0;
  bool started_ = false;
  bool completed_ = false;
  bool failed_ = false;
};

// Follows one drag through a list of strokes. The callback hears true when a
// drag completes the last stroke, false when a drag ends before that; a drag
// cancelled by a drifting stroke calls nothing.
class SwipeSequence {
 public:
  SwipeSequence(std::vector<SwipeDirection> strokes, std::function<void(bool)> callback);

  void panStart();
  void panUpdate(double dx, double dy);
  void panEnd();

  bool tracking() const { return tracking_; }
  int currentIndex() const { return index_; }

 private:
  std::vector<GestureLine> strokes_;
  std::function<void(bool)> callback_;
  int index_ = 0;
  bool tracking_ = false;
};

}  // namespace qm
