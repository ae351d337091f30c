#include "net/server/ServerSender.h"

#include "containers/NDebug.h"
#include "net/server/NetPlayer.h"

namespace Net::Server {
namespace {

using Share::NetCmd;

void RequireGameCommand(const Message& message) {
  if (message.form == Message::Form::Object && message.model.cmd <= NetCmd::VarSync) {
    throw ArgumentError("自定义协议(命令)不能使用内核协议(命令)进行发送!");
  }
}

bool IsRaw(const Message& message) {
  return message.form == Message::Form::Raw || message.form == Message::Form::Object;
}

}  // namespace

void ServerSender::SendMessage(NetPlayer& client, Message message) {
  const bool reliable = message.reliable.value_or(false);
  if (reliable) RequireGameCommand(message);
  if (client.CloseSend || (IsRaw(message) && !Fits(message.model, /*inOneDatagram=*/!reliable))) return;
  QueueModel(client, reliable, std::move(message.model));
}

bool ServerSender::PrepareMulticast(Message& message) {
  RequireGameCommand(message);
  Share::RPCModel& model = message.model;
  if (message.form == Message::Form::Model) return true;
  if (message.form == Message::Form::NamedCall) {
    const std::uint8_t cmd = std::exchange(model.cmd, NetCmd::CallRpc);
    model = Share::RPCModel(cmd, SerializeCall(model), /*kernel=*/true, /*serialize=*/false);
    if (model.Payload().empty()) return false;
  } else if (!message.hasCommand && !message.reliable) {
    model.cmd = NetCmd::CallRpc;
  }
  return Fits(model, /*inOneDatagram=*/false);
}

bool ServerSender::Fits(const Share::RPCModel& model, bool inOneDatagram) const {
  const std::size_t bytes = model.Payload().size();
  if (inOneDatagram ? bytes <= Wire::kMaxDatagramBytes : Wire::FitsOneFrame(bytes, ChunkBytes())) return true;
  NDebug::LogError("数据太大，请分块发送!");
  return false;
}

void ServerSender::QueueModel(NetPlayer& client, bool reliable, Share::RPCModel model) {
  client.Enqueue(reliable, std::move(model));
}

}  // namespace Net::Server
