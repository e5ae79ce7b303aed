#include "shell/standardstreams.h"

#include <cerrno>
#include <csignal>
#include <initializer_list>

#include <fcntl.h>

namespace qm {

namespace {
void takeWriteSignal(int) {}
}  // namespace

void settleStandardStreams() {
  // The lowest free descriptor is the one open() returns: from 0 up, each
  // closed one is taken by /dev/null in turn.
  for (int fd = 0; fd <= 2; ++fd)
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) open("/dev/null", O_RDWR);
  // A write to a reader that is gone, or past a file-size limit, fails with
  // EPIPE or EFBIG like any other failed write, whoever writes. Caught, not
  // ignored: an ignored signal stays ignored across exec, in every program
  // started from here (a D-Bus daemon libdbus launches), and a caught one is
  // back at its default there.
  struct sigaction action = {};
  action.sa_handler = takeWriteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int sig : {SIGPIPE, SIGXFSZ}) sigaction(sig, &action, nullptr);
}

}  // namespace qm
