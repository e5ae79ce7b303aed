#pragma once
// What the app's one HTTP client asks of the transport under it, and how it
// gets one. The transport (libcurl) lives in a small library of its own,
// loaded on the transport's own thread when the first request is asked: an
// app that asks nothing maps no network or TLS library and runs no transport
// thread, and the thread that asks never waits for the library.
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
    Reply,        // a whole reply: status and body
    Redirect,     // a redirect status; `location` as the server sent it (may be empty)
    Interim,      // a switch of protocols (101) nobody asked for: `status`
    TooLarge,     // the body or the header section passed its cap
    TimedOut,     // the deadline passed
    Unreadable,   // a body that could not be unpacked
    Incomplete,   // the server closed the connection inside its header section
    Failed,       // no usable reply: `error` says why
    Unavailable,  // the network library could not be loaded: `error` says why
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
  // Called once per transfer, unless the transfer is cancelled first or the
  // transport goes: on the transport's thread, or within start() once the
  // library could not be loaded.
  using Done = std::function<void(TransferResult)>;
  using Id = std::uint64_t;

  // Ends every transfer still running (closing its connection) and the
  // thread, unless that is still loading the library (transportLeftLoading());
  // no Done runs after it.
  virtual ~Transport() = default;
  virtual Id start(TransferRequest request, Done done) = 0;
  // Ends the transfer on the transport's thread, closing its connection. A
  // Done that was already on its way may still come; an id that ended is
  // ignored.
  virtual void cancel(Id id) = 0;
};

// What the library makes: the transfers' engine, run on the transport's
// thread. Every call but run() may come from any thread.
class TransportEngine {
 public:
  // Runs on the thread that ran run().
  virtual ~TransportEngine() = default;
  // Runs the transfers, calling their Done here, until stop().
  virtual void run() = 0;
  // Ends run(), at once if it has not begun.
  virtual void stop() = 0;
  virtual void start(Transport::Id id, TransferRequest request, Transport::Done done) = 0;
  virtual void cancel(Transport::Id id) = 0;
};

// The transport library's one entry point (C linkage, looked up by name). It
// returns the interface version it implements; only when that is `version`
// does it set `made`: a new engine, or null when libcurl could not be set up.
inline constexpr char kTransportLibrary[] = "libquellmark-net.so";
inline constexpr char kTransportEntry[] = "qm_transport_entry";
inline constexpr int kTransportInterfaceVersion = 2;
using TransportEntry = int (*)(int version, TransportEngine** made);

// A transport that loads the library (once per process; the program's own
// folder, else the folders the dynamic loader searches) and makes its engine
// on its own thread. Transfers asked before that is done wait there; when it
// fails, each ends as Unavailable. A module found by its path is checked
// first: one cut short is refused, with that reason (app/elfcheck.h).
std::unique_ptr<Transport> openTransport();

// A transport that goes while its library is still loading waits a while for
// the load, then lets its thread run on inside the dynamic loader, which
// cannot be cut off. From then on this is true, and the process cannot end
// the ordinary way: exit() would wait for the load at the loader's lock, and
// run the libraries' destructors beside it. It ends with _exit once all it
// saves is saved.
bool transportLeftLoading();

}  // namespace qm
