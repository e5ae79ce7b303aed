// The transport library: libcurl, run on the transport's thread, behind the
// one entry point app/transport.h names. The app links nothing of it; the
// library is loaded on the transport's thread when the first request is asked.
#include <curl/curl.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string_view>

#include "app/transport.h"

namespace qm {

namespace {

using Clock = std::chrono::steady_clock;

// With nothing running the thread sleeps until a request or a cancel wakes it.
constexpr int kIdleWaitMs = INT_MAX;

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), s.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

// The segments with data a connection has received so far (a FIN alone
// is none); 0 when the system does not say.
std::uint32_t dataReceivedOn(curl_socket_t s) {
  tcp_info info{};
  socklen_t size = sizeof info;
  if (getsockopt(s, IPPROTO_TCP, TCP_INFO, &info, &size) != 0 ||
      size < offsetof(tcp_info, tcpi_data_segs_in) + sizeof info.tcpi_data_segs_in)
    return 0;
  return info.tcpi_data_segs_in;
}

// A short reason for a transfer that failed without a reply.
std::string failureText(CURLcode code, const char* detail) {
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST: return "Host not found";
    case CURLE_COULDNT_CONNECT: return "Connection refused";
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE: return "Connection closed";
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE: return "SSL handshake failed";
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_UNSUPPORTED_PROTOCOL: return "The reply is not HTTP";
    case CURLE_HTTP2: return "HTTP/2 protocol error";
    case CURLE_HTTP2_STREAM: return "HTTP/2 stream error";
    case CURLE_OUT_OF_MEMORY: return "Out of memory";
    default: break;
  }
  return detail && *detail ? detail : curl_easy_strerror(code);
}

}  // namespace

class CurlTransport final : public TransportEngine {
 public:
  using Id = Transport::Id;
  using Done = Transport::Done;

  CurlTransport() : multi_(curl_multi_init()) {}
  // On the thread that ran the transfers, after them.
  ~CurlTransport() override {
    if (!multi_) return;
    queued_.clear();
    running_.clear();
    curl_multi_cleanup(multi_);
  }
  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  bool ready() const { return multi_ != nullptr; }

  void stop() override {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    curl_multi_wakeup(multi_);
  }

  void start(Id id, TransferRequest request, Done done) override {
    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->request = std::move(request);
    t->done = std::move(done);
    {
      std::lock_guard lock(mutex_);
      queued_.push_back(std::move(t));
    }
    curl_multi_wakeup(multi_);
  }

  void cancel(Id id) override {
    {
      std::lock_guard lock(mutex_);
      cancelled_.push_back(id);
    }
    curl_multi_wakeup(multi_);
  }

 private:
  struct Transfer {
    Id id = 0;
    TransferRequest request;
    Done done;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char error[CURL_ERROR_SIZE] = {};
    // What the callbacks saw.
    TransferResult result;
    std::size_t headerBytes = 0;
    long status = 0;            // of the reply read now, as libcurl read it
    bool sectionStart = true;   // the next header line is a status line
    bool headersWhole = false;  // the final header section ended with its blank line
    bool redirect = false;      // ended at the headers of a redirect
    bool interim = false;       // ended at a switch of protocols nobody asked for
    bool notHttp = false;       // ended at a status line that does not name HTTP
    bool tooLarge = false;
    // The plain-http connections it opened, and the segments with data they
    // had received when they closed: libcurl tells of no reply at all when
    // the server closed inside the status line.
    std::vector<curl_socket_t> sockets;
    std::uint32_t receivedAtClose = 0;

    ~Transfer() {
      if (easy) curl_easy_cleanup(easy);
      if (headers) curl_slist_free_all(headers);
    }
  };

