#include <map>

#include "TestServer.h"
#include "platform/codec/Gzip.h"

namespace Net::Server {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using Testing::IntegerAt;
using Testing::PacketOf;

constexpr std::uint8_t kReply = 40;

/// What the reply to a request may take an address that has not answered beyond three times what came from it: a
/// chunk's datagram and a probe.
constexpr std::int64_t kChunkAndProbeBytes = (1300 + 6 + 6 + 16) + (6 + 6 + 8);

/// Notes, on the server's clock, when each reliable chunk is handed on to be sent, and counts the bytes that go to each
/// port of 127.0.0.1. A muted one sends nothing.
class Watched : public Stepped<> {
 public:
  ~Watched() override { Close(); }

  bool isMuted = false;

  [[nodiscard]] std::int64_t SentTo(const WirePeer& peer) const {
    const std::lock_guard lock(mutex_);
    const auto found = sent_.find(peer.socket.LocalEndPoint().port);
    return found == sent_.end() ? 0 : found->second;
  }

  /// Each chunk as "frame.index@ms".
  [[nodiscard]] std::vector<std::string> Chunks() const {
    const std::lock_guard lock(mutex_);
    return chunks_;
  }

 private:
  void SendByteData(NetPlayer& client, Bytes buffer, bool reliable) override {
    if (reliable && buffer.size() >= 28 && buffer[7] == NetCmd::ReliableTransport) {
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(clock->Now().time_since_epoch()).count();
      const std::lock_guard lock(mutex_);
      chunks_.push_back(
          fmt::format("{}.{}@{}", IntegerAt<std::uint32_t>(buffer, 24), IntegerAt<std::uint16_t>(buffer, 12), ms));
    }
    Stepped<>::SendByteData(client, std::move(buffer), reliable);
  }
  void WritePackets(std::span<SendDataBuffer> packets) override {
    for (const SendDataBuffer& packet : packets) {
      if (const auto point = packet.client->RemotePoint.Get()) Count(*point, packet.buffer.size());
    }
    if (!isMuted) Stepped<>::WritePackets(packets);
  }
  void SendUnqueued(const Os::EndPoint& remotePoint, ByteView datagram) override {
    Count(remotePoint, datagram.size());
    if (!isMuted) Stepped<>::SendUnqueued(remotePoint, datagram);
  }
  void Count(const Os::EndPoint& point, std::size_t bytes) {
    const std::lock_guard lock(mutex_);
    sent_[point.port] += static_cast<std::int64_t>(bytes);
  }

  mutable std::mutex mutex_;
  std::map<std::uint16_t, std::int64_t> sent_;
  std::vector<std::string> chunks_;
};

class Window : public ServerTest<Watched> {
 protected:
  Window() { server.clock = &clock; }

