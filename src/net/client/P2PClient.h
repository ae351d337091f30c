#pragma once

#include "net/client/UdpClient.h"

namespace Net::Client {

/// Talks to another client directly. There is no handshake: connecting succeeds whether or not the peer is there, and
/// an error in making the socket reaches the caller.
class P2PClient : public UdpClient {
 public:
  using UdpClient::UdpClient;
  ~P2PClient() override { CloseForGood(); }

  using UdpClient::Connect;
  Task Connect(const Os::EndPoint& peer) { return Connect(peer.address.ToString(), peer.port); }

 protected:
  Task ConnectResult(const std::string& host, int port, int localPort, ConnectCallback result) override;
};

}  // namespace Net::Client
