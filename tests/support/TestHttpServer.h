#pragma once
// A real HTTP server on 127.0.0.1 for tests of code that downloads: handlers are added before start(), then
// it serves on its own thread until the test ends. Also a socket that accepts connections and never answers.
#include "engine/core/Engine.h"
#include "engine/net/WebRequest.h"

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

namespace pd::test {

class TestHttpServer {
 public:
  TestHttpServer() {
    // One request per connection, so stopping never waits for an idle kept-alive connection to time out.
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
  }
  ~TestHttpServer() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  httplib::Server& server() { return server_; }
  /// Serves from now on; add every handler first.
  void start() {
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() is ignored until the server runs, so do not hand it over before then.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string url(const std::string& path) const { return base() + path; }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

/// A listening socket nobody ever accepts from: connections succeed and no byte ever comes back.
class SilentServer {
 public:
  SilentServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    // A socket that cannot listen would make every timeout test pass or fail for the wrong reason.
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 16) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n) != 0) {
      if (fd_ >= 0) ::close(fd_);
      throw std::runtime_error("SilentServer: cannot listen on 127.0.0.1");
    }
    port_ = ntohs(a.sin_port);
  }
  ~SilentServer() { ::close(fd_); }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

/// Runs frames (with short real pauses, since the network runs on real time) until `done` holds or
/// `seconds` of real time have passed; true when it held.
inline bool runFramesUntil(Engine& engine, const std::function<bool()>& done, double seconds = 10.0) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    engine.frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

inline bool finished(Engine& engine, const WebRequestPtr& request, double seconds = 10.0) {
  return runFramesUntil(engine, [&] { return request->done(); }, seconds);
}

}  // namespace pd::test
