#pragma once

#include "net/server/StreamTransport.h"

namespace Net::Server {

/// Everything over TCP, with the six-byte head. A silent player is probed, but stays for as long as its connection.
class TcpTransport : public StreamTransport {
 protected:
  enum class Variant { Threads, Completions };

  explicit TcpTransport(Variant variant);

  void OpenSockets(std::uint16_t port) override { Server = Listen(port); }
  void StartReceiving() override;
  void Identify(NetPlayer& client) override { client.RemotePoint = client.TcpRemoteEndPoint.Get(); }
  bool IsInternalCommand(NetPlayer& client, const Share::RPCModel& model) override;
  void Beat(NetPlayer& client) override;

  /// On a stream every packet is reliable.
  void SendByteData(NetPlayer& client, Bytes buffer, bool /*reliable*/) override {
    StreamTransport::SendByteData(client, std::move(buffer), /*reliable=*/true);
  }

 private:
  const Variant variant_;
};

}  // namespace Net::Server
