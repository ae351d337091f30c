#include "net/server/RawTransport.h"

#include "net/protocol/NetCmd.h"
#include "net/server/NetPort.h"

namespace Net::Server {
namespace {

/// Nothing but the command byte, which is all that a handshake reads.
constexpr std::array<std::uint8_t, 12> kConnectAnswer = {0, 0, 0, 0, 0, 0, 0, Share::NetCmd::Connect};

}  // namespace

void RawTransport::OpenSockets(std::uint16_t port) {
  const auto portHolder = std::make_shared<Os::Socket>(Os::SocketKind::Udp);
  portHolder->SetReceiveBufferBytes(0);
  portHolder->Bind({ListeningAddress(), port});
  local_ = portHolder->LocalEndPoint();

  const auto socket = OpenDatagramSocket(Os::SocketKind::RawUdp, {local_.address});
  try {
    socket->SetHeaderIncluded(true);
  } catch (const Os::SocketError&) {
    throw Os::SocketError("设置低级别操作失败!");
  }
  // Otherwise the socket receives every UDP packet of the host, and the server would read them all.
  socket->KeepOnlyUdpTo(local_.port);
  Port = local_.port;
  portHolder_ = portHolder;
  Server = socket;
}

Os::IpAddress RawTransport::ListeningAddress() const {
  if (BindAddress != Os::IpAddress::Any()) return BindAddress;
  if (const auto own = Os::IpAddress::Parse(Share::NetPort::GetIP())) return *own;
  throw Os::SocketError("The host has no IPv4 address to listen on.");
}

void RawTransport::StartReceiving() {
  threads.Start("ProcessReceive", [this] { ProcessReceive(); });
}

void RawTransport::CloseSockets() {
  portHolder_ = nullptr;
  ServerCore::CloseSockets();
}

void RawTransport::OnIOCompleted(const Os::Datagram& datagram) {
  const auto raw = Wire::ParseRawDatagram(datagram.bytes);
  if (raw && raw->destination.port == local_.port) ServerCore::OnIOCompleted({raw->source, datagram.bytes});
}

void RawTransport::ReceiveProcessed(const Os::EndPoint& remotePoint, ByteView buffer, bool tcp_udp) {
  PlayerPtr client = GetRoster().allClients.Find(remotePoint);
  if (!client) {
    if (TurnAway(remotePoint)) return;
    client = NewClient(buffer.subspan(Wire::kRawHeaderBytes));
    static_cast<RawPlayer&>(*client).SetReplyHeader(buffer);
    client = InitClient(remotePoint, client);
  }
  if (client && !DropsForBacklog(*client)) {
    client->NoteHeard(Wire::kRawHeaderBytes);  // Which every answer carries too.
    QueueReceived(std::move(client), buffer.subspan(Wire::kRawHeaderBytes), tcp_udp);
  }
}

bool RawTransport::IsInternalCommand(NetPlayer& client, const Share::RPCModel& model) {
  if (model.cmd != Share::NetCmd::Connect) return ServerCore::IsInternalCommand(client, model);
  if (const auto point = client.RemotePoint.Get()) SendUnqueued(*point, kConnectAnswer);
  return true;
}

void RawTransport::SendByteData(NetPlayer& client, Bytes buffer, bool reliable) {
  if (buffer.size() == frame) return;
  ServerCore::SendByteData(client, static_cast<RawPlayer&>(client).WithReplyHeader(buffer), reliable);
}

void RawTransport::SendUnqueued(const Os::EndPoint& remotePoint, ByteView datagram) {
  ServerCore::SendUnqueued(remotePoint, Wire::PackRawDatagram({local_, remotePoint, datagram}));
}

}  // namespace Net::Server
