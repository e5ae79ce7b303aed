#pragma once
// A loopback server that writes raw bytes, for replies no HTTP library would
// frame: each connection reads the request head, then sends what its writer
// gives until the writer ends, the test stops it or the client hangs up.
// It notes when a client hung up, so a test can tell a connection the client
// let go from one it still holds.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/ui/process_figures.h"

namespace qmtest {

class RawServer {
 public:
  // Returns the next bytes to send; empty ends the reply (the server closes).
  using Writer = std::function<std::string(std::size_t sent)>;

  explicit RawServer(Writer writer) : writer_(std::move(writer)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listener_, 16);
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] {
      nameServerThread();
      acceptLoop();
    });
  }
  RawServer(const RawServer&) = delete;
  RawServer& operator=(const RawServer&) = delete;
  ~RawServer() {
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    acceptor_.join();
    std::vector<std::thread> threads;
    {
      std::lock_guard lock(mutex_);
      threads.swap(connections_);
    }
    for (std::thread& t : threads) t.join();
  }

  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  int accepted() const { return accepted_; }
  // Connections the client closed while the server was still sending.
  int hungUp() const { return hungUp_; }
  // Connections still being written to.
  int open() const { return open_; }

 private:
  void acceptLoop() {
    while (!stopping_) {
      const int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) {
        if (stopping_) return;
        continue;
      }
      ++accepted_;
      ++open_;
      std::lock_guard lock(mutex_);
      connections_.emplace_back([this, fd] {
        nameServerThread();
        serve(fd);
        ::close(fd);
        --open_;
      });
    }
  }

  void serve(int fd) {
    // Sends wake up now and then, so a stop is seen while the client reads nothing.
    timeval tv{0, 100 * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    std::string head;
    char buf[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n == 0 || stopping_) return;
      if (n < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
        return;
      }
      head.append(buf, static_cast<std::size_t>(n));
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::size_t sent = 0;
    while (!stopping_ && std::chrono::steady_clock::now() < until) {
      const std::string piece = writer_(sent);
      if (piece.empty()) return;
      std::size_t off = 0;
      while (off < piece.size()) {
        if (stopping_) return;
        const ssize_t n = ::send(fd, piece.data() + off, piece.size() - off, MSG_NOSIGNAL);
        if (n < 0) {
          if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
          ++hungUp_;
          return;
        }
        off += static_cast<std::size_t>(n);
      }
      sent += piece.size();
    }
  }

  Writer writer_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> accepted_{0}, hungUp_{0}, open_{0};
  std::mutex mutex_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

}  // namespace qmtest
