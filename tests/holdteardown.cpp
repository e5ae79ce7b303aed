// Preloaded into the app a test starts: once main has returned, the
// process's end is held until the file named by QMTEST_HOLD_TEARDOWN_UNTIL
// exists (at most a minute), as a library that takes its time to unload
// or a display that is slow to close would hold it.
#include <errno.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

__attribute__((destructor)) void holdTeardown() {
  const char* until = std::getenv("QMTEST_HOLD_TEARDOWN_UNTIL");
  // Only the app itself: whatever it starts inherits the preload.
  if (!until || std::strcmp(program_invocation_short_name, "quellmark") != 0) return;
  static const char kSaid[] = "tearing down\n";
  [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, kSaid, sizeof kSaid - 1);
  const struct timespec tick = {0, 10'000'000};
  for (int i = 0; i < 6000 && access(until, F_OK) != 0; ++i) nanosleep(&tick, nullptr);
}

}  // namespace
