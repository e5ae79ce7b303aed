#include "app/curltransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <mutex>
#include <string_view>
#include <thread>

namespace qm {

namespace {

using Clock = std::chrono::steady_clock;

void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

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
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM: return "The reply is not HTTP";
    default: break;
  }
  return detail && *detail ? detail : curl_easy_strerror(code);
}

}  // namespace

struct CurlTransport::Impl {
  struct Transfer {
    TransferRequest request;
    Done done;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char error[CURL_ERROR_SIZE] = {};
    // What the callbacks saw.
    TransferResult result;
    std::size_t headerBytes = 0;
    long status = 0;
    bool redirect = false;  // ended at the headers of a redirect
    bool tooLarge = false;

    ~Transfer() {
      if (easy) curl_easy_cleanup(easy);
      if (headers) curl_slist_free_all(headers);
    }
  };

  std::mutex mutex;
  std::vector<std::unique_ptr<Transfer>> queued;
  bool stopping = false;
  CURLM* multi = nullptr;
  std::map<CURL*, std::unique_ptr<Transfer>> running;
  std::thread thread;

  static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    t->headerBytes += n;
    if (t->headerBytes > kMaxHeaderBytes) {
      t->tooLarge = true;
      return 0;
    }
    const std::string_view line(data, n);
    if (line.starts_with("HTTP/")) {
      // A new status line: a 1xx reply before it is over.
      const std::size_t space = line.find(' ');
      long status = 0;
      if (space != std::string_view::npos) {
        const std::string_view code = line.substr(space + 1, 3);
        std::from_chars(code.data(), code.data() + code.size(), status);
      }
      t->status = status;
      t->result.location.clear();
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
    } else if (trimmed(line).empty() && t->status >= 300 && t->status < 400 && t->status != 304) {
      // The body of a redirect is never read.
      t->redirect = true;
      return 0;
    }
    return n;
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

  // False when the deadline has passed already.
  bool begin(Transfer& t) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(t.request.deadline - Clock::now());
    if (left.count() <= 0) return false;
    CURL* e = curl_easy_init();
    t.easy = e;
    curl_easy_setopt(e, CURLOPT_URL, t.request.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    // The address is asked as the caller read it.
    curl_easy_setopt(e, CURLOPT_PATH_AS_IS, 1L);
    // As before: no proxy from the environment.
    curl_easy_setopt(e, CURLOPT_PROXY, "");
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Going away never waits for a name lookup.
    curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.request.maxBytes));
    curl_easy_setopt(e, CURLOPT_USERAGENT, t.request.userAgent.c_str());
    for (const std::string& h : t.request.headers) t.headers = curl_slist_append(t.headers, h.c_str());
    // A body goes with its request, never after a 100 Continue.
    t.headers = curl_slist_append(t.headers, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
    if (t.request.post) {
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.request.body.size()));
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.request.body.data());
    }
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Impl::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error);
    return true;
  }

  static TransferResult outcome(Transfer& t, CURLcode code) {
    TransferResult r = std::move(t.result);
    r.status = t.status;
    // curl's own caps on the header section (including the 1xx replies before
    // it) end as an error of their own, and on one header line as out of memory.
    long headerBytes = 0;
    curl_easy_getinfo(t.easy, CURLINFO_HEADER_SIZE, &headerBytes);
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED || code == CURLE_OUT_OF_MEMORY ||
        (code != CURLE_OK && static_cast<std::size_t>(headerBytes) > kMaxHeaderBytes)) {
      r.end = TransferResult::End::TooLarge;
    } else if (t.redirect) {
      r.end = TransferResult::End::Redirect;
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

  void run() {
    while (true) {
      std::vector<std::unique_ptr<Transfer>> starting;
      {
        std::lock_guard lock(mutex);
        if (stopping) break;
        starting.swap(queued);
      }
      for (std::unique_ptr<Transfer>& t : starting) {
        if (!begin(*t)) {
          TransferResult r;
          r.end = TransferResult::End::TimedOut;
          t->done(std::move(r));
          continue;
        }
        curl_multi_add_handle(multi, t->easy);
        running.emplace(t->easy, std::move(t));
      }
      int active = 0;
      curl_multi_perform(multi, &active);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = running.find(msg->easy_handle);
        if (it == running.end()) continue;
        std::unique_ptr<Transfer> t = std::move(it->second);
        running.erase(it);
        TransferResult r = outcome(*t, msg->data.result);
        // Removed before the caller hears of it: a connection that did not end
        // its reply is closed here, never kept for another request.
        curl_multi_remove_handle(multi, t->easy);
        Done done = std::move(t->done);
        t.reset();
        done(std::move(r));
      }
      // Waits for the sockets, curl's own timers or a new request.
      curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // What is still running is ended here; it is freed by the destructor, on
    // the thread that made it.
    for (auto& [easy, t] : running) curl_multi_remove_handle(multi, easy);
  }
};

CurlTransport::CurlTransport() : d_(std::make_unique<Impl>()) {
  initCurlOnce();
  d_->multi = curl_multi_init();
  d_->thread = std::thread([impl = d_.get()] { impl->run(); });
}

CurlTransport::~CurlTransport() {
  {
    std::lock_guard lock(d_->mutex);
    d_->stopping = true;
  }
  curl_multi_wakeup(d_->multi);
  d_->thread.join();
  d_->queued.clear();
  d_->running.clear();
  curl_multi_cleanup(d_->multi);
}

void CurlTransport::start(TransferRequest request, Done done) {
  auto t = std::make_unique<Impl::Transfer>();
  t->request = std::move(request);
  t->done = std::move(done);
  {
    std::lock_guard lock(d_->mutex);
    d_->queued.push_back(std::move(t));
  }
  curl_multi_wakeup(d_->multi);
}

}  // namespace qm
