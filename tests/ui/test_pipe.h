#pragma once
// A pipe or a pty of a test's own, for a standard stream of the code it
// runs, and a way to fill a pipe to the brim.
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace qmtest {

// Writes into a non-blocking pipe until it takes no byte more.
inline bool fillPipe(int fd) {
  const std::string block(4096, 'x');
  while (write(fd, block.data(), block.size()) > 0) {
  }
  while (write(fd, "x", 1) == 1) {
  }
  return errno == EAGAIN;
}

struct Pipe {
  Pipe() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) == 0) {
      reader = fds[0];
      writer = fds[1];
    }
  }
  ~Pipe() {
    closeEnd(reader);
    closeEnd(writer);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  static void closeEnd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  // Fills it through a description of its own, so that the writer's end
  // stays blocking: its next write waits for a reader that never reads.
  bool fill() const {
    const int filler = open(("/proc/self/fd/" + std::to_string(writer)).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (filler < 0) return false;
    const bool full = fillPipe(filler);
    close(filler);
    return full;
  }
  int reader = -1, writer = -1;
};

// A pseudo-terminal: its master side, and its slave side set raw, so that
// what is written to one side reaches the other's reader as it was written.
struct Pty {
  Pty() {
    char name[128];
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) return;
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(slave, F_SETFD, FD_CLOEXEC);
    struct termios raw = {};
    if (tcgetattr(slave, &raw) == 0) {
      cfmakeraw(&raw);
      tcsetattr(slave, TCSANOW, &raw);
    }
    slaveName = name;
  }
  ~Pty() {
    Pipe::closeEnd(master);
    Pipe::closeEnd(slave);
  }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;
  bool ok() const { return master >= 0 && slave >= 0; }
  int master = -1, slave = -1;
  std::string slaveName;
};

}  // namespace qmtest
