#include "arena/resources/ResourceServer.h"

#include <fmt/core.h>
#include <httplib.h>

#include "platform/base/Errors.h"

namespace Arena {

ResourceServer::ResourceServer(const std::filesystem::path& tree, Os::EndPoint local, std::uint16_t gamePort)
    : http_(std::make_unique<httplib::Server>()), local_(local) {
  if (!http_->set_mount_point("/", tree)) throw IoError("There is no resource tree at " + tree.string());
  http_->set_file_request_handler([gamePort](const httplib::Request& request, httplib::Response& response) {
    if (!request.path.ends_with("/GlobalData.ini")) return;
    response.body += fmt::format("\n[Network]\nIp={}\nPort={}\n", request.local_addr, gamePort);
  });
  http_->set_payload_max_length(0);
  http_->set_keep_alive_max_count(1);  // An idle connection would hold one of the few threads.
  http_->set_tcp_nodelay(true);
  Bind();
  thread_ = std::jthread([this] { http_->listen_after_bind(); });
  // A server that is stopped before it runs would run for ever.
  while (!http_->is_running()) std::this_thread::yield();
}

ResourceServer::~ResourceServer() { http_->stop(); }

void ResourceServer::Bind() {
  // The library's own options would let two servers share the port.
  http_->set_socket_options([](int socket) {
    const int on = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  });
  const std::string address = local_.address.ToString();
  if (local_.port == 0) {
    local_.port = static_cast<std::uint16_t>(std::max(0, http_->bind_to_any_port(address)));
    if (local_.port != 0) return;
  } else if (http_->bind_to_port(address, local_.port)) {
    return;
  }
  throw IoError("Cannot serve the resources at " + local_.ToString() +
                ": the port is taken or the address is foreign.");
}

}  // namespace Arena
