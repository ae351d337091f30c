/*
 * Adds to the shared stream client how one TCP stream is opened, closed and kept alive.
 */
#include "net/client/TcpClient.h"

#include "net/protocol/NetCmd.h"

namespace Net::Client {

void TcpClient::Close(bool await, int /*millisecondsTimeout*/) {
  CloseWith({.waitMs = await ? kCloseWaitMs : 0, .logged = "客户端已关闭！"});
}

void TcpClient::OpenSocket(const std::string& host, int port, int localPort) {
  const auto socket = ConnectedSocket(Os::SocketKind::Tcp, host, port, localPort);
  socket->SetNoDelay(true);
  Client = socket;
}

void TcpClient::HeartPass() {
  if (RTOMode == Share::RTOMode::Variable) Ping();
  // With a HeartLimit of 5 and `heart` at 0, five calls return here and the sixth goes on.
  if (++heart <= HeartLimit) return;
  Connected ? Send(Share::NetCmd::SendHeartbeat, Bytes()) : Reconnection(kMaxReconnections);
}

}  // namespace Net::Client
