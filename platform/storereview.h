#pragma once
// The in-app store review prompt. A desktop has no store prompt: it is never
// available and a request does nothing.
namespace qm::platform {

class StoreReview {
 public:
  bool isAvailable() const { return false; }
  void requestReview() {}
};

}  // namespace qm::platform
