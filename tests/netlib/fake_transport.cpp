// A stand-in for the transport library, for the loader's tests: it says on
// which thread its entry point ran, may hold that entry until a file appears
// (QMTEST_HOLD_UNTIL), implements the interface version it was built with
// (QMTEST_VERSION) and makes an engine that takes every transfer and never
// answers. Built with QMTEST_NEEDS_GONE it needs a library of its own
// (gone.cpp), shipped beside one stand-in and nowhere for another; with
// QMTEST_HOLD_IN_LOAD the hold comes in its load instead, inside the dynamic
// loader.
#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "app/transport.h"

#ifdef QMTEST_NEEDS_GONE
extern "C" int qmtest_gone();
#endif

namespace {

class SilentEngine final : public qm::TransportEngine {
 public:
  void run() override {
    std::unique_lock lock(mutex_);
    woken_.wait(lock, [this] { return stopping_; });
    held_.clear();
  }
  void stop() override {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    woken_.notify_all();
  }
  void start(qm::Transport::Id id, qm::TransferRequest, qm::Transport::Done done) override {
    std::lock_guard lock(mutex_);
    held_[id] = std::move(done);
  }
  void cancel(qm::Transport::Id id) override {
    std::lock_guard lock(mutex_);
    held_.erase(id);
  }

 private:
  std::mutex mutex_;
  std::condition_variable woken_;
  bool stopping_ = false;
  std::map<qm::Transport::Id, qm::Transport::Done> held_;
};

// Two minutes at most: longer than any test waits for the app.
void holdUntilReleased() {
  if (const char* hold = std::getenv("QMTEST_HOLD_UNTIL"))
    for (int i = 0; i < 1200 && !std::filesystem::exists(hold); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

void sayWhere(const char* what) {
  char name[16] = {};
  pthread_getname_np(pthread_self(), name, sizeof name);
  std::printf("fake transport %s on thread %s\n", what, name);
  std::fflush(stdout);
}

#ifdef QMTEST_HOLD_IN_LOAD
__attribute__((constructor)) void holdTheLoad() {
  sayWhere("loading");
  holdUntilReleased();
}
#endif

}  // namespace

extern "C" __attribute__((visibility("default"))) int qm_transport_entry(int version, qm::TransportEngine** made) {
  sayWhere("entry");
#ifndef QMTEST_HOLD_IN_LOAD
  holdUntilReleased();
#endif
#ifdef QMTEST_NEEDS_GONE
  (void)qmtest_gone();
#endif
  if (version == QMTEST_VERSION) *made = new SilentEngine;
  return QMTEST_VERSION;
}
