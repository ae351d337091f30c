#pragma once

#include <httplib.h>

#include <csignal>
#include <string>
#include <thread>

#include "support/WaitUntil.h"

namespace Testing {

/// A real HTTP server on loopback that hands every GET request to `handler`, on threads of its own.
class WebServer {
 public:
  explicit WebServer(httplib::Server::Handler handler) : port_(server_.bind_to_any_port("127.0.0.1")) {
    std::signal(SIGPIPE, SIG_IGN);
    server_.Get(".*", std::move(handler));
    thread_ = std::jthread([this] { server_.listen_after_bind(); });
    // A server that is stopped before it runs would run for ever.
    (void)WaitUntil([this] { return server_.is_running(); });
  }
  ~WebServer() { server_.stop(); }

  [[nodiscard]] std::string BaseAddress() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  httplib::Server server_;
  int port_;
  std::jthread thread_;
};

}  // namespace Testing
