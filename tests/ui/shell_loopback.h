#pragma once
// A canned HTTP server on 127.0.0.1 and a port of its own, for widget tests:
// replies by path and query as sent (else by path) for GET and POST, with
// every request kept. Also the bare server it runs on, and a server that
// drops every connection unanswered; and the bytes of a picture.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <chrono>
#include <thread>
#include <vector>

#include <httplib.h>

#include <QBuffer>
#include <QHostAddress>
#include <QImage>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>

#include "tests/ui/process_figures.h"

namespace qmtest {

// An HTTP server on a loopback address and a port of its own, served on a
// thread from start() until it stops or goes. One request per connection:
// stopping never waits for an idle keep-alive.
class LoopbackHttp {
 public:
  LoopbackHttp() = default;
  LoopbackHttp(const LoopbackHttp&) = delete;
  LoopbackHttp& operator=(const LoopbackHttp&) = delete;
  ~LoopbackHttp() { stop(); }

  // Handlers go here before start().
  httplib::Server& routes() { return server_; }
  void start(const std::string& host = "127.0.0.1") {
    host_ = host;
    server_.set_keep_alive_max_count(1);
    // Whatever a worker spends serving is the server's, not the app's.
    server_.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
      nameServerThread();
      return httplib::Server::HandlerResponse::Unhandled;
    });
    port_ = server_.bind_to_any_port(host_);
    thread_ = std::thread([this] {
      nameServerThread();
      server_.listen_after_bind();
    });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void stop() {
    if (!thread_.joinable()) return;
    server_.stop();
    thread_.join();
  }
  std::string base() const { return "http://" + host_ + ":" + std::to_string(port_); }

 private:
  httplib::Server server_;
  std::thread thread_;
  std::string host_;
  int port_ = 0;
};

class LoopbackServer {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    int delayMs = 0;  // wait before answering
  };
  struct Seen {
    std::string method, path, body;
    std::string target;  // the path with its query
    httplib::Headers headers;
  };

  LoopbackServer() {
    auto handle = [this](const httplib::Request& req, httplib::Response& res) {
      Reply reply{404, R"({"error":"not found"})"};
      {
        std::lock_guard lock(mutex_);
        ++hits_[req.path];
        seen_.push_back({req.method, req.path, req.body, req.target, req.headers});
        auto it = replies_.find(req.target);
        if (it == replies_.end()) it = replies_.find(req.path);
        if (it != replies_.end()) reply = it->second;
      }
      if (reply.delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
      res.status = reply.status;
      res.set_content(reply.body, "application/json");
    };
    http_.routes().Get(R"(.*)", handle);
    http_.routes().Post(R"(.*)", handle);
    http_.start();
  }

  void set(const std::string& path, int status, const std::string& body, int delayMs = 0) {
    std::lock_guard lock(mutex_);
    replies_[path] = Reply{status, body, delayMs};
  }
  int hits(const std::string& path) {
    std::lock_guard lock(mutex_);
    return hits_[path];
  }
  std::vector<Seen> seen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  std::string base() const { return http_.base(); }

 private:
  std::mutex mutex_;
  std::map<std::string, Reply> replies_;
  std::map<std::string, int> hits_;
  std::vector<Seen> seen_;
  LoopbackHttp http_;  // last: stops before what its thread reads goes
};

// A PNG of one dark cyan colour, as a picture server sends it.
inline std::string pngBytes(int width = 64, int height = 36) {
  QImage img(width, height, QImage::Format_RGB32);
  img.fill(Qt::darkCyan);
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return bytes.toStdString();
}

// Accepts a connection, reads the request and closes without answering.
class DroppingServer {
 public:
  DroppingServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        QObject::connect(s, &QTcpSocket::readyRead, s, [s] {
          s->readAll();
          s->abort();
          s->deleteLater();
        });
      }
    });
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()); }

 private:
  QTcpServer server_;
};

// Accepts connections and holds each one open, unanswered, until the test
// answers it or the server goes; notes what each request sent and whether
// the client closed its connection. It runs on the test's thread: a wait
// that spins the event loop serves it.
class HoldingServer {
 public:
  HoldingServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        auto c = std::make_shared<Connection>();
        connections_.push_back(c);
        c->socket = s;
        QObject::connect(s, &QTcpSocket::readyRead, s, [s, c] { c->received += s->readAll(); });
        QObject::connect(s, &QTcpSocket::disconnected, s, [c] { c->closed = true; });
      }
    });
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()); }

  int connections() const { return static_cast<int>(connections_.size()); }
  // Connections whose request head has come whole.
  int requests() const {
    int n = 0;
    for (const auto& c : connections_) n += c->received.contains("\r\n\r\n") ? 1 : 0;
    return n;
  }
  // Connections the client closed before any answer.
  int closedByClient() const {
    int n = 0;
    for (const auto& c : connections_) n += c->closed && !c->answered ? 1 : 0;
    return n;
  }
  bool closedByClient(int i) const { return connections_.at(i)->closed && !connections_.at(i)->answered; }
  // What the i-th connection sent so far.
  QByteArray received(int i) const { return connections_.at(i)->received; }
  // Answers the i-th connection with a JSON body and closes it.
  void answer(int i, int status, const std::string& body) {
    Connection& c = *connections_.at(i);
    c.answered = true;
    c.socket->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: application/json\r\n" +
                    "Content-Length: " + QByteArray::number(static_cast<qint64>(body.size())) +
                    "\r\nConnection: close\r\n\r\n" + QByteArray::fromStdString(body));
    c.socket->disconnectFromHost();
  }

 private:
  struct Connection {
    QTcpSocket* socket = nullptr;  // the server's child
    QByteArray received;
    bool closed = false, answered = false;
  };
  QTcpServer server_;
  std::vector<std::shared_ptr<Connection>> connections_;
};

}  // namespace qmtest
