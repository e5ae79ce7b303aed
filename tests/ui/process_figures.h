#pragma once
// What this test process holds and spends: resident memory, its peak and CPU time.
#include <sys/resource.h>

#include <cstring>
#include <fstream>
#include <string>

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

// CPU time of every thread of the process, in ms.
inline double cpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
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

}  // namespace qmtest