  /// Serves every player once, on the server's clock.
  void Serve() {
    for (const auto& player : server.AllClients.Values()) server.SendDirect(*player);
  }
};

// On the server's clock held still, so that nothing can be a resend on a time-out: what a client that follows the
// protocol asks before its login is answered at once, and a reply longer than a chunk goes on as it acknowledges.
TEST_F(Window, ARequestBeforeLoginIsAnsweredAtOnceAndALongReliableReplyFlowsAsItIsAcknowledged) {
  struct Reply {
    int bytes;
    bool isReliable;
  };
  const std::vector<Reply> replies = {{100, false}, {1000, false}, {1300, false}, {100, true},
                                      {1000, true}, {1300, true},  {20'000, true}};
  server.admits = [&](NetPlayer& client, const RPCModel& model) {
    const Reply& reply = replies.at(IntegerAt<std::int32_t>(model.Payload(), 0));
    if (reply.isReliable) {
      server.SendRT(client, kReply, Bytes(reply.bytes, 7));
    } else {
      server.Send(client, kReply, Bytes(reply.bytes, 7));
    }
    return false;
  };
  Start();
  for (std::size_t i = 0; i < replies.size(); ++i) {
    SCOPED_TRACE(fmt::format("{} bytes {}", replies[i].bytes, replies[i].isReliable ? "reliable" : "plain"));
    WirePeer& peer = peers.emplace_back(server.Port);
    peer.Send(RecordOf(NetCmd::Connect));
    ASSERT_TRUE(peer.Await(NetCmd::Connect));
    peer.Send(RecordOf(12, Pack(static_cast<std::int32_t>(i), Bytes(16))));  // A query of 20 bytes.
    const auto reply = peer.Await(kReply);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->payload, Bytes(replies[i].bytes, 7));
  }
}

// What the peer does not acknowledge goes again after a time-out, then after twice as long, and so on while it stays
// silent, up to a second, and the oldest chunk, which probes, up to a fifth of one; at once when the peer is heard
// again.
TEST_F(Window, APeerThatIsSilentIsResentLessAndLessOftenAndAtOnceWhenItComesBack) {
  WirePeer& peer = Join();
  const auto player = PlayerOf(peer);
  peer.answersChunks = false;
  server.SendRT(*player, kReply, Bytes(10));
  ASSERT_TRUE(WaitUntil([&] { return server.Chunks().size() == 2; }));
  const auto stepTo = [&](int ms) {
    const auto start = std::chrono::duration_cast<std::chrono::milliseconds>(clock.Now().time_since_epoch()).count();
    for (auto at = start; at < ms; ++at) {
      clock.Advance(1ms);
      server.SendDirect(*player);
    }
  };
  stepTo(750);
  EXPECT_THAT(server.Chunks(), ElementsAre("0.0@0", "1.0@0", "1.0@50", "1.0@150", "1.0@350", "1.0@550", "1.0@750"));

  // Three seconds in which the peer is not heard, with a frame of 41 chunks to go as well: what is in flight stays
  // within the window, and it backs off.
  server.SendRT(*player, kReply, Bytes(40 * 1300));
  stepTo(3'255);
  const std::size_t sent = server.Chunks().size();
  EXPECT_LT(sent, 7 + 41) << "fewer than the whole frame once";
  peer.Send(RecordOf(NetCmd::SendHeartbeat));
  EXPECT_TRUE(WaitUntil([&] { return server.Chunks().size() > sent; }));
  EXPECT_THAT(server.Chunks().at(sent), testing::EndsWith("@3255")) << "at once, not at a later time-out";
}

// A reply to a request may take the address beyond three times what came from it, once. The probes that then go astray
// are made up for by the next datagrams, each of which earns one, for as long as a client waits for the server before
// it gives up (ten seconds), rather than only once three times what came has caught up with the reply.
TEST_F(Window, AReplyThatTookItsWholeShareKeepsNoLaterProbeBack) {
  server.admits = [&](NetPlayer& client, const RPCModel&) {
    server.SendRT(client, kReply, Bytes(20'000, 7));
    return false;
  };
  Start();
  WirePeer& peer = peers.emplace_back(server.Port);
  peer.answersPings = false;  // As if each probe were lost.
  peer.answersChunks = false;
  std::int64_t received = 0;
  const auto from = [&](const Bytes& body) {
    const Bytes packet = PacketOf(body);
    received += static_cast<std::int64_t>(packet.size());
    peer.SendBytes(packet);
  };
  from(RecordOf(NetCmd::Connect));
  ASSERT_TRUE(peer.Await(NetCmd::Connect));
  ASSERT_TRUE(peer.Await(NetCmd::Ping)) << "the probe that the connect frame earns";
  from(RecordOf(12, Bytes(20)));
  ASSERT_TRUE(WaitUntil([&] { return !server.Chunks().empty(); })) << "the reply's first chunk, as large as any";
  const auto player = PlayerOf(peer);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    clock.Advance(1s);  // Beyond the reply's time-out and the wait between probes.
    from(RecordOf(NetCmd::SendHeartbeat));
    ASSERT_TRUE(peer.Await(NetCmd::Ping));
  }
  EXPECT_FALSE(player->HasAnswered());
  EXPECT_LE(server.SentTo(peer), 3 * received + kChunkAndProbeBytes) << "from " << received << " bytes";
}

/// A login from an address that never reads, after the acknowledgement of its identity, which is the first chunk of the
/// first frame and anyone can guess: what it sends at the start and then every two seconds, which keeps it from being
/// removed as silent.
struct Forgery {
  const char* name;
  int framedBytes = 0;  ///< Queued for it reliably at the start.
  std::function<std::vector<Bytes>(int beat, TimePoint now)> beat;

  friend void PrintTo(const Forgery& forgery, std::ostream* out) { *out << forgery.name; }
};

/// Gzipped, so that a few hundred bytes ask for `records` relays of `bytes` zeros each.
Bytes GzippedRelays(std::uint8_t cmd, int records, int bytes) {
  Bytes body;
  const Bytes record = RecordOf(cmd, Bytes(bytes));
  for (int i = 0; i < records; ++i) body.insert(body.end(), record.begin(), record.end());
  return Codec::Gzip(body);
}

int RecordsIn(ByteView body) {
  const Bytes plain =
      body.size() >= 2 && body[0] == 0x1F && body[1] == 0x8B ? Codec::Gunzip(body, 1 << 20) : CopyOf(body);
  int records = 0;
  for (std::size_t at = 0; at + 6 <= plain.size(); at += 6 + IntegerAt<std::uint32_t>(plain, at + 2)) ++records;
  return records;
}

/// The acknowledgements of every chunk of a frame of `bytes`, which the forger works out rather than reads.
Bytes AcknowledgementsOf(std::uint32_t frame, int bytes) {
  Bytes body;
  for (int chunk = 0; chunk * 1300 < bytes; ++chunk) {
    const Bytes record = RecordOf(NetCmd::ReliableCallback, Pack(frame, static_cast<std::uint16_t>(chunk)));
    body.insert(body.end(), record.begin(), record.end());
  }
  return body;
}

const Forgery kForgeries[] = {
    {.name = "PlainRelaysOfLocalRecords",
     .beat = [](int, TimePoint) { return std::vector<Bytes>{GzippedRelays(NetCmd::Local, 1, 65'000)}; }},
    {.name = "HeartbeatAnswersWhileAFrameIsInFlight",
     .framedBytes = 1 << 20,
     .beat = [](int, TimePoint) { return std::vector<Bytes>{RecordOf(NetCmd::RevdHeartbeat)}; }},
    {.name = "AcknowledgementsOfWholeRelayFrames",
     .beat =
         [](int beat, TimePoint) {
           // Frame 0 is the identity, and each beat's relay the next.
           std::vector<Bytes> bodies{GzippedRelays(NetCmd::LocalRT, 1, 60'000)};
           if (beat > 0) bodies.push_back(AcknowledgementsOf(beat, 6 + 60'000));
           return bodies;
         }},
    {.name = "EchoesOfPingsThatItGuessesFromTheClock",
     .framedBytes = 1 << 20,
     .beat =
         [](int, TimePoint now) {
           const auto ticks =
               std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(
                   now.time_since_epoch());
           return std::vector<Bytes>{RecordOf(NetCmd::PingCallback, Pack(ticks.count()))};
         }},
};

class Forged : public Window, public testing::WithParamInterface<Forgery> {};
INSTANTIATE_TEST_SUITE_P(By, Forged, testing::ValuesIn(kForgeries), testing::PrintToStringParamName());

// Thirty seconds on the server's clock in steps of 50 ms, with a heartbeat pass and the forger's beat every two
// seconds, which the server takes before its next pass. What the server sends stays within three times what came from
// the address, and a chunk's datagram and a probe for the reply to its login.
TEST_P(Forged, AnAddressThatGuessesAcknowledgementsIsSentAtMostThreeTimesWhatCameFromIt) {
  const Forgery& forgery = GetParam();
  server.isMuted = true;
  Start();
  WirePeer& forger = peers.emplace_back(server.Port);
  std::int64_t received = 0;
  const auto from = [&](const Bytes& body) {
    const Bytes packet = PacketOf(body);
    received += static_cast<std::int64_t>(packet.size());
    forger.SendBytes(packet);
  };
  from(RecordOf(NetCmd::Connect));
  from(RecordOf(12, Bytes(60)));
  ASSERT_TRUE(WaitUntil([&] { return !server.Chunks().empty(); }));
  const auto player = PlayerOf(forger);
  from(RecordOf(NetCmd::ReliableCallback, Pack(std::uint32_t{0}, std::uint16_t{0})));
  if (forgery.framedBytes > 0) server.SendRT(*player, kReply, Bytes(forgery.framedBytes));
  ASSERT_TRUE(WaitUntil([&] { return server.resolveAmount == 1; }));
  const auto beat = [&](int number) {
    const int heard = server.resolveAmount;
    int records = 0;
    for (const Bytes& body : forgery.beat(number, clock.Now())) {
      records += RecordsIn(body);
      from(body);
    }
    ASSERT_TRUE(WaitUntil([&] { return server.resolveAmount == heard + records || player->IsRemoved(); }));
  };
  beat(0);
  for (int step = 1; step <= 600; ++step) {
    clock.Advance(50ms);
    if (step % 40 == 0) {
      server.HeartPass();
      beat(step / 40);
    }
    Serve();
  }
  ASSERT_TRUE(WaitUntil([&] { return player->sendDataBeProcessed.lock()->Count() == 0; }));
  EXPECT_FALSE(player->HasAnswered());
  EXPECT_LE(server.SentTo(forger), 3 * received + kChunkAndProbeBytes) << "from " << received << " bytes";
}

}  // namespace
}  // namespace Net::Server
