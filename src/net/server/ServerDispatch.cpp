#include <fmt/core.h>

#include "net/protocol/NetCmd.h"
#include "net/server/Contain.h"
#include "net/server/ServerCore.h"
#include "net/wire/Chunk.h"
#include "net/wire/Fields.h"
#include "net/wire/FirstFailure.h"
#include "net/wire/Models.h"
#include "net/wire/Payloads.h"
#include "net/wire/ReliableChannel.h"
#include "serialization/BufferPool.h"
#include "serialization/UnZipHelper.h"

namespace Net::Server {
namespace {

using Share::NetCmd;
using Share::RPCModel;

/// The server passes these on as they are, whether or not it could decode them.
bool IsRelayed(std::uint8_t cmd) { return (cmd >= NetCmd::Local && cmd <= NetCmd::NoticeRT) || cmd == NetCmd::LocalRT; }

/// Each is answered with a datagram of its own, to an address that may be forged.
bool IsFixedFrame(std::uint8_t cmd) { return cmd == NetCmd::Connect || cmd == NetCmd::Broadcast; }

/// The same payload, to be sent again under `cmd`.
RPCModel Forwarded(const RPCModel& model, std::uint8_t cmd) {
  RPCModel forwarded = model;
  forwarded.cmd = cmd;
  forwarded.serialize = false;
  forwarded.pars.clear();
  return forwarded;
}

/// What a record queued for a player costs beside its payload, which it may share with other players: its model, its
/// place in the queue and their allocations, as the example server's lists measure it.
constexpr std::int64_t kQueuedRecordBytes = 256;

/// What the datagram or stream read in hand may still cost to read, on the receive worker that reads it.
thread_local Wire::BodyBudget* reading = nullptr;

/// The most that a client unpacks from one datagram's body: a call of 64 KiB alone, with its record head.
constexpr std::size_t kMostDatagramUnpackedBytes = (64 << 10) + Wire::kRecordHeadBytes;

/// How long an unpacking thread waits for work before it looks whether it should stop.
constexpr auto kUnpackPatience = std::chrono::seconds(1);

}  // namespace

void ServerCore::RevdDataHandle(ReceiveQueue& queue) {
  std::vector<RevdDataBuffer> batch;
  std::vector<Share::Segment> handled;
  while (IsRunning()) {
    queue.TakeAll(batch);
    ++revdLoopNum;
    for (RevdDataBuffer& item : batch) {
      if (!IsRunning()) return;
      // Behind what the client already has waiting to be unpacked, in its own order, or to be unpacked in turn.
      const std::size_t weight = item.Received().size() + UnpackWeightOf(*item.client, item.Received(), item.tcp_udp);
      if (unpackShare_.Follow(item, weight)) continue;
      if (IsUnpacking(*item.client, item)) {
        unpackShare_.Hand(std::move(item), weight);
        continue;
      }
      ReadQueued(item, handled);
    }
    Share::BufferPool::Push(handled);
    handled.clear();
  }
}

void ServerCore::UnpackHandle() {
  std::vector<Share::Segment> handled;
  const auto priority = [this](NetPlayer& client) { return UnpackPriorityOf(client); };
  const auto isCostly = [this](const RevdDataBuffer& item) { return IsUnpacking(*item.client, item); };
  while (IsRunning()) {
    const PlayerPtr client = unpackShare_.TakeTurn(priority, clock->Now() + kUnpackPatience);
    if (!client) continue;
    // One gzipped piece a turn, and what follows it up to the next.
    for (bool isFirst = true; auto item = unpackShare_.Next(*client, isFirst, isCostly); isFirst = false) {
      ReadQueued(*item, handled);
    }
    Share::BufferPool::Push(handled);
    handled.clear();
  }
}

void ServerCore::ReadQueued(RevdDataBuffer& item, std::vector<Share::Segment>& handled) {
  Contain(Level::Warning, "处理异常:", [&] { item.client->Receive([&] { ReadReceived(*item.client, item); }); });
  if (item.tcp_udp) --item.client->streamReadsQueued_;
  handled.push_back(std::move(item.buffer));
}

bool ServerCore::IsUnpacking(NetPlayer& client, const RevdDataBuffer& item) const {
  const ByteView bytes = item.Received();
  if (!item.tcp_udp) return UnpackWeightOf(client, bytes, /*tcp_udp=*/false) > 0;
  const Wire::StreamSplitter& splitter = client.streamSplitter;
  const bool completes =
      splitter.PendingReads() > 0 && splitter.PendingBytes() + bytes.size() >= splitter.PendingBodyBytes();
  return completes || UnpackWeightOf(client, bytes, /*tcp_udp=*/true) > 0;
}

UnpackAllowance::Rate ServerCore::UnpackRate() const { return {MaxUnpackedBytesBurst, MaxUnpackedBytesPerSecond}; }

std::size_t ServerCore::FreeUnpackedBytes() const {
  return static_cast<std::size_t>(std::max(MTU.load(), 0)) + Wire::kRecordHeadBytes + Wire::kChunkHeadBytes;
}

std::size_t ServerCore::UnpackLimitOf(const NetPlayer& client) const {
  const std::size_t limit = std::max(FreeUnpackedBytes(), kMostDatagramUnpackedBytes);
  return client.Login ? limit : std::min<std::size_t>(limit, MaxUnpackedBytesBeforeLogin);
}

std::size_t ServerCore::StreamUnpackLimitOf(const NetPlayer& client) const {
  // A stream cannot leave a packet out. It is read again only once its last read has been.
  return client.Login ? Share::UnZipHelper::MaxOutputBytes.load() : UnpackLimitOf(client);
}

double ServerCore::UnpackPriorityOf(NetPlayer& client) const {
  const double left = client.unpackAllowance_.Balance(clock->Now(), UnpackRate());
  return client.Login ? left : left - static_cast<double>(MaxUnpackedBytesBurst.load());
}

Wire::BodyBudget ServerCore::BudgetOf(NetPlayer& client, bool tcp_udp) const {
  Wire::BodyBudget budget{.left = {tcp_udp ? StreamUnpackLimitOf(client) : UnpackLimitOf(client), MaxItemsBeforeLogin}};
  if (client.Login) {
    budget.perByte.items = MaxItemsPerByte;
  } else {
    budget.room = {};
  }
  return budget;
}

Wire::BodyBudget ServerCore::BudgetOf(NetPlayer& client, const RevdDataBuffer& item) const {
  Wire::BodyBudget budget = BudgetOf(client, item.tcp_udp);
  if (item.tcp_udp) return budget;
  const auto declared = DeclaredUnpackBytes(item.Received());
  if (declared && *declared <= FreeUnpackedBytes()) {
    budget.left.unpackedBytes = std::min(budget.left.unpackedBytes, FreeUnpackedBytes());
  }
  return budget;
}

void ServerCore::ReadReceived(NetPlayer& client, const RevdDataBuffer& item) {
  Wire::BodyBudget budget = BudgetOf(client, item);
  const std::size_t limit = budget.left.unpackedBytes;
  Wire::BodyBudget* outer = std::exchange(reading, &budget);
  Wire::FirstFailure failure;
  client.quitNotice_.BeginRead(/*isDatagram=*/!item.tcp_udp);
  failure.Run([&] { DataHandle(client, item.Received(), item.tcp_udp); });
  client.quitNotice_.EndRead();
  reading = outer;
  // However it ended: a body that fails its check at the end has cost as much as one that passes.
  const std::size_t unpacked = limit - std::min(limit, budget.left.unpackedBytes);
  if (unpacked > FreeUnpackedBytes()) {
    client.unpackAllowance_.Spend(unpacked - FreeUnpackedBytes(), clock->Now(), UnpackRate());
  }
  // After the answer, which a client's handshake takes for the first datagram that comes.
  if (!item.tcp_udp && IsConnectFrame(item.Received())) WantProbe(client);
  if (budget.isSpent) CountCostlyRead(client);
  failure.Rethrow();
}

void ServerCore::CountCostlyRead(NetPlayer& client) {
  const int count = client.costlyReads_.Count(clock->Now(), std::chrono::seconds(CostlyReadSeconds.load()));
  if (count <= MaxCostlyReads) return;
  NDebug::LogError(fmt::format("[{0}]超出读取限制的数据过多({1}次), 强制下线!", client.UserID, count));
  RemoveClient(client);
}

void ServerCore::DataHandle(NetPlayer& client, ByteView received, bool /*tcp_udp*/) {
  const auto check = [this](int index, std::uint8_t code) { return OnCRC(index, code); };
  if (const auto body = Wire::OpenDatagram(received, frame, check)) DataHandle(client, *body);
}

bool ServerCore::OnCRC(int index, std::uint8_t crcCode) { return Wire::VerifyCheckPair(CRCCode, index, crcCode); }

void ServerCore::DataHandle(NetPlayer& client, ByteView body) {
  const auto deserialize = [this](ByteView call) { return OnDeserializeRpc(call); };
  bool hadFixedFrame = false;
  const auto screen = [&](const Wire::Record& record) {
    if (client.IsRemoved() || client.quitNotice_.IsInHand()) return Wire::Screen::Stop;
    return IsFixedFrame(record.cmd) && std::exchange(hadFixedFrame, true) ? Wire::Screen::Skip : Wire::Screen::Take;
  };
  const auto decodes = [](std::uint8_t cmd) { return !IsRelayed(cmd); };
  // For a body that did not come through the receive queue.
  Wire::BodyBudget own = BudgetOf(client, /*tcp_udp=*/false);
  Wire::ReadModels(body, {Wire::End::Server, screen, decodes, deserialize, reading != nullptr ? reading : &own},
                   [&](const RPCModel& model) { DataHandle(client, model); });
}

void ServerCore::DataHandle(NetPlayer& client, const RPCModel& model) {
  if (client.IsRemoved() || IsInternalCommand(client, model)) return;
  if (client.Login) {
    RpcDataHandle(client, model);
  } else {
    HandleBeforeLogin(client, model);
  }
}

bool ServerCore::IsInternalCommand(NetPlayer& client, const RPCModel& model) {
  if (!IsFixedFrame(model.cmd)) return false;
  const auto point = client.RemotePoint.Get();
  if (!point) return true;
  const Bytes answer =
      model.cmd == NetCmd::Broadcast ? discoveryAnswer_.Get() : Wire::FixedFrame(NetCmd::Connect, CRCCode);
  client.NoteTold(answer.size(), clock->Now(), /*mayBeLeftOut=*/false);
  SendUnqueued(*point, answer);
  return true;
}

void ServerCore::HandleBeforeLogin(NetPlayer& client, const RPCModel& model) {
  client.Heard();
  switch (model.cmd) {
    case NetCmd::SendHeartbeat:
      return Send(client, NetCmd::RevdHeartbeat, Bytes());
    case NetCmd::QuitGame:
      return Quit(client);
    case NetCmd::ReliableTransport:
    case NetCmd::ReliableCallback:
      return RpcDataHandle(client, model);
    case NetCmd::PingCallback:
      return ReceivePingAnswer(client, model.Payload());
    case NetCmd::RevdHeartbeat:
    case NetCmd::Ping:
      return;
    default:
      client.NoteRequest(clock->Now());
      const bool isPrivate = model.cmd == NetCmd::EntityRpc;
      if (isPrivate ? client.OnUnClientRequest(model) : RaiseUnClientRequest(client, model)) LoginInternal(client);
  }
}

void ServerCore::RpcDataHandle(NetPlayer& client, const RPCModel& model) {
  ++resolveAmount;
  client.Heard();
  if (IsRelayed(model.cmd)) return Relay(client, model);
  switch (model.cmd) {
    case NetCmd::EntityRpc:
      return client.OnRpcExecute(model);
    case NetCmd::CallRpc:
    case NetCmd::SafeCall:
      return RaiseRpcExecute(client, model);
    case NetCmd::SendHeartbeat:
      return Send(client, NetCmd::RevdHeartbeat, Bytes());
    case NetCmd::RevdHeartbeat:
      return;
    case NetCmd::QuitGame:
      return Quit(client);
    case NetCmd::ReliableTransport:
      return ReceiveChunk(client, model.Payload());
    case NetCmd::ReliableCallback:
    case NetCmd::TakeFrame:
    case NetCmd::TakeFrameList:
      client.reliableSender.TakeFeedback(model.cmd, model.Payload());
      return client.ScheduleSend();
    case NetCmd::OperationSync:
      return RaiseOperationSync(client,
                                Wire::DecodeLimited([&] { return OnDeserializeOpt(model.Payload()); }, 1, reading));
    case NetCmd::Ping:
      if (!Wire::IsPing(model.Payload())) return;
      return Send(client, Forwarded(model, NetCmd::PingCallback));
    case NetCmd::PingCallback:
      return ReceivePingAnswer(client, model.Payload());
    case NetCmd::P2P:
      return AnswerPeerRequest(client, model.Payload());
    case NetCmd::VarSync:
      return ReceiveVariables(client, model.Payload());
    default:
      client.OnRevdBufferHandle(model);
      RaiseRevdBuffer(client, model);
  }
}

void ServerCore::Relay(NetPlayer& client, const RPCModel& model) {
  const std::uint8_t cmd = model.cmd;
  const bool reliable = cmd == NetCmd::LocalRT || cmd == NetCmd::SceneRT || cmd == NetCmd::NoticeRT;
  const std::size_t bytes = Wire::kRecordHeadBytes + model.Payload().size();  // As a frame carries it.
  std::vector<PlayerPtr> receivers = ReceiversOf(client, cmd);
  // One that has not answered yet gets them once it does, in order, and what it cannot hold meanwhile is passed over.
  std::erase_if(receivers, [&](const PlayerPtr& receiver) {
    if (!receiver) return false;
    const bool isHeld = reliable && !receiver->HasAnswered();
    return !ReserveRelay(*receiver, bytes + (isHeld ? kQueuedRecordBytes : 0));
  });
  Multicast(receivers, reliable, Forwarded(model, cmd));
}

bool ServerCore::ReserveRelay(NetPlayer& receiver, std::size_t bytes) const {
  const std::int64_t waiting = receiver.WaitingBytes();
  const bool isOwnFull =
      waiting > 0 && std::cmp_greater(waiting + static_cast<std::int64_t>(bytes), MaxPendingBytes.load());
  if (isOwnFull || std::cmp_greater(bytes, RoomFor(receiver, waiting))) {
    NDebug::LogError(fmt::format("[{0}]数据缓存列表超出限制!", receiver.UserID));
    return false;
  }
  receiver.CountRelay(bytes);
  return true;
}

void ServerCore::QueueModel(NetPlayer& client, bool reliable, RPCModel model) {
  // A relay has been counted as it came.
  const bool isHeld = reliable && !IsRelayed(model.cmd) && !client.HasAnswered();
  if (isHeld && !HoldUntilAnswered(client, model)) return;
  ServerSender::QueueModel(client, reliable, std::move(model));
}

bool ServerCore::HoldUntilAnswered(NetPlayer& client, const RPCModel& model) {
  if (client.mustLeave_ || client.CloseSend) return false;
  const std::int64_t bytes = kQueuedRecordBytes + std::ssize(model.Payload());
  const std::int64_t waiting = client.WaitingBytes();
  // Nothing that waits for such a player can be left out, a scene's list least of all, and nothing leaves until it
  // answers: one that cannot hold the next record alone has to go, and so has one that holds its share of a full pool.
  const std::int64_t cap = MaxPendingBytes.load();
  const bool isOwnFull = waiting > 0 && waiting + bytes > cap;
  if (isOwnFull) {
    NDebug::LogError(fmt::format("[{0}]尚未应答的客户端的待发数据超出限制({1}字节), 强制下线!", client.UserID, cap));
  }
  if (isOwnFull || HoldsTooMuchOfAll(client)) {
    client.mustLeave_ = true;
    client.ScheduleSend();
    return false;
  }
  client.CountRelay(static_cast<std::size_t>(bytes));
  return true;
}

std::vector<ServerCore::PlayerPtr> ServerCore::ReceiversOf(NetPlayer& sender, std::uint8_t cmd) const {
  if (cmd == NetCmd::Notice || cmd == NetCmd::NoticeRT) return roster_.players.Values();
  const auto scene = cmd == NetCmd::Scene || cmd == NetCmd::SceneRT ? sender.Scene() : nullptr;
  return scene ? scene->UntypedClients() : std::vector{sender.shared_from_this()};
}

void ServerCore::ReceiveChunk(NetPlayer& client, ByteView payload) {
  // A player's next frame may be as long as the channel allows; a stranger's shares its small cap with those behind it.
  const bool isPlayer = client.Login;
  const std::int64_t maxPendingBytes = isPlayer ? MaxPendingBytes.load() : MaxPendingBytesBeforeLogin.load();
  Wire::FirstFailure failure;
  failure.Run([&] {
    Wire::ReceiveChunk(client.reliableReceiver, payload, client.currRto, {*this, *clock, Wire::End::Server, RTO},
                       {.reply = [&](std::uint8_t cmd, Bytes reply) { Send(client, cmd, std::move(reply)); },
                        .progress = [&](int done, int total) { InvokeRevdRTProgress(client, done, total); },
                        .deliver = [&](ByteView body) { ReliableTransportComplete(client, body); }},
                       isPlayer ? std::nullopt : std::optional(maxPendingBytes), RoomFor(client, client.SpillBytes()));
  });
  // Also after a delivery that threw, since the frames that it and those behind it held have left the file.
  client.CountSpill();
  if (client.reliableReceiver.IsOverBudget()) {
    NDebug::LogError(fmt::format("[{0}]待收的可靠数据超出限制({1}字节), 强制下线!", client.UserID, maxPendingBytes));
    RemoveClient(client);
  }
  failure.Rethrow();
}

void ServerCore::InvokeRevdRTProgress(NetPlayer& client, int currValue, int dataCount) {
  RaiseRevdRTProgress(client, Wire::ProgressOf(currValue, dataCount));
}

void ServerCore::AnswerPeerRequest(NetPlayer& client, ByteView payload) {
  const auto uid = Wire::ReadField<std::int32_t>(payload, 0);
  const PlayerPtr peer = uid ? roster_.uidClients.Find(*uid) : nullptr;
  const auto point = peer ? peer->RemotePoint.Get() : std::nullopt;
  if (point) SendRT(client, NetCmd::P2P, Wire::PackEndPoint(*point));
}

void ServerCore::ReceiveVariables(NetPlayer& client, ByteView payload) {
  if (const auto unknownId = client.varSyncInfos.Apply(payload)) {
    NDebug::LogWarning(fmt::format("未定义同步变量ID={0}, 请定义或收集同步变量, 使用{1}.AddRpc(xxx)方法收集!",
                                   *unknownId, client.Self().GetType()->Name()));
  }
}

}  // namespace Net::Server
