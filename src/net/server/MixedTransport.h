#pragma once

#include "net/server/StreamTransport.h"

namespace Net::Server {

/// TCP and UDP on one port number, with the player's user id in every head. A client connects by TCP and may then send
/// datagrams too. It is sent datagrams only once the game has set its `RemotePoint`.
class MixedTransport : public StreamTransport {
 public:
  /// The listening socket; `Server` is the datagram socket.
  Guarded<std::shared_ptr<Os::Socket>> TcpServer;

  /// User ids are easy to guess, so a datagram counts as a player's only when it comes from the address of that
  /// player's connection. Set this for clients whose two sockets appear under different addresses.
  std::atomic<bool> AcceptDatagramsFromAnyAddress = false;

 protected:
  MixedTransport();

  void OpenSockets(std::uint16_t port) override;
  void StartReceiving() override;
  void CloseSockets() override;
  void Identify(NetPlayer& client) override;
  void OnIOCompleted(const Os::Datagram& datagram) override;
  void Beat(NetPlayer& client) override;
  void WriteDataHead(NetPlayer& client, Bytes& stream) override;
  void WritePackets(std::span<SendDataBuffer> packets) override;

 private:
  [[nodiscard]] bool MaySpeakFor(const NetPlayer& client, const Os::EndPoint& sender) const;
};

}  // namespace Net::Server
