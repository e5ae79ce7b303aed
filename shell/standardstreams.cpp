#include "shell/standardstreams.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>

namespace qm {

void settleStandardStreams() {
  // The lowest free descriptor is the one open() returns: from 0 up, each
  // closed one is taken by /dev/null in turn.
  for (int fd = 0; fd <= 2; ++fd)
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) open("/dev/null", O_RDWR);
  // Ignored, not caught: the app's own programs (a link opened in the
  // browser) are started by Qt, which sets SIGPIPE back to its default in
  // the child.
  std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace qm
