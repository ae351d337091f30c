#include <map>

#include "TestServer.h"

namespace Net::Server {
namespace {

using namespace std::chrono_literals;
using Testing::PacketOf;

/// Counts what it would send to each port of 127.0.0.1, and sends nothing.
class Muted : public Stepped<> {
 public:
  ~Muted() override { Close(); }

  [[nodiscard]] std::int64_t SentTo(const WirePeer& peer) const {
    const std::lock_guard lock(mutex_);
    const auto found = sent_.find(peer.socket.LocalEndPoint().port);
    return found == sent_.end() ? 0 : found->second;
  }

 private:
  void WritePackets(std::span<SendDataBuffer> packets) override {
    for (const SendDataBuffer& packet : packets) {
      if (const auto point = packet.client->RemotePoint.Get()) Count(*point, packet.buffer.size());
    }
  }
  void SendUnqueued(const Os::EndPoint& remotePoint, ByteView datagram) override {
    Count(remotePoint, datagram.size());
  }
  void Count(const Os::EndPoint& point, std::size_t bytes) {
    const std::lock_guard lock(mutex_);
    sent_[point.port] += static_cast<std::int64_t>(bytes);
  }

  mutable std::mutex mutex_;
  std::map<std::uint16_t, std::int64_t> sent_;
};

/// What silent addresses send, from the first datagram of each to what the server has to have handled before the
/// test lets the time run.
struct Silence {
  const char* name;
  int addresses = 1;
  bool isRefused = false;
  bool isSeated = false;
  /// It sends 12 bytes every two seconds, which keeps its player from being removed.
  bool staysAlive = false;
  std::vector<Bytes> bodies;

  friend void PrintTo(const Silence& silence, std::ostream* out) { *out << silence.name; }
};

const Bytes kLogin = RecordOf(12, Bytes(60));  // 72 bytes with the packet's head.

const Silence kSilences[] = {
    {.name = "AConnect", .bodies = {RecordOf(NetCmd::Connect)}},
    {.name = "ARefusedLogin", .isRefused = true, .bodies = {RecordOf(12, Bytes(29))}},
    {.name = "ALoginAlone", .bodies = {kLogin}},
    {.name = "TwoLoginsInARoom", .addresses = 2, .isSeated = true, .bodies = {RecordOf(12, Bytes(62))}},
    {.name = "ALoginThatRelaysToItself",
     .staysAlive = true,
     .bodies = {kLogin, RecordOf(NetCmd::LocalRT, Bytes(1174))}},
};

class Unanswered : public ServerTest<Muted>, public testing::WithParamInterface<Silence> {
 protected:
  void From(std::size_t peer, const Bytes& body) {
    const Bytes packet = PacketOf(body);
    received_.at(peer) += static_cast<std::int64_t>(packet.size());
    peers.at(peer).SendBytes(packet);
  }

  std::vector<std::int64_t> received_;
};
INSTANTIATE_TEST_SUITE_P(After, Unanswered, testing::ValuesIn(kSilences), testing::PrintToStringParamName());

TEST_P(Unanswered, AnAddressThatNeverAcknowledgesIsSentAtMostThreeTimesWhatCameFromIt) {
  const Silence& silence = GetParam();
  server.clock = &clock;
  std::atomic<int> refused = 0;
  server.admits = [&](NetPlayer& client, const RPCModel&) {
    if (!silence.isRefused) return true;
    server.SendRT(client, "Refused", "no such player");
    return ++refused, false;
  };
  Start();
  for (int i = 0; i < silence.addresses; ++i) {
    peers.emplace_back(server.Port);
    received_.push_back(0);
    for (const Bytes& body : silence.bodies) From(i, body);
  }
  ASSERT_TRUE(WaitUntil([&] {
    if (silence.isRefused) return refused == 1;
    if (silence.bodies.back().at(1) == NetCmd::LocalRT) return server.resolveAmount > 0;
    return std::ranges::all_of(peers, [&](const WirePeer& peer) {
      const auto player = server.AllClients.Find(peer.socket.LocalEndPoint());
      return player && (player->Login || server.SentTo(peer) > 0);
    });
  }));
  std::vector<std::shared_ptr<NetPlayer>> players;
  for (const WirePeer& peer : peers) players.push_back(PlayerOf(peer));
  std::shared_ptr<PlainScene> room;
  if (silence.isSeated) {
    room = server.CreateScene(*players[0], "room");
    room->AddPlayer(*players[1]);
  }

  // Thirty seconds on the server's clock, in steps of 50 ms: the room ticks with an operation in each, the players
  // are served, and the heartbeat passes every two seconds, removing a silent player at its tenth.
  for (int step = 1; step <= 600; ++step) {
    clock.Advance(50ms);
    if (step % 40 == 0) {
      if (silence.staysAlive) From(0, RecordOf(NetCmd::SendHeartbeat));
      server.HeartPass();
    }
    if (room) room->AddOperation(Share::Operation(1));
    server.Tick();
    for (const auto& player : server.AllClients.Values()) server.SendDirect(*player);
  }
  ASSERT_TRUE(WaitUntil([&] {
    return std::ranges::all_of(players,
                               [](const auto& player) { return player->sendDataBeProcessed.lock()->Count() == 0; });
  }));
  for (std::size_t i = 0; i < peers.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_GT(server.SentTo(peers[i]), 0);
    EXPECT_LE(server.SentTo(peers[i]), 3 * received_[i]);
  }
}

}  // namespace
}  // namespace Net::Server
