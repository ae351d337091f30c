/*
 * Queues outgoing messages and ties remote calls to their replies. Send uses the plain queue and
 * SendRT the reliable one; nothing is written to the socket here, the framing empties both queues
 * later. Calls that expect an answer first register a named entry in rpcTasks_, which ends with
 * the reply or with a time-out, and then queue the request. The many overloads fill in defaults
 * and pass on to a few that do the work.
 */
#include <fmt/core.h>

#include "net/client/ClientBase.h"
#include "net/client/LoggingErrors.h"
#include "net/protocol/NetCmd.h"
#include "net/protocol/RPCModelTask.h"
#include "net/wire/Models.h"
#include "net/wire/Packet.h"
#include "net/wire/Record.h"
#include "platform/codec/Protobuf.h"
#include "platform/os/ThreadPool.h"
#include "serialization/BufferPool.h"

namespace Net::Client {
namespace {

using Share::NetCmd;
using Share::Parameters;
using Share::ReplyCallback;
using Share::RPCModel;
using Share::SynchronizationContext;

constexpr std::uint8_t kFirstCustomCommand = 30;
constexpr const char* kTooLargeText = "数据太大，请分段发送!";
constexpr int kCallTimeoutMs = 60000;

}  // namespace

// An unconnected client refuses silently, while a full queue is logged. In both cases the caller
// drops the message.
bool ClientBase::HasRoom(const Wire::ModelQueue& queue) const {
  if (!Connected) return false;
  if (queue.Count() < Wire::kMaxQueuedModels) return true;
  NDebug::LogError("数据缓存列表超出限制!");
  return false;
}

void ClientBase::QueueRaw(Wire::ModelQueue& queue, std::uint8_t cmd, Bytes buffer, const char* refusal) {
  // Room is checked before the refusal is reported, so an unconnected client logs nothing about
  // size either.
  if (!HasRoom(queue)) return;
  if (refusal != nullptr) return NDebug::LogError(refusal);
  queue.Enqueue(Wire::RawModel(cmd, std::move(buffer)));
}

void ClientBase::AwaitReply(const std::string& funcCB, ReplyCallback callback, int millisecondsDelay, Action outTimeAct,
                            SynchronizationContext context) {
  const auto deliver = [this, context](Action action) {
    action = WhileAlive(std::move(action));
    // With a context the callback is posted there; without one it runs on a thread of the shared
    // pool, where its errors are logged.
    context ? context->Post(action) : Os::ThreadPool::Shared().Run([action] { LoggingErrors(action); });
  };
  rpcTasks_.Add(funcCB, std::chrono::milliseconds(millisecondsDelay), [=](const RPCModel* reply) {
    // A null reply means the time ran out. The parameters are copied out of the reply, because the
    // action may run after the pointer has ceased to be valid.
    if (reply != nullptr) {
      deliver([callback, pars = reply->pars] { callback(pars); });
    } else if (outTimeAct) {
      deliver(outTimeAct);
    }
  });
}

// A record this large goes alone in its datagram, so it is judged as the framing will seal it: compressed, when the
// client compresses.
bool ClientBase::FitsOneDatagram(std::uint8_t cmd, ByteView payload) const {
  // The cheap test comes first: if the two heads took 20 bytes and the limit were 1000, a payload
  // of 980 would pass at once, and one of 981 would go on to the trial compression.
  if (!datagramLimit || frame + Wire::kRecordHeadBytes + payload.size() <= *datagramLimit) return true;
  if (!ByteCompression) return false;
  // A blank head is enough, as only the size of the sealed packet is used and the packet is then
  // thrown away.
  Bytes packet(frame);
  Wire::AppendRecord(packet, {.cmd = cmd, .payload = payload});
  return Wire::SealPacket(std::move(packet), frame, /*compress=*/true).size() <= *datagramLimit;
}

void ClientBase::Send(std::uint8_t cmd, Bytes buffer) {
  const char* refusal = nullptr;
  // The absolute limit is tested first, so a buffer beyond it is never put through the trial
  // compression.
  if (buffer.size() > Wire::kMaxDatagramBytes) {
    refusal = kTooLargeText;
  } else if (!FitsOneDatagram(cmd, buffer)) {
    refusal = "数据过大, 请使用SendRT发送...";  // The text of the datagram that the framing would refuse.
  }
  QueueRaw(rPCModels, cmd, std::move(buffer), refusal);
}

void ClientBase::Send(std::uint8_t cmd, const Boxed& obj) {
  Bytes form = Codec::Protobuf::Encode(obj);
  // This overload throws for an oversized form, whereas the one for raw bytes logs its refusal.
  if (std::cmp_greater(form.size(), Share::BufferPool::Size.load())) throw OverflowError("数据太大，请分段发送!");
  Send(cmd, std::move(form));
}

void ClientBase::Send(std::uint8_t cmd, const std::string& func, Parameters pars) {
  // The parameters stay unserialized in the queue; the framing serializes them when it writes the
  // body.
  if (HasRoom(rPCModels)) rPCModels.Enqueue(RPCModel(cmd, func, std::move(pars)));
}

void ClientBase::Send(std::uint16_t methodMask, Parameters pars) { Send(NetCmd::CallRpc, methodMask, std::move(pars)); }

void ClientBase::Send(std::uint8_t cmd, std::uint16_t methodMask, Parameters pars) {
  if (HasRoom(rPCModels)) rPCModels.Enqueue(RPCModel(cmd, methodMask, std::move(pars)));
}

void ClientBase::Send(std::uint8_t cmd, const std::string& func, const std::string& funcCB, ReplyCallback callback,
                      int millisecondsDelay, Action outTimeAct, SynchronizationContext context, Parameters pars) {
  if (!HasRoom(rPCModels)) return;
  // Registered before the request is queued, so that even a very fast reply finds its entry. The
  // room check above comes earlier still, so a refused request leaves no entry to time out.
  AwaitReply(funcCB, std::move(callback), millisecondsDelay, std::move(outTimeAct), std::move(context));
  rPCModels.Enqueue(RPCModel(cmd, func, std::move(pars)));
}

void ClientBase::SendRT(std::uint8_t cmd, Bytes buffer) {
  // Worked out before the call below, whose arguments include the move that empties the buffer.
  const bool fits = Wire::FitsOneFrame(buffer.size(), MTU);
  QueueRaw(rtRPCModels, cmd, std::move(buffer), fits ? nullptr : kTooLargeText);
}

void ClientBase::SendRT(std::uint8_t cmd, const Boxed& obj) {
  // Commands below 30 are reserved: 29 throws and 30 is accepted. The overload for raw bytes makes
  // no such check.
  if (cmd < kFirstCustomCommand) throw ArgumentError("自定义协议(命令)不能使用内核协议(命令)进行发送!");
  SendRT(cmd, Codec::Protobuf::Encode(obj));
}

void ClientBase::SendRT(std::uint8_t cmd, const std::string& func, Parameters pars) {
  if (HasRoom(rtRPCModels)) rtRPCModels.Enqueue(RPCModel(cmd, func, std::move(pars)));
}

void ClientBase::SendRT(std::uint16_t methodMask, Parameters pars) {
  SendRT(NetCmd::CallRpc, methodMask, std::move(pars));
}

void ClientBase::SendRT(std::uint8_t cmd, std::uint16_t methodMask, Parameters pars) {
  if (HasRoom(rtRPCModels)) rtRPCModels.Enqueue(RPCModel(cmd, methodMask, std::move(pars)));
}

void ClientBase::SendRT(std::uint8_t cmd, const std::string& func, const std::string& funcCB, ReplyCallback callback,
                        int millisecondsDelay, Action outTimeAct, SynchronizationContext context, Parameters pars) {
  SendRT(RPCModel(cmd, func, std::move(pars)), funcCB, std::move(callback), millisecondsDelay, std::move(outTimeAct),
         std::move(context));
}

void ClientBase::SendRT(RPCModel model, const std::string& funcCB, ReplyCallback callback, int millisecondsDelay,
                        Action outTimeAct, SynchronizationContext context) {
  // The same order as in the plain Send: room, then the reply entry, then the request.
  if (!HasRoom(rtRPCModels)) return;
  AwaitReply(funcCB, std::move(callback), millisecondsDelay, std::move(outTimeAct), std::move(context));
  rtRPCModels.Enqueue(std::move(model));
}

void ClientBase::SendRT(std::uint16_t func, std::uint16_t funcCB, ReplyCallback callback, Parameters pars) {
  SendRT(func, funcCB, std::move(callback), kReplyTimeoutMs, std::move(pars));
}

void ClientBase::SendRT(std::uint16_t func, std::uint16_t funcCB, ReplyCallback callback, int millisecondsDelay,
                        Parameters pars) {
  SendRT(func, funcCB, std::move(callback), millisecondsDelay, Action(), std::move(pars));
}

void ClientBase::SendRT(std::uint16_t func, std::uint16_t funcCB, ReplyCallback callback, int millisecondsDelay,
                        Action outTimeAct, Parameters pars) {
  SendRT(NetCmd::CallRpc, func, funcCB, std::move(callback), millisecondsDelay, std::move(outTimeAct), std::move(pars));
}

void ClientBase::SendRT(std::uint8_t cmd, std::uint16_t func, std::uint16_t funcCB, ReplyCallback callback,
                        int millisecondsDelay, Action outTimeAct, Parameters pars) {
  // The shorter mask overloads all arrive here, where the reply context is chosen for them.
  SendRT(cmd, func, funcCB, std::move(callback), millisecondsDelay, std::move(outTimeAct), ReplyContext(),
         std::move(pars));
}

void ClientBase::SendRT(std::uint8_t cmd, std::uint16_t func, std::uint16_t funcCB, ReplyCallback callback,
                        int millisecondsDelay, Action outTimeAct, SynchronizationContext context, Parameters pars) {
  // Replies are registered by name, so the callback's mask must already be bound to one. If it is
  // not, the error is logged and no request is queued.
  const auto replyName = rpcs_.Masks().Find(funcCB);
  if (!replyName) return NDebug::LogError(fmt::format("回调方法没有定义! 请在回调方法添加[Rpc(mask = {0})]", funcCB));
  SendRT(RPCModel(cmd, func, std::move(pars)), *replyName, std::move(callback), millisecondsDelay,
         std::move(outTimeAct), std::move(context));
}

std::future<RPCModel> ClientBase::Call(const std::string& func, const std::string& callbackFunc, Parameters pars) {
  return Call(func, callbackFunc, kCallTimeoutMs, std::move(pars));
}

std::future<RPCModel> ClientBase::Call(const std::string& func, const std::string& callbackFunc, int millisecondsDelay,
                                       Parameters pars) {
  return Call(NetCmd::CallRpc, func, callbackFunc, millisecondsDelay, std::move(pars));
}

std::future<RPCModel> ClientBase::Call(std::uint8_t cmd, const std::string& func, const std::string& callbackFunc,
                                       int millisecondsDelay, Parameters pars) {
  const auto task = std::make_shared<Share::RPCModelTask>();
  const auto ended = std::make_shared<Os::Signal>();
  // This entry bypasses AwaitReply and its context: it is completed on whichever thread ends it,
  // so the waiting caller does not depend on a context being pumped.
  rpcTasks_.Add(callbackFunc, std::chrono::milliseconds(millisecondsDelay), [task, ended](const RPCModel* reply) {
    if (reply != nullptr) task->model = *reply;
    task->IsCompleted = reply != nullptr;
    ended->Notify();
  });
  // Capturing by reference is sound because the task is run below, before this function returns.
  std::packaged_task<RPCModel()> call([&] {
    SendRT(cmd, func, std::move(pars));
    // If the request was refused for lack of room or connection, nothing answers it and this lasts
    // until the time-out.
    ended->Wait();
    // A time-out yields an empty model, not an exception.
    return task->IsCompleted ? task->model : RPCModel();
  });
  // Runs on the calling thread, so Call blocks until the reply or the time-out, and the future it
  // returns is already complete. The entry therefore has to be ended by another thread.
  call();
  return call.get_future();
}

}  // namespace Net::Client
