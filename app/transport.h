#pragma once
// What the app's one HTTP client asks of the transport under it, and how it
// gets one. The transport (libcurl, on a thread of its own) lives in a small
// library of its own, opened on the first request: an app that asks nothing
// maps no network or TLS library and runs no transport thread.
//
// Each transfer has a deadline and a cap on its body (counted after
// unpacking) and on its header section; whatever ends it (the reply done, a
// limit passed, the deadline, a redirect, a cancel, the transport going), its
// connection is closed unless the reply came whole, and nothing more is read.
// Plain C++: the client above decides what a result means to the app.
#include <chrono>
#include <cstddef>
#include <cstdint>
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
    Interim,     // an interim (1xx) reply nobody asked for: `status`
    TooLarge,    // the body or the header section passed its cap
    TimedOut,    // the deadline passed
    Unreadable,  // a body that could not be unpacked
    Incomplete,  // the server closed the connection inside its header section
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

class Transport {
 public:
  // Called on the transport's thread, once per transfer, unless the transfer
  // is cancelled first or the transport goes.
  using Done = std::function<void(TransferResult)>;
  using Id = std::uint64_t;

  // Ends every transfer still running (closing its connection) and the
  // thread; no Done runs after it.
  virtual ~Transport() = default;
  virtual Id start(TransferRequest request, Done done) = 0;
  // Ends the transfer on the transport's thread, closing its connection. A
  // Done that was already on its way may still come; an id that ended is
  // ignored.
  virtual void cancel(Id id) = 0;
};

// The transport library's one entry point (C linkage, looked up by name):
// a new transport, or null when libcurl could not be set up.
inline constexpr char kTransportLibrary[] = "libquellmark-net.so";
inline constexpr char kTransportFactory[] = "qm_make_transport";
using TransportFactory = Transport* (*)();

// Opens the transport library (once; next to the program, else where the
// program's run path says) and makes a transport; null with `error` set when
// the library or libcurl could not be loaded.
std::unique_ptr<Transport> openTransport(std::string& error);

}  // namespace qm
