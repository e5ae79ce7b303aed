#pragma once
// What this test process holds and spends: resident memory, its peak and the
// CPU time of the app's own threads.
#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <QEventLoop>
#include <QTimer>

namespace qmtest {

// This process's resident memory now ("VmRSS:") or at its peak since the last
// reset ("VmHWM:"), in MB.
inline long memoryMb(const char* key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with(key)) return std::stol(line.substr(std::strlen(key))) / 1024;
  return -1;
}
inline void resetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

// A test's own server threads carry this name (at most 15 characters): what
// they spend is not the app's.
inline constexpr char kServerThreadName[] = "qmtest-server";
inline void nameServerThread() { pthread_setname_np(pthread_self(), kServerThreadName); }

// CPU time in ms of each of the app's threads now: every thread of the process
// but the test's servers, which may still be busy writing (on a loaded
// machine, long after the client let go).
inline std::map<int, double> appThreadsCpuMs() {
  std::map<int, double> out;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", ec)) {
    std::ifstream comm(entry.path() / "comm");
    std::string name;
    std::getline(comm, name);
    if (name == kServerThreadName) continue;
    const int tid = std::stoi(entry.path().filename().string());
    // The thread's own CPU clock, as pthread_getcpuclockid makes it.
    const clockid_t clock = static_cast<clockid_t>((~static_cast<unsigned>(tid)) << 3) | 6;
    timespec ts{};
    if (clock_gettime(clock, &ts) == 0) out[tid] = static_cast<double>(ts.tv_sec) * 1000.0 + ts.tv_nsec / 1e6;
  }
  return out;
}

// The app's CPU time since `before`, in ms, thread by thread: a thread that
// ended in between takes nothing of the others' with it.
inline double appCpuMsSince(const std::map<int, double>& before) {
  double ms = 0;
  for (const auto& [tid, now] : appThreadsCpuMs()) {
    const auto it = before.find(tid);
    // A reused thread id reads as a thread that spent nothing.
    ms += std::max(0.0, now - (it == before.end() ? 0.0 : it->second));
  }
  return ms;
}

// AddressSanitizer keeps freed blocks resident a while (256 MB by default) to
// catch late uses: under it, a peak holds that much memory that is no longer
// the program's.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kHeldFreedMb = 256;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr long kHeldFreedMb = 256;
#else
constexpr long kHeldFreedMb = 0;
#endif
#else
constexpr long kHeldFreedMb = 0;
#endif

// Runs the event loop for `ms`, asleep between events: a window whose CPU is
// measured spends none on the waiting itself (QTest::qWait wakes every 10 ms).
inline void idleFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace qmtest