  static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    t->headerBytes += n;
    if (t->headerBytes > kMaxHeaderBytes) {
      t->tooLarge = true;
      return 0;
    }
    const std::string_view line(data, n);
    if (t->sectionStart && !t->headersWhole) {
      t->sectionStart = false;
      // libcurl reads a status line whose protocol name it does not know as
      // it stands (a lower-case one among them) as an HTTP/1.0 200; the name
      // is case-sensitive, so that is no HTTP reply.
      if (!line.starts_with("HTTP/")) {
        t->notHttp = true;
        return 0;
      }
      // The status is libcurl's own reading of the line.
      long status = 0;
      curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
      t->status = status;
      t->result.location.clear();
      // Informational replies (100, 102, 103 and the like) are read past;
      // a switch of protocols nobody asked for would hold the request.
      if (status == 101) {
        t->interim = true;
        return 0;
      }
      return n;
    }
    if (startsWithNoCase(line, "location:")) {
      t->result.location = std::string(trimmed(line.substr(9)));
    } else if (startsWithNoCase(line, "content-length:") && t->status >= 200 && (t->status < 300 || t->status >= 400)) {
      const std::string_view value = trimmed(line.substr(15));
      unsigned long long length = 0;
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
      if (ec == std::errc::result_out_of_range || (ec == std::errc() && length > t->request.maxBytes)) {
        t->tooLarge = true;
        return 0;
      }
    } else if (trimmed(line).empty() && t->status < 200) {
      // An informational reply is over: a status line comes next.
      t->sectionStart = true;
    } else if (trimmed(line).empty()) {
      t->headersWhole = true;
      // Only now may the connection serve another request: one the server
      // closed inside its header section is closed here too.
      curl_easy_setopt(t->easy, CURLOPT_FORBID_REUSE, 0L);
      if (t->status >= 300 && t->status < 400 && t->status != 304) {
        // The body of a redirect is never read.
        t->redirect = true;
        return 0;
      }
    }
    return n;
  }

  static int onSocket(void* user, curl_socket_t s, curlsocktype) {
    auto* t = static_cast<Transfer*>(user);
    // Over TLS a connection receives more than the reply: not counted.
    if (startsWithNoCase(t->request.url, "http:")) t->sockets.push_back(s);
    return CURL_SOCKOPT_OK;
  }

  static int onClose(void* user, curl_socket_t s) {
    auto* self = static_cast<CurlTransport*>(user);
    for (auto& [id, t] : self->running_)
      if (std::erase(t->sockets, s)) t->receivedAtClose += dataReceivedOn(s);
    return ::close(s);
  }

  static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (t->result.body.size() + n > t->request.maxBytes) {
      t->tooLarge = true;
      return 0;
    }
    t->result.body.append(data, n);
    return n;
  }

  // Sets the transfer up: false (with `why`) when the deadline has passed
  // already or a safety option did not take, and nothing is asked.
  bool begin(Transfer& t, TransferResult& why) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(t.request.deadline - Clock::now());
    if (left.count() <= 0) {
      why.end = TransferResult::End::TimedOut;
      return false;
    }
    CURL* e = curl_easy_init();
    t.easy = e;
    if (!e) {
      why.error = "Out of memory";
      return false;
    }
    // What keeps a request to what the client allowed: each must take.
    const CURLcode safety[] = {
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"),
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"),
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L),
        // As before: no proxy from the environment.
        curl_easy_setopt(e, CURLOPT_PROXY, ""),
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::min<long long>(left.count(), LONG_MAX))),
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.request.maxBytes)),
        // Until its header section comes whole, a connection serves no other request.
        curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L),
    };
    if (std::any_of(std::begin(safety), std::end(safety), [](CURLcode c) { return c != CURLE_OK; })) {
      why.error = "The network library refused a safety setting";
      return false;
    }
    curl_easy_setopt(e, CURLOPT_URL, t.request.url.c_str());
    // The address is asked as the caller read it.
    curl_easy_setopt(e, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Going away never waits for a name lookup.
    curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    curl_easy_setopt(e, CURLOPT_USERAGENT, t.request.userAgent.c_str());
    for (const std::string& h : t.request.headers) t.headers = curl_slist_append(t.headers, h.c_str());
    // A body goes with its request, never after a 100 Continue.
    t.headers = curl_slist_append(t.headers, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
    if (t.request.post) {
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.request.body.size()));
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.request.body.data());
    }
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &CurlTransport::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &CurlTransport::onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error);
    curl_easy_setopt(e, CURLOPT_SOCKOPTFUNCTION, &CurlTransport::onSocket);
    curl_easy_setopt(e, CURLOPT_SOCKOPTDATA, &t);
    // A connection may close after its transfer: its callback sees this, not the transfer.
    curl_easy_setopt(e, CURLOPT_CLOSESOCKETFUNCTION, &CurlTransport::onClose);
    curl_easy_setopt(e, CURLOPT_CLOSESOCKETDATA, this);
    return true;
  }

  static TransferResult outcome(Transfer& t, CURLcode code) {
    TransferResult r = std::move(t.result);
    r.status = t.status;
    // curl's own caps on the header section (including the 1xx replies before
    // it) end as an error of their own, and on one header line (100 KB) as out
    // of memory: before the header section is whole, that is what it means.
    long headerBytes = 0;
    curl_easy_getinfo(t.easy, CURLINFO_HEADER_SIZE, &headerBytes);
    const bool headerLineTooLong = code == CURLE_OUT_OF_MEMORY && !t.headersWhole;
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED || headerLineTooLong ||
        (code != CURLE_OK && static_cast<std::size_t>(headerBytes) > kMaxHeaderBytes)) {
      r.end = TransferResult::End::TooLarge;
    } else if (t.interim) {
      r.end = TransferResult::End::Interim;
    } else if (t.notHttp) {
      r.end = TransferResult::End::Failed;
      r.error = failureText(CURLE_WEIRD_SERVER_REPLY, nullptr);
    } else if (t.redirect) {
      r.end = TransferResult::End::Redirect;
    } else if ((code == CURLE_GOT_NOTHING && t.receivedAtClose > 0) ||
               (!t.headersWhole && t.status != 0 &&
                (code == CURLE_OK || code == CURLE_PARTIAL_FILE || code == CURLE_RECV_ERROR))) {
      // The connection closed inside the header section: inside the status
      // line (libcurl then tells of no reply at all, though bytes came), or
      // after it (it may read that as a whole reply with no headers and no
      // body).
      r.end = TransferResult::End::Incomplete;
    } else if (code == CURLE_OK) {
      long status = 0;
      curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
      r.status = status;
      r.end = TransferResult::End::Reply;
      return r;
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
      r.end = TransferResult::End::TimedOut;
    } else if (code == CURLE_BAD_CONTENT_ENCODING) {
      r.end = TransferResult::End::Unreadable;
    } else {
      r.end = TransferResult::End::Failed;
      r.error = failureText(code, t.error);
    }
    r.body.clear();
    return r;
  }

  // Removes a transfer from curl, here on the transport's thread: a
  // connection that did not end its reply is closed, never kept for another
  // request.
  void drop(std::map<Id, std::unique_ptr<Transfer>>::iterator it) {
    curl_multi_remove_handle(multi_, it->second->easy);
    running_.erase(it);
  }

  // Called on the transport's thread: every transfer runs here.
 public:
  void run() override {
    while (true) {
      std::vector<std::unique_ptr<Transfer>> starting;
      std::vector<Id> cancelling;
      {
        std::lock_guard lock(mutex_);
        if (stopping_) break;
        starting.swap(queued_);
        cancelling.swap(cancelled_);
      }
      for (Id id : cancelling) {
        std::erase_if(starting, [id](const std::unique_ptr<Transfer>& t) { return t->id == id; });
        if (auto it = running_.find(id); it != running_.end()) drop(it);
      }
      for (std::unique_ptr<Transfer>& t : starting) {
        TransferResult why;
        if (!begin(*t, why)) {
          t->done(std::move(why));
          continue;
        }
        curl_easy_setopt(t->easy, CURLOPT_PRIVATE, t.get());
        curl_multi_add_handle(multi_, t->easy);
        running_.emplace(t->id, std::move(t));
      }
      int active = 0;
      curl_multi_perform(multi_, &active);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* seen = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &seen);
        auto it = seen ? running_.find(seen->id) : running_.end();
        if (it == running_.end()) continue;
        TransferResult r = outcome(*it->second, msg->data.result);
        Done done = std::move(it->second->done);
        // Removed before the caller hears of it.
        drop(it);
        done(std::move(r));
      }
      // Sleeps until a socket or one of curl's timers needs it, or a request
      // or cancel wakes it: with nothing running, until then.
      long wait = -1;
      curl_multi_timeout(multi_, &wait);
      curl_multi_poll(multi_, nullptr, 0, wait < 0 ? kIdleWaitMs : static_cast<int>(std::min<long>(wait, kIdleWaitMs)),
                      nullptr);
    }
    // What is still running is ended here; the destructor, on this thread
    // too, frees it.
    for (auto& [id, t] : running_) curl_multi_remove_handle(multi_, t->easy);
  }

 private:
  CURLM* multi_ = nullptr;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Transfer>> queued_;
  std::vector<Id> cancelled_;
  bool stopping_ = false;
  std::map<Id, std::unique_ptr<Transfer>> running_;
};

}  // namespace qm

extern "C" __attribute__((visibility("default"))) int qm_transport_entry(int version, qm::TransportEngine** made) {
  if (version != qm::kTransportInterfaceVersion) return qm::kTransportInterfaceVersion;
  *made = nullptr;
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!initialised) return qm::kTransportInterfaceVersion;
  auto transport = std::make_unique<qm::CurlTransport>();
  if (transport->ready()) *made = transport.release();
  return qm::kTransportInterfaceVersion;
}
