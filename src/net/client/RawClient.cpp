#include "net/client/RawClient.h"

#include <cerrno>

#include "net/wire/RawHeaders.h"

namespace Net::Client {

void RawClient::OpenSocket(const std::string& host, int port, int localPort) {
  const auto raw = std::make_shared<Os::Socket>(Os::SocketKind::RawUdp);
  raw->SetHeaderIncluded(true);
  raw->SetReceiveBufferBytes(kReceiveBufferBytes);
  const auto holder = ConnectedSocket(Os::SocketKind::Udp, host, port, localPort);
  holder->SetReceiveBufferBytes(1);
  route_ = {holder->LocalEndPoint(), holder->RemoteEndPoint().value(), holder};
  Client = raw;
}

void RawClient::CloseSockets() {
  ClientBase::CloseSockets();
  route_ = Route();
}

void RawClient::SendDatagram(Os::Socket& socket, ByteView packet) {
  const Route route = route_;
  try {
    socket.SendTo(Wire::PackRawDatagram({route.local, route.remote, packet}), route.remote);
  } catch (const Os::SocketError& error) {
    if (error.Code() != EMSGSIZE) throw;
    NDebug::LogError("数据过大, 请使用SendRT发送...");
  }
}

// The socket sees every UDP packet of the machine.
std::optional<ByteView> RawClient::ReceiveFrom(Os::Socket& socket, std::span<std::uint8_t> buffer) {
  const Route route = route_;
  while (const auto packet = ClientBase::ReceiveFrom(socket, buffer)) {
    const auto datagram = Wire::ParseRawDatagram(*packet);
    if (datagram && datagram->source == route.remote && datagram->destination == route.local) return datagram->payload;
    if (Os::StopRequested()) break;
  }
  return std::nullopt;
}

}  // namespace Net::Client
