#include "net/protocol/NetCmd.h"
#include "net/server/Contain.h"
#include "net/server/ServerCore.h"
#include "net/wire/Chunk.h"
#include "net/wire/RawHeaders.h"
#include "net/wire/ReliableChannel.h"

namespace Net::Server {
namespace {

using Share::NetCmd;

constexpr std::size_t kMaxQueuedPackets = std::size_t{1} << 28;

/// Enough for most packets to be built without growing.
constexpr std::size_t kSmallPacketBytes = 128;

/// While this much waits for a send worker, its players' chunks stay due rather than being copied for it once more.
constexpr std::size_t kMaxSendBacklogBytes = 8 << 20;

bool IsSendBacklogged(const NetPlayer& client) {
  const auto queue = client.sendDataBeProcessed.lock();
  return queue && queue->WaitingBytes() >= kMaxSendBacklogBytes;
}

thread_local bool isServingPlayer = false;

/// Marks the thread as being inside a player's share, where hooks run under that player's lock.
struct Serving {
  Serving() { isServingPlayer = true; }
  ~Serving() { isServingPlayer = false; }
};

}  // namespace

void ServerCore::SendDataHandle() {
  SendSchedule::Players players;
  ParallelPass pass;
  const auto serve = [&](std::size_t index) {
    const ThreadTable::Inside inside(threads);
    Contain(Level::Warning, "发送异常:", [&] { SendDirect(*players[index]); });
  };
  while (IsRunning()) {
    schedule_.NextPass(*clock, players);
    pass.Run(players.size(), serve);
    for (const PlayerPtr& player : players) {
      // Outside every lock of the pass, since the removal runs the game's hooks.
      const bool hasQuit = player->quitNotice_.IsDue(clock->Now());
      if (player->mustLeave_ || hasQuit) Contain(Level::Warning, "发送异常:", [&] { RemoveClient(*player); });
      PlanNextVisit(*player);
    }
    ++sendLoopNum;
  }
}

void ServerCore::PlanNextVisit(NetPlayer& client) {
  const std::lock_guard lock(client.sendMutex_);
  if (client.isDispose) return;
  // Records that wait for room among the frames in flight are woken by the acknowledgement that makes it.
  const bool hasReliable = client.tcpRPCModels.Count() > 0;
  if (client.udpRPCModels.Count() > 0 || (hasReliable && client.reliableSender.MayAddFrame(Seqencing))) {
    schedule_.Add(client);
  } else if (!hasReliable) {
    client.ReleaseRelayed();
  }
  // Chunks held for an address that has not answered wait for it to send more, which schedules the player.
  if (!client.reliableSender.IsHeld()) schedule_.AddAt(client.reliableSender.NextDue(), client);
  if (client.quitNotice_.IsWaiting()) schedule_.AddAt(client.quitNotice_.Due(), client);
  // So does a probe that finds no room; one that waits for the time-out after the last one is sent then.
  if (client.proof_.IsWanted() && clock->Now() < client.proof_.NextProbe()) {
    schedule_.AddAt(client.proof_.NextProbe(), client);
  }
}

void ServerCore::SendDirect(NetPlayer& client) {
  if (isServingPlayer) return;  // Called from a hook of the pass, which will come to this player anyway.
  const Serving serving;
  const std::lock_guard lock(client.sendMutex_);
  if (client.isDispose) return client.ReleaseUnsent();
  SendProbe(client);
  for (Bytes& packet : client.TakeHeld(clock->Now())) QueueForWorker(client, std::move(packet), /*reliable=*/false);
  SendDataHandle(client, client.udpRPCModels, /*reliable=*/false);
  SendRTDataHandle(client, client.tcpRPCModels);
  client.CountInFlight();
}

void ServerCore::SendDataHandle(NetPlayer& client, Wire::ModelQueue& rPCModels, bool reliable) {
  const int count = rPCModels.Count();
  if (count < 1) return;
  Bytes packet;
  packet.reserve(kSmallPacketBytes);
  WriteDataHead(client, packet);
  WriteDataBody(client, packet, rPCModels, count, reliable);
  SendByteData(client, SendData(std::move(packet)), reliable);
}

void ServerCore::WriteDataHead(NetPlayer& /*client*/, Bytes& stream) { Wire::AppendHead(stream, CRCCode); }

void ServerCore::WriteDataBody(NetPlayer& client, Bytes& stream, Wire::ModelQueue& rPCModels, int count,
                               bool reliable) {
  Wire::WriteBody(
      stream, rPCModels, count, [this](const Share::RPCModel& model) { return OnSerializeRpc(model); },
      reliable ? Wire::PacketLimits::Stream(frame) : Wire::PacketLimits::Plain(frame, IsEthernet, MTU, PackageLength),
      [&](Bytes packet) { SendByteData(client, SendData(std::move(packet)), reliable); });
}

Bytes ServerCore::SendData(Bytes stream) { return Wire::SealPacket(std::move(stream), frame, ByteCompression); }

void ServerCore::SendRTDataHandle(NetPlayer& client, Wire::ModelQueue& rtRPCModels) {
  const auto serialize = [this](const Share::RPCModel& model) { return OnSerializeRpc(model); };
  const auto allowance = [&] { return client.SendAllowance(clock->Now()); };
  Wire::SendReliable(
      client.reliableSender, rtRPCModels, client.currRto, {*this, *clock, Wire::End::Server, RTO, allowance},
      {.writeHead = [&](Bytes& head) { WriteDataHead(client, head); },
       .writeBody = [&](Bytes& body, int count) { Wire::WriteBody(body, rtRPCModels, count, serialize); },
       .seal = [this](Bytes packet) { return SendData(std::move(packet)); },
       .progress = [&](int done, int total) { InvokeSendRTProgress(client, done, total); },
       .isBacklogged = [&] { return IsSendBacklogged(client); },
       .send = [&](ByteView packet) { SendByteData(client, CopyOf(packet), /*reliable=*/true); }});
}

void ServerCore::SendProbe(NetPlayer& client) {
  const TimePoint now = clock->Now();
  if (client.HasAnswered() || !client.proof_.IsDue(now) || !client.MayProbe(ProbeDatagramBytes(), now)) return;
  client.proof_.Sent(now +
                     std::chrono::duration_cast<Duration>(std::chrono::duration<double, std::milli>(client.currRto)));
  Bytes packet;
  WriteDataHead(client, packet);
  Wire::AppendRecord(packet, {.cmd = NetCmd::Ping, .payload = client.proof_.Stamp(now, AddressProof::Kind::Probe)});
  // Counted as a chunk is, within what `MayProbe` allowed.
  SendByteData(client, SendData(std::move(packet)), /*reliable=*/true);
}

std::int64_t ServerCore::ProbeDatagramBytes() const {
  return frame + static_cast<std::int64_t>(Wire::kRecordHeadBytes + Wire::kPingBytes) + OuterHeadBytes();
}

std::int64_t ServerCore::ChunkDatagramBytes() const {
  return MTU + frame +
         static_cast<std::int64_t>(Wire::kRecordHeadBytes + Wire::kChunkHeadBytes + Wire::kRawHeaderBytes);
}

void ServerCore::InvokeSendRTProgress(NetPlayer& client, int currValue, int dataCount) {
  RaiseSendRTProgress(client, Wire::ProgressOf(currValue, dataCount));
}

void ServerCore::SendByteData(NetPlayer& client, Bytes buffer, bool reliable) {
  if (buffer.size() > Wire::kMaxDatagramBytes) {
    NDebug::LogError("数据太大! 请使用SendRT");
  } else if (buffer.size() == frame) {
    return;
  } else if (reliable) {
    client.NoteChunkSent(buffer.size());  // The reliable sender has kept to the allowance.
    QueueForWorker(client, std::move(buffer), /*reliable=*/false);
  } else if (client.hasHeldPackets_ || !client.NoteTold(buffer.size(), clock->Now())) {
    client.Hold(std::move(buffer));
  } else {
    QueueForWorker(client, std::move(buffer), /*reliable=*/false);
  }
}

bool ServerCore::QueueForWorker(NetPlayer& client, Bytes buffer, bool reliable) {
  const auto queue = client.sendDataBeProcessed.lock();
  if (!queue) return false;
  if (queue->Count() >= kMaxQueuedPackets) {
    NDebug::LogError("发送缓冲列表已经超出限制!");
    return false;
  }
  const std::size_t bytes = buffer.size();
  queue->Enqueue({client.shared_from_this(), std::move(buffer), reliable}, bytes);
  return true;
}

void ServerCore::ProcessSend(SendQueue& queue) {
  std::vector<SendDataBuffer> batch;
  while (IsRunning()) {
    queue.TakeAll(batch);
    Contain(Level::Error, "发送异常:", [&] { WritePackets(batch); });
  }
}

void ServerCore::WritePackets(std::span<SendDataBuffer> packets) {
  std::vector<Os::Datagram> datagrams;
  datagrams.reserve(packets.size());
  for (const SendDataBuffer& packet : packets) {
    if (const auto point = packet.client->RemotePoint.Get()) datagrams.push_back({*point, packet.buffer});
  }
  if (const auto socket = Server.Get()) WriteDatagrams(*socket, datagrams);
}

void ServerCore::WriteDatagrams(Os::Socket& socket, std::span<const Os::Datagram> datagrams) {
  while (!datagrams.empty() && !socket.IsClosed()) {
    std::size_t done = 1;  // A datagram that the system refuses is skipped.
    Contain(Level::Error, "发送异常:", [&] {
      done = socket.SendBatch(datagrams);
      for (const Os::Datagram& sent : datagrams.first(done)) CountSent(sent.bytes.size());
    });
    if (done == 0 && !socket.WaitWritable(std::chrono::seconds(1))) return;
    datagrams = datagrams.subspan(done);
  }
}

}  // namespace Net::Server
