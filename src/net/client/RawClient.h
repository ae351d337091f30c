#pragma once

#include "net/client/ClientBase.h"

namespace Net::Client {

/// The UDP transport on a raw socket: it writes and reads the IP and UDP headers itself. Without the privilege for such
/// sockets a connect fails. The system does not fragment its packets, so set `IsEthernet` on a real network.
class RawClient : public ClientBase {
 public:
  using ClientBase::ClientBase;
  ~RawClient() override { CloseForGood(); }

 protected:
  void OpenSocket(const std::string& host, int port, int localPort) override;
  void CloseSockets() override;
  void SendDatagram(Os::Socket& socket, ByteView packet) override;
  [[nodiscard]] std::optional<ByteView> ReceiveFrom(Os::Socket& socket, std::span<std::uint8_t> buffer) override;

 private:
  struct Route {
    Os::EndPoint local;
    Os::EndPoint remote;
    /// A raw socket has no port. This ordinary one, never read, keeps the local port ours.
    std::shared_ptr<Os::Socket> portHolder;
  };

  Guarded<Route> route_;
};

}  // namespace Net::Client
