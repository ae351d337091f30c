/*
 * The variant chosen at construction decides the bad-size text, the threads that are started and
 * whether a heartbeat pass may ping.
 */
#include "net/server/TcpTransport.h"

#include "net/protocol/NetCmd.h"

namespace Net::Server {

using Share::NetCmd;

TcpTransport::TcpTransport(Variant variant)
    : StreamTransport(variant == Variant::Threads ? Wire::BadSizeAdviceText : Wire::BadSizeText), variant_(variant) {}

void TcpTransport::StartReceiving() {
  if (variant_ == Variant::Completions) return StartCompletions();
  threads.Start("ProcessAcceptConnect", [this] { ProcessAcceptConnect(); });
  threads.Start("ProcessReceiveFrom", "ProcessReceive", [this] { ProcessReceive(); });
}

bool TcpTransport::IsInternalCommand(NetPlayer& /*client*/, const Share::RPCModel& model) {
  return model.cmd == NetCmd::Broadcast || model.cmd == NetCmd::Connect;
}

void TcpTransport::Beat(NetPlayer& client) {
  const int silentPasses = ++client.heart;
  if (variant_ == Variant::Threads && RTOMode == Share::RTOMode::Variable) Ping(client);
  // The overdue check runs first, so a player it removes gets no heartbeat. With a HeartLimit of
  // 5, a count rising from 0 sends the first one on the sixth pass.
  if (!RemoveIfOverdue(client) && silentPasses > HeartLimit) SendRT(client, NetCmd::SendHeartbeat, Bytes());
}

}  // namespace Net::Server
