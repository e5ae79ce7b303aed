#pragma once
// A file-size limit (RLIMIT_FSIZE, as `ulimit -f` or a service's LimitFSIZE
// sets it) on this process while one lives. A write past it fails with
// EFBIG; SIGXFSZ, whose default would end the test, is ignored meanwhile.
#include <signal.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

namespace qmtest {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &before_), 0);
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    EXPECT_EQ(sigaction(SIGXFSZ, &ignore, &signalBefore_), 0);
    set(bytes);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &before_);
    sigaction(SIGXFSZ, &signalBefore_, nullptr);
  }
  void set(rlim_t bytes) {
    struct rlimit limit = before_;
    limit.rlim_cur = bytes;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  }

 private:
  struct rlimit before_ = {};
  struct sigaction signalBefore_ = {};
};

}  // namespace qmtest
