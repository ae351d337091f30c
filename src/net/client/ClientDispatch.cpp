/*
 * Receives packets from the server and acts on the records in them. ReceiveLoop reads through
 * ReceiveUpdate, ResolveBuffer opens the packet, and DataHandle splits its body into models that
 * RPCDataHandle sorts by command. A reliable chunk takes a detour through ReceiveChunk, which
 * sends the body of a delivered frame back into DataHandle. This runs on the receiving thread, and
 * what is meant for the host goes through InvokeContext. receiverMutex_ guards the reliable
 * receiver and is released before handlers run.
 */
#include <fmt/core.h>

#include <limits>

#include "containers/RandomHelper.h"
#include "net/client/ClientBase.h"
#include "net/protocol/NetCmd.h"
#include "net/wire/FirstFailure.h"
#include "net/wire/Models.h"
#include "net/wire/Payloads.h"
#include "net/wire/ReliableChannel.h"
#include "platform/base/Errors.h"
#include "platform/codec/Protobuf.h"
#include "serialization/BufferPool.h"

namespace Net::Client {

using namespace std::chrono_literals;
using Share::NetCmd;
using Share::RPCModel;

namespace {

List<Share::OperationList> DecodeFill(ByteView payload) {
  constexpr std::size_t kRecordsWorth = 4;  // All 65536 lists of a match, with fifteen operations each.
  return Wire::DecodeLimited([&] { return Codec::Protobuf::Decode<List<Share::OperationList>>(payload); },
                             kRecordsWorth);
}

/// Whether this thread is handling a reliable frame, whose chunk records are refused as the receiver refuses them
/// during a delivery.
thread_local bool handlingFrame = false;

}  // namespace

void ClientBase::ReceiveLoop(const Guarded<std::shared_ptr<Os::Socket>>& source) {
  // One buffer serves every read, so a view of received bytes holds only until the next one.
  // Whatever outlives the handling of a packet must be copied.
  Share::Segment buffer = Share::BufferPool::Take(Wire::kStreamReadBytes);
  WhileConnected(0ms, [&] {
    const auto socket = Present(source);
    // The short wait returns control regularly, so that a lost connection or a stop request is
    // noticed on a silent line.
    if (!socket->WaitReadable(1ms) || !ReceiveUpdate(*socket, buffer.Buffer())) return;
    ++traffic.revdLoopNum;
    // After the first packet the rest is drained without waiting, until a read finds nothing.
    while (Connected && !Os::StopRequested() && ReceiveUpdate(*socket, buffer.Buffer())) {
    }
  });
  buffer.Dispose();
}

// Returns false only when there was nothing to read. A packet whose content is rejected later
// still counts as received.
bool ClientBase::ReceiveUpdate(Os::Socket& socket, std::span<std::uint8_t> buffer) {
  const auto received = ReceiveFrom(socket, buffer);
  if (!received) return false;
  const bool isTcp = socket.Kind() == Os::SocketKind::Tcp;
  // A read of zero bytes means the end of a TCP stream, whereas an empty datagram is an ordinary
  // packet and is passed on.
  if (isTcp && received->empty()) throw Os::SocketError("The server has ended the stream.");
  // Any traffic proves that the server is there, so the heartbeat count restarts before the
  // content is looked at.
  heart = 0;
  sender_.NoteHeard(Time().Now());
  traffic.SetRAC(static_cast<int>(received->size()));
  ResolveBuffer(*received, isTcp);
  return true;
}

// Keeps "nothing to read" apart from "read zero bytes": the first gives no value, the second an
// empty view. A count of 12 gives the first 12 bytes of the buffer.
std::optional<ByteView> ClientBase::ReceiveFrom(Os::Socket& socket, std::span<std::uint8_t> buffer) {
  const auto count = socket.Receive(buffer);
  return count ? std::optional<ByteView>(buffer.first(*count)) : std::nullopt;
}

void ClientBase::ResolveBuffer(ByteView buffer, bool /*isTcp*/) {
  if (const auto body = Wire::OpenDatagram(buffer, frame, std::bind_front(&ClientBase::OnCRC, this))) DataHandle(*body);
}

bool ClientBase::OnCRC(int index, std::uint8_t crcCode) { return Wire::VerifyCheckPair(CRCCode, index, crcCode); }

void ClientBase::DataHandle(ByteView body) {
  // A handler may close the connection that these records came by.
  const auto screen = [](const Wire::Record&) { return Os::StopRequested() ? Wire::Screen::Stop : Wire::Screen::Take; };
  Wire::ReadModels(body, {Wire::End::Client, screen, [](std::uint8_t) { return true; }, OnDeserializeRPC},
                   [this](const RPCModel& model) { RPCDataHandle(model); });
}

void ClientBase::RPCDataHandle(const RPCModel& model) {
  ++traffic.resolveAmount;
  // This is only a view, so the cases below copy or parse it before handing anything to a queue or
  // another thread.
  const ByteView payload = model.Payload();
  switch (model.cmd) {
    case NetCmd::CallRpc:
    case NetCmd::Local:
    case NetCmd::LocalRT:
    case NetCmd::Scene:
    case NetCmd::SceneRT:
    case NetCmd::Notice:
    case NetCmd::NoticeRT:
    case NetCmd::ThreadRpc:
      // Calls marked as kernel go to the registry hook, here on the receiving thread. The others
      // go to the host's event.
      return model.kernel ? OnRPCExecute(model) : InvokeOnRevdBufferHandle(model);
    case NetCmd::SendHeartbeat:
      return Send(NetCmd::RevdHeartbeat, Bytes());
    case NetCmd::RevdHeartbeat:
      return heart.store(0);
    case NetCmd::ExceededNumber:
      // Stores the state for the next StateHandle only. Unlike EnterState, it neither changes
      // state_ nor posts StateChangeEvent, and the same holds for BlockConnection below.
      return networkState.store(Share::NetworkState::ExceededNumber);
    case NetCmd::BlockConnection:
      return networkState.store(Share::NetworkState::BlockConnection);
    case NetCmd::ReliableTransport:
      return ReceiveChunk(payload);
    case NetCmd::ReliableCallback:
    case NetCmd::TakeFrame:
    case NetCmd::TakeFrameList:
      return sender_.TakeFeedback(model.cmd, payload);
    case NetCmd::ReliableCallbackClear:
      return NDebug::LogError(
          "可靠传输被清洗, 有可能是你的StackBufferSize和StackNumberMax属性设置的太小, 而数据过大导致!");
    case NetCmd::SwitchPort:
      return OnSwitchOrder(model.pars);
    case NetCmd::Identify:
      return TakeIdentity(payload);
    case NetCmd::OperationSync:
      return InvokeOnOperationSync(Wire::DecodeLimited([&] { return OnDeserializeOPT(payload); }));
    case NetCmd::FillFrame:
      return InvokeFillFrame(DecodeFill(payload));
    case NetCmd::Ping:
      if (!Wire::IsPing(payload)) return;
      // The reply carries the bytes of the ping unchanged. They are copied because the queue is
      // emptied after this packet's buffer may have been reused.
      return rPCModels.Enqueue(RPCModel(NetCmd::PingCallback, CopyOf(payload), model.kernel));
    case NetCmd::PingCallback:
      return OnPingReply(payload);
    case NetCmd::P2P:
      // The address is parsed while the payload is still valid, since the posted action may run
      // much later.
      return InvokeContext([this, peer = Wire::ParseEndPoint(payload)] { OnP2PCallback(peer); });
    case NetCmd::VarSync:
      return ReceiveVariables(payload);
    default:
      return InvokeOnRevdBufferHandle(model);
  }
}

// Works in two phases: under the lock the chunk is stored and the resulting progress reports and
// frame bodies are only collected as handlers, then they run in order without the lock.
void ClientBase::ReceiveChunk(ByteView payload) {
  // A chunk record inside the body of a reliable frame is ignored. The flag is per thread, so
  // chunks arriving on another thread are still taken.
  if (handlingFrame) return;
  std::vector<Action> handlers;
  const auto progress = [&](int done, int total) {
    handlers.emplace_back([=, this] { InvokeRevdRTProgress(done, total); });
  };
  // The body is copied because the handler runs after the receiver has finished the delivery and
  // the lock is released.
  const auto deliver = [&](ByteView body) { handlers.emplace_back([this, body = CopyOf(body)] { DataHandle(body); }); };
  std::optional<std::string> unstored;
  {
    const std::lock_guard lock(receiverMutex_);
    try {
      Wire::ReceiveChunk(receiver_, payload, currRto, {*this, Time(), Wire::End::Client, RTO},
                         {.reply = [this](std::uint8_t cmd, Bytes reply) { Send(cmd, std::move(reply)); },
                          .progress = progress,
                          .deliver = deliver});
    } catch (const IoError& error) {
      // Only noted here, because Close locks receiverMutex_ itself through ResetChannel and so
      // must wait until this lock is released.
      unstored = error.what();
    }
  }
  // The server would resend the chunk for good, and the connection would carry nothing reliable any more.
  if (unstored) {
    NDebug::LogError("可靠数据无法写入缓存文件, 客户端关闭!" + *unstored);
    return Close(/*await=*/false, 0);
  }
  handlingFrame = true;
  // Holds back an exception from the handlers until the flag is cleared. Otherwise this thread
  // would ignore every later chunk.
  Wire::FirstFailure failure;
  failure.Run([&] { RunInOrder(handlers); });
  handlingFrame = false;
  failure.Rethrow();
}

// With no lock held, so that a handler may close, connect, and wait for what another thread receives.
void ClientBase::RunInOrder(const std::vector<Action>& handlers) {
  // One failing handler does not stop the rest. If the second of three throws, the third still
  // runs, and the exception goes to the caller afterwards.
  Wire::FirstFailure failure;
  for (const Action& handler : handlers) failure.Run(handler);
  failure.Rethrow();
}

void ClientBase::TakeIdentity(ByteView payload) {
  std::optional<Wire::Identity> identity = Wire::ParseIdentity(payload);
  // A payload that cannot be parsed leaves the present identity as it is.
  if (!identity) return;
  Identify = std::move(identity->text);
  UID = identity->uid;  // Last, since this is what others wait for.
}

void ClientBase::ReceiveVariables(ByteView payload) {
  if (const auto unknownId = varSyncInfos.Apply(payload)) {
    NDebug::LogWarning(
        fmt::format("未定义同步变量ID={0}, 请定义或收集同步变量, 使用ClientManager.I.client.AddRpcHandle(xxx)方法收集!",
                    *unknownId));
  }
}

void ClientBase::InvokeOnRevdBufferHandle(const RPCModel& model) {
  // The model is captured by value, since the action may run after the receiving thread has moved
  // on.
  InvokeContext([this, model] { OnRevdBufferCallback(model); });
}

void ClientBase::InvokeRevdRTProgress(int currValue, int dataCount) {
  // Tested before posting, so that no work is queued for each chunk when nobody listens.
  if (OnRevdRTProgress) InvokeContext([=, this] { OnRevdRTProgress(Wire::ProgressOf(currValue, dataCount)); });
}

// The random number keeps apart clients that share a folder; 1234 gives rtTemp1234.tmp.
std::filesystem::path ClientBase::SpillPathIn(const std::filesystem::path& folder) {
  return folder / fmt::format("rtTemp{}.tmp", Share::RandomHelper::Range(0, std::numeric_limits<std::int32_t>::max()));
}

void ClientBase::SpillInto(const std::filesystem::path& folder) {
  const std::filesystem::path fresh = SpillPathIn(folder);
  const std::lock_guard lock(receiverMutex_);
  // The file is never deleted, so one serves all of a client's connections.
  if (receiver_.Spill().Path().parent_path() != fresh.parent_path()) receiver_.Spill().SetPath(fresh);
}

}  // namespace Net::Client
