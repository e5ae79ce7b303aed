#pragma once
// The transport under the app's one HTTP client: libcurl, on a thread of its
// own. Each transfer has a deadline and a cap on its body (counted after
// unpacking) and on its header section; whatever ends it (the reply done,
// a limit passed, the deadline, a redirect, the transport going), its
// connection is closed unless the reply came whole, and nothing more is read.
// Plain C++: the client above decides what a result means to the app.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qm {

struct TransferRequest {
  // Asked as it stands: the caller has read and checked it.
  std::string url;
  bool post = false;
  std::string body;
  // "Name: value" lines.
  std::vector<std::string> headers;
  std::string userAgent;
  std::chrono::steady_clock::time_point deadline;
  // The body, unpacked.
  std::size_t maxBytes = 0;
};

struct TransferResult {
  enum class End {
    Reply,       // a whole reply: status and body
    Redirect,    // a redirect status; `location` as the server sent it (may be empty)
    TooLarge,    // the body or the header section passed its cap
    TimedOut,    // the deadline passed
    Unreadable,  // a body that could not be unpacked
    Failed,      // no usable reply: `error` says why
  };
  End end = End::Failed;
  long status = 0;
  std::string body;
  std::string location;
  std::string error;
};

// The header section of a reply (1xx replies before it included) may hold this much.
inline constexpr std::size_t kMaxHeaderBytes = 64 * 1024;

class CurlTransport {
 public:
  // Called on the transport's thread, once per transfer, unless the
  // transport goes first.
  using Done = std::function<void(TransferResult)>;

  CurlTransport();
  // Ends every transfer still running (closing its connection) and the
  // thread; no Done runs after it.
  ~CurlTransport();
  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  void start(TransferRequest request, Done done);

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace qm
