/*
 * Turns queued models into sealed packets and puts them on the socket. Plain traffic enters
 * through SendDataHandle, which writes a head and a body, sends packets that WriteBody completes
 * on the way and then sends the last one itself. Reliable traffic is driven by Wire::SendReliable,
 * which gets the same head, body, seal and send steps as callbacks. Both paths end in
 * SendByteData, which counts the bytes and applies the datagram limit.
 */
#include "net/client/ClientBase.h"
#include "net/wire/ReliableChannel.h"

namespace Net::Client {

void ClientBase::SendDataHandle(Wire::ModelQueue& models, bool reliable) {
  // The count is fixed once, so models enqueued while the body is being written wait for the next
  // call. An empty queue sends nothing, not even a head.
  const int count = models.Count();
  if (count < 1) return;
  Bytes stream;
  WriteDataHead(stream);
  WriteDataBody(stream, models, count, reliable);
  SendByteData(SendData(std::move(stream)), reliable);
}

void ClientBase::SendRTDataHandle() {
  Wire::SendReliable(sender_, rtRPCModels, currRto, {*this, Time(), Wire::End::Client, RTO},
                     {.writeHead = [this](Bytes& head) { WriteDataHead(head); },
                      .writeBody = [this](Bytes& body, int count) { WriteDataBody(body, rtRPCModels, count, true); },
                      .seal = [this](Bytes packet) { return SendData(std::move(packet)); },
                      .progress = [this](int done, int total) { InvokeSendRTProgress(done, total); },
                      .isBacklogged = [] { return false; },  // Each datagram is written before the next is made.
                      .send = [this](ByteView packet) { SendByteData(packet, /*reliable=*/true); }});
}

void ClientBase::WriteDataHead(Bytes& stream) { Wire::AppendHead(stream, CRCCode); }

void ClientBase::WriteDataBody(Bytes& stream, Wire::ModelQueue& models, int count, bool reliable) {
  // A reliable body is written whole, without packet limits; only plain traffic is split by the
  // limits below.
  if (reliable) return Wire::WriteBody(stream, models, count, OnSerializeRPC);
  WritePackets(stream, models, count, reliable, Wire::PacketLimits::Plain(frame, IsEthernet, MTU, PackageLength));
}

void ClientBase::WritePackets(Bytes& stream, Wire::ModelQueue& models, int count, bool reliable,
                              const Wire::PacketLimits& limits) {
  Wire::WriteBody(stream, models, count, OnSerializeRPC, limits,
                  [&](Bytes packet) { SendByteData(SendData(std::move(packet)), reliable); });
}

Bytes ClientBase::SendData(Bytes stream) { return Wire::SealPacket(std::move(stream), frame, ByteCompression); }

void ClientBase::SendByteData(ByteView buffer, bool /*reliable*/) {
  traffic.CountSent(buffer.size());
  if (buffer.size() > Wire::kMaxDatagramBytes) return NDebug::LogError("数据过大, 请使用SendRT发送...");
  // The temporary shared pointer from Present keeps the socket object alive until the send
  // returns, even if Client is replaced meanwhile.
  SendDatagram(*Present(Client), buffer);
}

void ClientBase::SendDatagram(Os::Socket& socket, ByteView packet) { socket.SendAll(packet); }

void ClientBase::InvokeSendRTProgress(int currValue, int dataCount) {
  // The two numbers are captured by value because the handler may run after this call has
  // returned.
  if (OnSendRTProgress) InvokeContext([=, this] { OnSendRTProgress(Wire::ProgressOf(currValue, dataCount)); });
}

std::shared_ptr<Os::Socket> ClientBase::Present(std::shared_ptr<Os::Socket> socket) {
  if (!socket) throw ObjectDisposedError("The client has no socket.");
  return socket;
}

}  // namespace Net::Client
