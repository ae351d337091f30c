/*
 * Collects the game's operations, packs them into frame lists for sending, and hands received
 * lists to the game. SendDirect does one round of sending under senderMutex_: it turns waiting
 * operations into queued models, then flushes the plain queue and the reliable one. Received lists
 * go to the handler directly or through the context.
 */
#include <algorithm>

#include "net/client/ClientBase.h"
#include "net/protocol/NetCmd.h"
#include "platform/codec/Protobuf.h"

namespace Net::Client {
namespace {

using Share::NetCmd;
using Share::Operation;
using Share::OperationList;

constexpr int kMaxOperationsPerList = 500;

}  // namespace

void ClientBase::AddOperation(Operation opt) { operations.Add(std::move(opt)); }

void ClientBase::AddOperations(std::span<const Operation> opts) {
  for (const Operation& opt : opts) AddOperation(opt);
}

void ClientBase::AddOperation(const std::string& func, Share::Parameters pars) {
  AddOperation(NetCmd::CallRpc, func, std::move(pars));
}

void ClientBase::AddOperation(std::uint8_t cmd, const std::string& func, Share::Parameters pars) {
  // A serializer the game has already set stays in place; the built-in one only fills the gap.
  OnSerializeRPC.SetIfUnset(std::bind_front(&ClientBase::OnSerializeRpcInternal, this));
  AddOperation(Operation(cmd, OnSerializeRPC(Share::RPCModel(cmd, func, std::move(pars)))));
}

void ClientBase::SendDirect() {
  const std::lock_guard lock(senderMutex_);
  // Comes first so that the lists it queues leave in this same round.
  SendOperations();
  SendDataHandle(rPCModels, /*reliable=*/false);
  SendRTDataHandle();
}

void ClientBase::SendOperations() {
  // The count is read once, and 1200 waiting operations become lists of 500, 500 and 200.
  for (int left = operations.Count(); left > 0; left -= kMaxOperationsPerList) {
    OnOptPacket(std::min(left, kMaxOperationsPerList));
  }
}

void ClientBase::OnOptPacket(int count) {
  OperationList list(Frame);
  // From here on this list is the only holder of these operations.
  list.operations = operations.GetRemoveRange(0, count);
  Bytes payload = OnSerializeOPT(list);
  // No datagram could hold it, and it must not be lost.
  const bool oversized = payload.size() > Wire::kMaxDatagramBytes - frame - Wire::kRecordHeadBytes;
  Wire::ModelQueue& queue = SendOperationReliable || oversized ? rtRPCModels : rPCModels;
  queue.Enqueue(Share::RPCModel(NetCmd::OperationSync, std::move(payload)));
}

Bytes ClientBase::OnSerializeOptInternal(const OperationList& list) { return Codec::Protobuf::Encode(list); }

OperationList ClientBase::OnDeserializeOptInternal(ByteView buffer) {
  return Codec::Protobuf::Decode<OperationList>(buffer);
}

void ClientBase::InvokeOnOperationSync(OperationList list) {
  // On this direct path the list is not passed to AcceptList.
  if (OperationSyncInThread || Context == nullptr) return OnOperationSync(list);
  InvokeContext([this, list = std::move(list)]() mutable { OperationSyncCallback(std::move(list)); });
}

void ClientBase::OperationSyncCallback(OperationList list) {
  // The handler must run first, as the next line moves the list away.
  OnOperationSync(list);
  AcceptList(std::move(list));
}

void ClientBase::InvokeFillFrame(std::vector<OperationList> lists) {
  InvokeContext([this, lists = std::move(lists)] { FillFrameCallback(lists); });
}

}  // namespace Net::Client
