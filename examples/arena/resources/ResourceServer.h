#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "platform/os/EndPoint.h"

namespace httplib {
class Server;
}

namespace Arena {

/// Serves a resource tree over HTTP for as long as it lives. To each "GlobalData.ini" it adds where the game server is:
/// at the address by which the client reached this server, and at `gamePort`.
class ResourceServer {
 public:
  /// Port 0 takes a free one. Raises `IoError` when the tree is not there or the port cannot be bound.
  ResourceServer(const std::filesystem::path& tree, Os::EndPoint local, std::uint16_t gamePort);
  ~ResourceServer();

  /// What a client takes as its `ResourceServerBaseUrl`.
  [[nodiscard]] std::string Url() const { return "http://" + local_.ToString() + "/"; }

 private:
  void Bind();

  std::unique_ptr<httplib::Server> http_;
  Os::EndPoint local_;
  std::jthread thread_;
};

}  // namespace Arena
