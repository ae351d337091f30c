#include "net/server/StreamTransport.h"

#include <fmt/core.h>

#include "net/protocol/NetCmd.h"
#include "net/server/Contain.h"

namespace Net::Server {
namespace {

using namespace std::chrono_literals;
using Interest = Os::Poller::Interest;

/// Above every user id, which are the keys of the connections.
constexpr std::uint64_t kListenerKey = std::uint64_t{1} << 32;

/// How long the connection of a player that is forced off outlives it, to take its last packets.
constexpr auto kFarewellTime = 1s;

/// How often the thread that reads looks at connections that outlive their players.
constexpr auto kFarewellCheck = 10ms;

/// An accept that fails for want of descriptors would fail again at once.
constexpr auto kAcceptRetryDelay = 10ms;

/// The thread that accepts may also be the one that reads, which a flood of connections must not keep from it.
constexpr int kAcceptsPerTurn = 64;

std::uint64_t KeyOf(const NetPlayer& client) { return static_cast<std::uint32_t>(client.UserID); }

std::string BeforeLoginText(const Wire::PacketHead& head) {
  return fmt::format("数据错乱或数据量太大: size:{0}， 登录之前的数据包不能超过MaxPendingBytesBeforeLogin属性",
                     head.bodyBytes);
}

std::string NoRoomText(const Wire::PacketHead& head) {
  return fmt::format("[忽略]未登录的客户端的待处理数据超出总限制, 请设置MaxPendingBytesBeforeLoginInAll属性: size:{0}",
                     head.bodyBytes);
}

}  // namespace

std::shared_ptr<Os::Socket> StreamTransport::Listen(std::uint16_t port) {
  auto listener = std::make_shared<Os::Socket>(Os::SocketKind::Tcp);
  listener->SetNoDelay(true);
  listener->Bind({BindAddress, port});
  listener->Listen(LineUp);
  Port = listener->LocalEndPoint().port;
  poller_ = std::make_shared<Os::Poller>();
  listener_ = listener;
  return listener;
}

void StreamTransport::CloseSockets() {
  if (const auto listener = listener_.Exchange(nullptr)) listener->Close();
  poller_ = nullptr;
  connections_.Clear();
  EndFarewells(/*isClosing=*/true);
  ServerCore::CloseSockets();
}

void StreamTransport::StartCompletions() {
  poller_.Get()->Watch(*listener_.Get(), kListenerKey);
  threads.Start("", "TcpCompletions", [this] { ProcessReceive(); });
}

void StreamTransport::ProcessAcceptConnect() {
  const auto listener = listener_.Get();
  while (listener && IsRunning()) {
    try {
      if (listener->WaitReadable(1s)) AcceptConnect(*listener);
    } catch (const ObjectDisposedError&) {
      return;
    }
  }
}

void StreamTransport::AcceptConnect(Os::Socket& listener) {
  for (int left = kAcceptsPerTurn; left > 0 && IsRunning(); --left) {
    std::shared_ptr<Os::Socket> socket;
    if (!Contain(Level::Log, "接受异常:", [&] { socket = listener.Accept(); })) Os::Sleep(kAcceptRetryDelay);
    if (!socket) return;
    Contain(Level::Error, "", [&] { SetUp(std::move(socket)); });
  }
}

void StreamTransport::SetUp(std::shared_ptr<Os::Socket> socket) {
  const Os::EndPoint peer = socket->RemoteEndPoint().value();
  if (IsCrowded(peer)) {
    // The client reads the reply of a full line before the end of the stream, as a datagram client would.
    Contain(Level::Log, "", [&] { socket->SendAll(Wire::FixedFrame(Share::NetCmd::ExceededNumber, CRCCode, frame)); });
    return socket->Close();
  }
  const PlayerPtr client = NewClient();
  client->Client = std::move(socket);
  client->TcpRemoteEndPoint = peer;

  // The stream takes the player's spill file. Chunks, which no stream client has a reason to send, get another.
  std::filesystem::path spillPath = client->reliableReceiver.Spill().Path();
  client->streamSplitter.Spill().SetPath(spillPath);
  client->reliableReceiver.Spill().SetPath(spillPath += ".chunks");

  // The system gives an end point to a new connection only when the old one is over, noticed or not.
  if (const PlayerPtr stale = GetRoster().allClients.Find(peer)) RemoveClient(*stale);
  Identify(*client);
  connections_.TryAdd(client->UserID, client);
  const bool isWelcome = GetRoster().Admit(*client, peer) && Contain(Level::Error, "", [&] {
                           RaiseHasConnect(*client);
                           SendIdentity(*client);
                           client->streamOutbox.Report([&](bool isBlocked) { Watch(*client, isBlocked); });
                         });
  if (!isWelcome) RemoveClient(*client);
}

void StreamTransport::RemoveClient(NetPlayer& client) {
  const PlayerPtr owner = connections_.TryRemove(client.UserID, &client);
  ServerCore::RemoveClient(client);
}

void StreamTransport::ProcessReceive() {
  const auto poller = poller_.Get();
  Bytes buffer(Wire::kStreamReadBytes);
  PassPace pace;
  while (poller && IsRunning()) {
    const bool isAnyLeaving = [&] {
      const std::lock_guard lock(farewellsMutex_);
      return !farewells_.empty();
    }();
    const auto events = poller->Wait(isAnyLeaving ? Duration(kFarewellCheck) : Duration::max());
    pace.BeginPass();
    bool isUrgent = false;
    for (const Os::Poller::Ready& ready : events) {
      Contain(Level::Error, "", [&] { isUrgent |= OnTCPIOCompleted(ready, *poller, buffer) == Pace::Urgent; });
    }
    if (isAnyLeaving) EndFarewells();
    // A packet may only take so many reads, so each should find as much as it can.
    if (!isUrgent) pace.Wait();
  }
}

StreamTransport::Pace StreamTransport::OnTCPIOCompleted(const Os::Poller::Ready& ready, Os::Poller& poller,
                                                        Bytes& buffer) {
  if (ready.key == kListenerKey) {
    if (const auto listener = listener_.Get()) AcceptConnect(*listener);
    return Pace::Relaxed;
  }
  const PlayerPtr client = connections_.Find(static_cast<int>(ready.key));
  if (!client) {
    if (const PlayerPtr leaving = FindLeaving(static_cast<int>(ready.key))) SeeOff(*leaving, ready, poller, buffer);
    return Pace::Relaxed;
  }
  if (ready.writable) Flush(*client);
  // What a read unpacks is known once it has been read, and its turn to unpack may have to wait for others'.
  const bool mayRead = ready.readable && !IsBacklogged(*client) && client->streamReadsQueued_ == 0;
  const Pace pace = mayRead ? Read(client, buffer) : Pace::Relaxed;
  // A stream that has ended would be reported for ever. The next heartbeat pass removes its player.
  if (!client->Client->Connected()) poller.Forget(*client->Client);
  return pace;
}

StreamTransport::Pace StreamTransport::Read(const PlayerPtr& client, Bytes& buffer) {
  std::size_t count = 0;
  try {
    count = client->Client->Receive(buffer).value_or(0);
  } catch (const Error&) {
    // The socket now says that it is not connected, and the cause is the peer's business.
  }
  if (count > 0) {
    SetRAC(static_cast<int>(count));
    QueueReceived(client, ByteView(buffer).first(count), /*tcp_udp=*/true);
  }
  return count == buffer.size() ? Pace::Urgent : Pace::Relaxed;
}

void StreamTransport::DataHandle(NetPlayer& client, ByteView received, bool tcp_udp) {
  if (tcp_udp) {
    BufferHandle(client, received);
  } else {
    ServerCore::DataHandle(client, received, tcp_udp);
  }
}

void StreamTransport::BufferHandle(NetPlayer& client, ByteView read) {
  client.Heard();
  // A packet after a login in the same read is judged as the player's.
  Wire::StreamSplitter::Rules rules = RulesFor(client);
  Wire::FirstFailure failure;
  failure.Run([&] {
    client.streamSplitter.Feed(read, rules,
                               {.check = [&](int index, std::uint8_t code) { return OnCRC(index, code); },
                                .deliver =
                                    [&](ByteView body) {
                                      DataHandle(client, body);
                                      rules = RulesFor(client);
                                    },
                                .progress = [&](int done, int total) { InvokeRevdRTProgress(client, done, total); },
                                .skipped = [&] { SendRT(client, Share::NetCmd::ReliableCallbackClear, Bytes()); }});
  });
  if (client.streamSplitter.IsBroken()) client.Client->Close();
  client.CountSpill();
  failure.Rethrow();
}

Wire::StreamSplitter::Rules StreamTransport::RulesFor(const NetPlayer& client) const {
  Wire::StreamSplitter::Rules rules{frame, StackBufferSize, StackNumberMax, badHeadText_};
  if (client.Login) return rules;
  if (MaxPendingBytesBeforeLogin < rules.maxBodyBytes) {
    rules.maxBodyBytes = static_cast<int>(MaxPendingBytesBeforeLogin.load());
    rules.badHeadText = BeforeLoginText;
  }
  // What the clients that have not logged in hold together is bounded by skipping what does not fit, as a stream
  // cannot leave a packet for later.
  rules.spillRoomBytes = RoomFor(client, 0);
  rules.roomText = NoRoomText;
  return rules;
}

void StreamTransport::HeartHandle() {
  for (const PlayerPtr& client : GetRoster().allClients.Values()) {
    if (!client->Client->Connected()) {
      RemoveClient(*client);
    } else {
      Beat(*client);
    }
  }
}

void StreamTransport::SendRTDataHandle(NetPlayer& client, Wire::ModelQueue& rtRPCModels) {
  SendDataHandle(client, rtRPCModels, /*reliable=*/true);
}

void StreamTransport::SendByteData(NetPlayer& client, Bytes buffer, bool reliable) {
  if (!client.Client->Connected() || buffer.size() == frame) return;
  if (client.streamOutbox.UnsentBytes() > MaxUnsentBytes) {
    // The stream promises everything in order, so it ends rather than going on with a gap.
    NDebug::LogError("发送缓冲列表已经超出限制!");
    client.Client->Close();
    return RaiseSendError(client, buffer, reliable);
  }
  if (HoldsTooMuchOfAll(client)) {
    // What it holds goes with the player, once the heartbeat pass finds the connection closed.
    client.Client->Close();
    return RaiseSendError(client, buffer, reliable);
  }
  client.streamOutbox.Expect(buffer.size());
  if (!QueueForWorker(client, std::move(buffer), reliable)) client.Client->Close();
}

void StreamTransport::WritePackets(std::span<SendDataBuffer> packets) {
  for (SendDataBuffer& packet : packets) {
    if (!packet.client->Client->Connected()) continue;
    packet.client->streamOutbox.Append({std::move(packet.buffer), packet.reliable});
    Contain(Level::Error, "发送异常:", [&] { Flush(*packet.client); });
  }
}

void StreamTransport::Watch(const NetPlayer& client, bool isBlocked) {
  const auto poller = poller_.Get();
  if (!poller || !client.Client->Connected()) return;
  poller->Watch(*client.Client, KeyOf(client), isBlocked ? Interest::ReadWrite : Interest::Read);
}

void StreamTransport::Flush(NetPlayer& client) {
  client.streamOutbox.Flush(
      *client.Client,
      {.sent = [&](std::size_t bytes) { CountSent(bytes); },
       .blocked = [&](bool isBlocked) { Watch(client, isBlocked); },
       .failed = [&](const StreamOutbox::Packet& packet) { RaiseSendError(client, packet.bytes, packet.reliable); }});
}

// Nobody waits here for a peer that may never read: the thread that reads closes the connection once it is done.
void StreamTransport::AwaitSent(NetPlayer& client) {
  if (!client.Client->Connected() || client.streamOutbox.UnsentBytes() == 0) return;
  client.lingers_ = true;
  {
    const std::lock_guard lock(farewellsMutex_);
    farewells_.insert_or_assign(client.UserID,
                                Farewell{client.shared_from_this(), Clock::Steady().Now() + kFarewellTime});
  }
  if (const auto poller = poller_.Get()) poller->Wake();
}

void StreamTransport::SeeOff(NetPlayer& client, const Os::Poller::Ready& ready, Os::Poller& poller, Bytes& buffer) {
  if (ready.writable) Flush(client);
  if (ready.readable) {
    try {
      // What a player that is gone still sends is of no use, and would be reported for ever.
      (void)client.Client->Receive(buffer);
    } catch (const Error&) {
      // The socket now says that it is not connected.
    }
  }
  if (!client.Client->Connected()) poller.Forget(*client.Client);
}

StreamTransport::PlayerPtr StreamTransport::FindLeaving(int uid) const {
  const std::lock_guard lock(farewellsMutex_);
  const auto farewell = farewells_.find(uid);
  return farewell != farewells_.end() ? farewell->second.client : nullptr;
}

void StreamTransport::EndFarewells(bool isClosing) {
  const TimePoint now = Clock::Steady().Now();
  std::vector<PlayerPtr> ended;  // Let go of outside the lock.
  {
    const std::lock_guard lock(farewellsMutex_);
    std::erase_if(farewells_, [&](const auto& entry) {
      const Farewell& farewell = entry.second;
      const bool isOver = isClosing || now >= farewell.deadline || !farewell.client->Client->Connected() ||
                          farewell.client->streamOutbox.UnsentBytes() == 0;
      if (isOver) ended.push_back(farewell.client);
      return isOver;
    });
  }
  for (const PlayerPtr& client : ended) {
    client->Client->Close();
    client->streamOutbox.Close();
  }
}

}  // namespace Net::Server
