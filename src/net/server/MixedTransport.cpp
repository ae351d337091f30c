/*
 * Serves each client over a TCP stream and, where it can, over UDP on the same port. The base
 * class handles the stream. A datagram finds its player by the user id in its head, and is queued
 * only after its sender has been checked. Outgoing packets are sorted one by one: small unreliable
 * ones may go as datagrams, the rest through the stream.
 */
#include "net/server/MixedTransport.h"

#include <algorithm>

#include "net/protocol/NetCmd.h"
#include "net/wire/Fields.h"

namespace Net::Server {
namespace {

using Share::NetCmd;

/// A port that the system chose for TCP may happen to be taken for UDP.
constexpr int kFreePortAttempts = 16;

bool GoesByDatagram(const SendDataBuffer& packet) {
  return !packet.reliable && packet.buffer.size() <= Wire::kLargePacketBytes && packet.client->Client->Connected() &&
         packet.client->RemotePoint.Get();
}

}  // namespace

MixedTransport::MixedTransport() : StreamTransport(Wire::BadMixedHeadText) { frame = Wire::kMixedHeadBytes; }

void MixedTransport::OpenSockets(std::uint16_t port) {
  // With port 0 a clash on the UDP side starts over with a new TCP listener, up to 16 times. A
  // fixed port would clash again, so its first failure is thrown.
  for (int attempt = 1; !Server.Get(); ++attempt) {
    TcpServer = Listen(port);
    try {
      Server = OpenDatagramSocket(Os::SocketKind::Udp, {BindAddress, Port});
    } catch (const Os::SocketError&) {
      if (port != 0 || attempt == kFreePortAttempts) throw;
    }
  }
}

void MixedTransport::StartReceiving() {
  StartCompletions();
  UdpStartReceive();
}

void MixedTransport::CloseSockets() {
  StreamTransport::CloseSockets();
  TcpServer = nullptr;
}

void MixedTransport::Identify(NetPlayer& client) {
  GetRoster().uidClients.TryAdd(client.UserID, client.shared_from_this());
}

void MixedTransport::OnIOCompleted(const Os::Datagram& datagram) {
  if (datagram.bytes.size() <= frame) return;
  SetRAC(static_cast<int>(datagram.bytes.size()));
  if (PlayerPtr client = FindConnected(Wire::ParseHead(datagram.bytes, frame)->uid)) {
    if (!MaySpeakFor(*client, datagram.peer) || DropsForBacklog(*client)) return;
    QueueReceived(std::move(client), datagram.bytes, /*tcp_udp=*/false);
  } else if (std::ranges::equal(datagram.bytes, Wire::FixedFrame(NetCmd::Broadcast, CRCCode, frame))) {
    AnswerDiscovery(datagram.peer);
  }
}

bool MixedTransport::MaySpeakFor(const NetPlayer& client, const Os::EndPoint& sender) const {
  // The ports are not compared, since the client's UDP socket has a port of its own.
  return AcceptDatagramsFromAnyAddress || client.Client->RemoteEndPoint()->address == sender.address;
}

void MixedTransport::Beat(NetPlayer& client) {
  SendRT(client, NetCmd::SendHeartbeat, Bytes());
  RemoveIfOverdue(client);
}

void MixedTransport::WriteDataHead(NetPlayer& client, Bytes& stream) {
  ServerCore::WriteDataHead(client, stream);
  Wire::AppendFields(stream, std::int32_t{client.UserID});
}

void MixedTransport::WritePackets(std::span<SendDataBuffer> packets) {
  // Stable, so that the packets of each group keep their order. The range returned is the tail,
  // which goes to the stream.
  const auto streamed = std::ranges::stable_partition(packets, GoesByDatagram);
  const auto datagrams = packets.first(packets.size() - streamed.size());
  ServerCore::WritePackets(datagrams);  // NOLINT(bugprone-parent-virtual-call): these bypass the stream.
  for (const SendDataBuffer& sent : datagrams) sent.client->streamOutbox.Withdraw(sent.buffer.size());
  StreamTransport::WritePackets(streamed);
}

}  // namespace Net::Server
