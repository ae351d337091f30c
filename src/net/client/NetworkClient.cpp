#include "net/client/NetworkClient.h"

#include "net/protocol/NetCmd.h"
#include "net/wire/Fields.h"

namespace Net::Client {

NetworkClient::NetworkClient(bool useMainThread) : StreamClient(useMainThread, Wire::BadMixedHeadText) {
  frame = Wire::kMixedHeadBytes;
}

void NetworkClient::Close(bool /*await*/, int /*millisecondsTimeout*/) { CloseWith({.logged = "客户端已关闭！"}); }

void NetworkClient::OpenSocket(const std::string& host, int port, int localPort) {
  const auto stream = ConnectedSocket(Os::SocketKind::Tcp, host, port, localPort);
  TcpClient = stream;
  // By address, since a name might lead elsewhere the second time.
  StreamClient::OpenSocket(stream->RemoteEndPoint().value().address.ToString(), port, kAnyLocalPort);
}

void NetworkClient::CloseSockets() {
  StreamClient::CloseSockets();
  if (const auto stream = TcpClient.Exchange(nullptr)) stream->Close();
}

std::shared_ptr<Os::Socket> NetworkClient::SocketFor(std::size_t packetBytes, bool reliable) {
  return reliable || packetBytes > Wire::kLargePacketBytes ? TcpClient : Client;
}

void NetworkClient::StartupThread() {
  StreamClient::StartupThread();
  StartThread("TCPReceiveHandle", [this] { ReceiveLoop(TcpClient); });
}

void NetworkClient::WriteDataHead(Bytes& stream) {
  StreamClient::WriteDataHead(stream);
  Wire::AppendFields(stream, std::int32_t{UID});
}

void NetworkClient::HeartPass() {
  ++heart;
  Connected ? SendRT(Share::NetCmd::SendHeartbeat, Bytes()) : Reconnection(kMaxReconnections);
}

}  // namespace Net::Client
