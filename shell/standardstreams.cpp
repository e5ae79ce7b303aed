#include "shell/standardstreams.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>

namespace qm {

namespace {
void takePipeSignal(int) {}
}  // namespace

void settleStandardStreams() {
  // The lowest free descriptor is the one open() returns: from 0 up, each
  // closed one is taken by /dev/null in turn.
  for (int fd = 0; fd <= 2; ++fd)
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) open("/dev/null", O_RDWR);
  // Caught, not ignored: an ignored signal stays ignored across exec, in
  // every program started from here (a D-Bus daemon libdbus launches), and
  // a caught one is back at its default there.
  struct sigaction action = {};
  action.sa_handler = takePipeSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGPIPE, &action, nullptr);
  // A write past a file-size limit fails with EFBIG, as any failed write.
  sigaction(SIGXFSZ, &action, nullptr);
}

}  // namespace qm
