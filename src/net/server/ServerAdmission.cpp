#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <bit>
#include <limits>

#include "net/protocol/NetCmd.h"
#include "net/server/Contain.h"
#include "net/server/ServerCore.h"
#include "platform/os/DatagramBatch.h"
#include "serialization/BufferPool.h"
#include "serialization/UnZipHelper.h"

namespace Net::Server {
namespace {

using namespace std::chrono_literals;
using Share::NetCmd;

constexpr auto kLoginTime = 5min;

/// Holds the burst with which a full server's clients answer one tick.
constexpr int kSocketBufferBytes = 8 << 20;

/// What may wait for one receive worker. Beyond it datagrams are dropped, as the network would, and streams wait.
constexpr std::size_t kMaxBacklogBytes = 8 << 20;

/// What each datagram or stream read counts for in the backlog besides its bytes: reading the smallest one may cost a
/// worker as much as reading a kilobyte, since any may unpack and decode the budget that every datagram has.
constexpr std::size_t kReadWeightBytes = 1 << 10;

/// What begins a gzipped body.
constexpr std::array<std::uint8_t, 3> kGzipMagic = {0x1F, 0x8B, 0x08};

/// Deflate's own bound: what one byte of a gzip stream may unpack to.
constexpr std::size_t kMostUnpackedPerByte = 1032;

bool IsGzipped(ByteView body) {
  return body.size() >= kGzipMagic.size() && std::ranges::equal(body.first(3), kGzipMagic);
}

/// A busy socket is read this often rather than once for each datagram.
constexpr auto kReceivePeriod = 250us;

}  // namespace

std::shared_ptr<Os::Socket> ServerCore::OpenDatagramSocket(Os::SocketKind kind, const Os::EndPoint& local) {
  auto socket = std::make_shared<Os::Socket>(kind);
  socket->SetReceiveBufferBytes(kSocketBufferBytes);
  socket->SetSendBufferBytes(kSocketBufferBytes);
  socket->Bind(local);
  return socket;
}

void ServerCore::UdpStartReceive() {
  threads.Start("", "UdpCompletions", [this] { ReceiveDatagrams(); });
}

void ServerCore::ReceiveDatagrams() {
  const auto socket = Server.Get();
  Os::DatagramBatch batch;
  PassPace pace(kReceivePeriod);
  while (socket && IsRunning()) {
    try {
      const auto datagrams = socket->ReceiveBatch(batch);
      for (const Os::Datagram& datagram : datagrams) Contain(Level::Error, "", [&] { OnIOCompleted(datagram); });
      if (datagrams.size() == batch.Capacity()) continue;
      pace.Wait();
      if (socket->WaitReadable(1s)) pace.BeginPass();
    } catch (const Os::SocketError& error) {
      NDebug::LogError(error.what());
    } catch (const ObjectDisposedError&) {
      return;
    }
  }
}

void ServerCore::OnIOCompleted(const Os::Datagram& datagram) {
  if (datagram.bytes.empty()) return;
  SetRAC(static_cast<int>(datagram.bytes.size()));
  ReceiveProcessed(datagram.peer, datagram.bytes, /*tcp_udp=*/false);
}

void ServerCore::ReceiveProcessed(const Os::EndPoint& remotePoint, ByteView buffer, bool tcp_udp) {
  PlayerPtr client = roster_.allClients.Find(remotePoint);
  if (!client) {
    const bool isListed = IsWhiteList(remotePoint);
    if (!isListed && TurnAway(remotePoint)) return;
    client = InitClient(remotePoint, NewClient(isListed ? ByteView() : buffer));
    if (client && isListed) RaiseInitServer(*client);
  }
  if (client && !DropsForBacklog(*client)) QueueReceived(std::move(client), buffer, tcp_udp);
}

bool ServerCore::IsOverUnpackShare(NetPlayer& client, ByteView bytes, bool tcp_udp) const {
  // A stream waits instead: it is not read again before its last read has been.
  if (tcp_udp) return false;
  const std::size_t waiting = unpackShare_.WaitingWeight(client);
  return waiting > 0 && waiting + bytes.size() + UnpackWeightOf(client, bytes, tcp_udp) > 4 * MaxUnpackedBytesBurst;
}

bool ServerCore::TurnAway(const Os::EndPoint& remotePoint) {
  if (UnClientNumber() >= LineUp) {
    ++exceededNumber;
    OnExceededNumber(remotePoint);
  } else if (IsCrowded(remotePoint, /*mayMakeRoom=*/OnlinePlayers() < OnlineLimit)) {
    SendUnqueued(remotePoint, Wire::FixedFrame(NetCmd::ExceededNumber, CRCCode));
  } else if (OnlinePlayers() >= OnlineLimit) {
    ++blockConnection;
    OnBlockConnection(remotePoint);
  } else {
    return false;
  }
  return true;
}

void ServerCore::OnExceededNumber(const Os::EndPoint& remotePoint) {
  NDebug::Log(fmt::format("未知客户端排队爆满,阻止连接次数: {}", exceededNumber.load()));
  SendUnqueued(remotePoint, Wire::FixedFrame(NetCmd::ExceededNumber, CRCCode));
}

bool ServerCore::IsCrowded(const Os::EndPoint& remotePoint, bool mayMakeRoom) {
  // While half the line is free, a crowd of one address keeps nobody out.
  if (2 * std::int64_t{UnClientNumber()} <= LineUp) return false;
  const int waiting = roster_.WaitingAt(remotePoint.address);
  if (waiting < MaxWaitingPerAddress) return false;
  if (mayMakeRoom && MakeRoomAt(remotePoint.address, waiting)) return false;
  ++exceededNumber;
  NDebug::Log(fmt::format("{0}等待登录的客户端已有{1}个, 阻止连接次数: {2}", remotePoint.address.ToString(), waiting,
                          exceededNumber.load()));
  return true;
}

bool ServerCore::MakeRoomAt(const Os::IpAddress& address, int waiting) {
  // Such a place may be forged in the address's name, and a client that is let go comes back with its next datagram.
  const PlayerPtr quiet = roster_.OldestQuietAt(address);
  if (!quiet) return false;
  NDebug::Log(fmt::format("{0}等待登录的客户端已有{1}个, 让出只发过连接的客户端:{2}", address.ToString(), waiting,
                          quiet->listedPoint_.ToString()));
  RemoveClient(*quiet);
  return true;
}

void ServerCore::OnBlockConnection(const Os::EndPoint& remotePoint) {
  NDebug::Log(fmt::format("服务器爆满,阻止连接次数: {}", blockConnection.load()));
  SendUnqueued(remotePoint, Wire::FixedFrame(NetCmd::BlockConnection, CRCCode));
}

void ServerCore::SendUnqueued(const Os::EndPoint& remotePoint, ByteView datagram) {
  if (const auto socket = Server.Get()) socket->SendTo(datagram, remotePoint);
}

ServerCore::PlayerPtr ServerCore::NewClient(ByteView first) {
  exceededNumber = 0;
  blockConnection = 0;
  PlayerPtr player = MakePlayer();
  player->isQuiet_ = IsConnectFrame(first);
  player->UserID = UserIDNumber++;
  player->playerID = std::to_string(player->UserID);
  player->LastTime = clock->Now() + kLoginTime;
  player->reliableReceiver.Spill().SetPath(rootPath / "reliable" / fmt::format("{}-{}.stream", Name, player->UserID));

  const std::size_t pair = threadNum_++ % revdDataBeProcesseds_.size();
  player->revdDataBeProcessed = revdDataBeProcesseds_[pair];
  player->sendDataBeProcessed = sendDataBeProcesseds_[pair];
  player->host_ = this;
  player->held_.CountIn(heldBytes_);
  if (player->varSyncInfos.Count() > 0) WatchVariables(*player);
  return player;
}

ServerCore::PlayerPtr ServerCore::InitClient(const Os::EndPoint& remotePoint, PlayerPtr player) {
  player->RemotePoint = remotePoint;
  const bool isWelcome = Contain(Level::Error, "", [&] { RaiseHasConnect(*player); });
  if (isWelcome && roster_.Admit(*player, remotePoint)) return player;
  // The hook may have logged it in or seated it, and no heartbeat would ever find it.
  RemoveClient(*player);
  return nullptr;
}

bool ServerCore::IsConnectFrame(ByteView datagram) const {
  return datagram.size() == frame + Wire::kRecordHeadBytes &&
         std::ranges::equal(datagram, Wire::FixedFrame(NetCmd::Connect, CRCCode, frame));
}

bool ServerCore::IsBacklogged(const NetPlayer& client) {
  const auto queue = client.revdDataBeProcessed.lock();
  return queue && queue->WaitingBytes() >= kMaxBacklogBytes;
}

bool ServerCore::DropsForBacklog(const NetPlayer& client) {
  if (!IsBacklogged(client)) return false;
  const std::uint64_t drops = ++backlogDrops_;
  if (std::has_single_bit(drops)) {
    NDebug::LogWarning(fmt::format("[{0}]的接收队列已满, 丢弃数据报, 共{1}次", client.UserID, drops));
  }
  return true;
}

void ServerCore::QueueReceived(PlayerPtr client, ByteView bytes, bool tcp_udp) {
  const auto queue = client->revdDataBeProcessed.lock();
  if (!queue || IsOverUnpackShare(*client, bytes, tcp_udp)) return;
  const bool isConnect = IsConnectFrame(bytes);
  if (client->isQuiet_.load(std::memory_order_relaxed) && !isConnect) roster_.Spoke(*client);
  // Each datagram from an address that has not answered earns a probe, which goes before what the datagram asks for;
  // a connect frame's goes once the frame is answered.
  if (!tcp_udp && !isConnect) WantProbe(*client);
  client->NoteHeard(bytes.size());
  if (client->reliableSender.NoteHeard(clock->Now())) ScheduleSend(*client);
  const int count = static_cast<int>(bytes.size());
  Share::Segment segment = Share::BufferPool::Take(count);
  segment.Write(bytes);
  // Its unpacking is done beside the worker, which only hands it over.
  const std::size_t weight = segment.ToBytes().size() + kReadWeightBytes;
  if (tcp_udp) ++client->streamReadsQueued_;
  client->quitNotice_.NoteQueued();
  queue->Enqueue({std::move(client), std::move(segment), 0, count, tcp_udp}, weight);
}

std::size_t ServerCore::UnpackWeightOf(NetPlayer& client, ByteView bytes, bool tcp_udp) const {
  const auto bound = [](std::size_t packed) {
    return packed > SIZE_MAX / kMostUnpackedPerByte ? SIZE_MAX : packed * kMostUnpackedPerByte;
  };
  if (tcp_udp) {
    // Where its packets begin is for the worker to find.
    const bool hasGzip = std::ranges::search(bytes, kGzipMagic).begin() != bytes.end();
    return hasGzip ? std::min(bound(bytes.size()), StreamUnpackLimitOf(client)) : 0;
  }
  const auto declared = DeclaredUnpackBytes(bytes);
  if (!declared) return 0;
  const std::size_t limit = UnpackLimitOf(client);
  // One that says that it unpacks beyond what it may is dropped unopened, and one that says it unpacks to no more than
  // a chunk is read as cheaply. One that says more may still unpack as much as it may.
  if (*declared > limit || *declared <= FreeUnpackedBytes()) return 0;
  const ByteView body = bytes.subspan(frame);
  return std::max(*declared, std::min(bound(body.size()), limit));
}

std::optional<std::size_t> ServerCore::DeclaredUnpackBytes(ByteView datagram) const {
  const ByteView body = datagram.subspan(std::min<std::size_t>(frame, datagram.size()));
  if (!IsGzipped(body)) return std::nullopt;
  return Share::UnZipHelper::DeclaredBytes(body);
}

std::int64_t ServerCore::RoomFor(const NetPlayer& client, std::int64_t holds) const {
  const Pool pool = client.held_.CountsIn();
  const bool isPlayers = pool == Pool::Players;
  const std::int64_t budget = isPlayers ? MaxPendingBytesInAll.load() : MaxPendingBytesBeforeLoginInAll.load();
  const std::int64_t total = heldBytes_->Total(pool);
  // A piece larger than the pool still gets through, and those that hold little are not held back by those that hold
  // much.
  if (holds <= 0 && total <= budget / 2) return std::numeric_limits<std::int64_t>::max();
  const int clients = std::max(1, isPlayers ? roster_.OnlineCount() : roster_.WaitingCount());
  return std::max({budget - total, budget / clients - holds, std::int64_t{0}});
}

bool ServerCore::HoldsTooMuchOfAll(const NetPlayer& client) const {
  const Pool pool = client.held_.CountsIn();
  const bool isPlayers = pool == Pool::Players;
  const std::int64_t budget = isPlayers ? MaxPendingBytesInAll.load() : MaxPendingBytesBeforeLoginInAll.load();
  if (heldBytes_->Total(pool) <= budget) return false;
  // Those that hold little are not the cause, and may go on.
  const int clients = std::max(1, isPlayers ? roster_.OnlineCount() : roster_.WaitingCount());
  if (client.HoldingBytes() < budget / clients) return false;
  NDebug::LogError(fmt::format("[{0}]所有客户端的待处理数据超出总限制({1}字节), 强制下线!", client.UserID, budget));
  return true;
}

void ServerCore::LogConnection(const NetPlayer& client) {
  auto point = client.RemotePoint.Get();
  if (!point && client.Client) point = client.Client->RemoteEndPoint();
  if (point) NDebug::Log("有客户端连接:" + point->ToString());
}

}  // namespace Net::Server
