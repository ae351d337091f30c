#include "TestServer.h"
#include "net/server/NetworkServer.h"
#include "net/server/RawServer.h"
#include "net/server/TcpServer.h"
#include "net/wire/RawHeaders.h"
#include "platform/codec/Gzip.h"
#include "platform/os/InternetChecksum.h"

namespace Net::Server {
namespace {

using namespace std::chrono_literals;
using Os::SocketKind;
using testing::ElementsAre;
using Testing::IntegerAt;
using testing::IsEmpty;
using Testing::PacketOf;

using Tcp = TcpServer<NetPlayer, PlainScene>;
using TcpIocp = TcpServerIOCP<NetPlayer, PlainScene>;
using Mixed = NetworkServer<NetPlayer, PlainScene>;

template <class Transport>
class Streams : public ServerTest<Stepped<Transport>> {
 protected:
  static constexpr bool kIsMixed = std::same_as<Transport, Mixed>;

  Streams() {
    this->server.OnRevdBufferHandle.Add([this](NetPlayer&, const RPCModel& model) {
      this->journal.Note(fmt::format("{}:{}", model.cmd, model.count));
    });
  }

  WirePeer& Connect() {
    if (!this->server.IsRunServer) this->Start();
    WirePeer& peer = this->peers.emplace_back(this->server.Port, SocketKind::Tcp, kIsMixed ? 10 : 6);
    peer.LogIn();
    return peer;
  }

  static Bytes Packet(const Bytes& body) { return PacketOf(body, kIsMixed ? std::optional(0) : std::nullopt); }

  /// Sends `bytes` and waits until the server has read them, so that what follows is another read.
  void SendAsOneRead(WirePeer& peer, ByteView bytes) {
    const int reads = this->server.receiveAmount;
    peer.SendBytes(CopyOf(bytes));
    ASSERT_TRUE(WaitUntil([&] { return this->server.receiveAmount != reads; }));
  }
};

using StreamServers = testing::Types<Tcp, TcpIocp, Mixed>;
TYPED_TEST_SUITE(Streams, StreamServers);

TYPED_TEST(Streams, AStreamMayBeCutAtAnyByte) {
  WirePeer& peer = this->Connect();
  const Bytes stream = Pack(this->Packet(RecordOf(40, Bytes(3))), this->Packet(RecordOf(41)));
  for (std::size_t cut = 1; cut < stream.size(); ++cut) {
    this->SendAsOneRead(peer, ByteView(stream).first(cut));
    peer.SendBytes(CopyOf(ByteView(stream).subspan(cut)));
    ASSERT_TRUE(peer.Sync());
    ASSERT_THAT(this->journal.Take(), ElementsAre("40:3", "41:0")) << cut;
  }
}

TYPED_TEST(Streams, APacketInTooManyPiecesIsSkippedAndTheNextIsRead) {
  const int defaultLimit = this->server.StackNumberMax;
  for (const int limit : {defaultLimit, 2}) {
    SCOPED_TRACE(limit);
    this->server.StackNumberMax = limit;
    WirePeer& peer = this->Connect();
    // The read of the head and `limit` more are allowed, and the one after them ends the packet.
    const std::size_t trickled = 20 * static_cast<std::size_t>(limit + 2);
    const Bytes packet = this->Packet(RecordOf(40, Bytes(trickled)));
    for (std::size_t at = 0; at < trickled; at += 20) this->SendAsOneRead(peer, ByteView(packet).subspan(at, 20));
    peer.SendBytes(Pack(ByteView(packet).subspan(trickled), this->Packet(RecordOf(41))));
    ASSERT_TRUE(peer.Await(NetCmd::ReliableCallbackClear) && peer.Sync());
    EXPECT_THAT(this->journal.Take(), ElementsAre("41:0"));
    EXPECT_EQ(this->log.Count(fmt::format("请设置StackNumberMax属性, 叠包次数过高, 叠包数量达到{}次以上...", limit)),
              1);
  }
}

TYPED_TEST(Streams, ABadHeadEndsTheConnectionAndTheHeartbeatRemovesItsPlayer) {
  const std::string sizeText = std::same_as<TypeParam, Tcp> ? "数据错乱或数据量太大: size:"
                               : this->kIsMixed             ? "数据错乱:uid:0 size:"
                                                            : "数据错乱: size:";
  const std::pair<Bytes, std::string> rows[] = {{Pack(-1, '\0', '\15'), sizeText + "-1"},
                                                {Pack(5242881, '\0', '\15'), sizeText + "5242881"},
                                                {Pack(6, '\0', '\16'), "CRC校验失败:"}};
  for (const auto& [head, logged] : rows) {
    WirePeer& peer = this->Connect();
    peer.SendBytes(Pack(head, Bytes(this->kIsMixed ? 4 : 0), this->Packet(RecordOf(40))));
    EXPECT_FALSE(peer.Await(40));
    EXPECT_FALSE(peer.socket.Connected());
    EXPECT_TRUE(this->log.Has(logged)) << logged;
  }
  this->Connect().socket.Close();
  EXPECT_TRUE(WaitUntil([&] { return this->server.HeartPass(), this->server.AllClients.Count() == 0; }));
  EXPECT_THAT(this->journal.Take(), ElementsAre());
  EXPECT_EQ(this->server.UIDClients.Count(), 0);
}

TYPED_TEST(Streams, APeerThatStopsReadingIsCutOffAndStallsNobody) {
  this->server.MaxThread = 1;
  this->server.MaxUnsentBytes = 1 << 20;
  std::atomic<int> failedSends = 0;
  this->server.OnSendErrorHandle.Add([&](NetPlayer&, ByteView, bool reliable) { failedSends += reliable; });
  const auto deaf = this->PlayerOf(this->Connect());
  WirePeer& healthy = this->Connect();
  for (int round = 0; round < 1000 && deaf->Client->Connected(); ++round) {
    this->server.SendRT(*deaf, Bytes(200'000));
    ASSERT_TRUE(healthy.Sync());
  }
  EXPECT_FALSE(deaf->Client->Connected());
  EXPECT_TRUE(WaitUntil([&] { return failedSends > 0; }));
  this->server.Close();
}

TYPED_TEST(Streams, PeersThatStopReadingAreCutOffOnceAllTogetherHoldTooMuch) {
  this->server.MaxPendingBytesInAll = 4 << 20;
  std::vector<std::shared_ptr<NetPlayer>> deaf;
  for (int count = 0; count < 3; ++count) {
    deaf.push_back(this->PlayerOf(this->Connect()));
    deaf.back()->Client->SetSendBufferBytes(65536);
  }
  WirePeer& healthy = this->Connect();
  const auto isAnyConnected = [&] {
    return std::ranges::any_of(deaf, [](auto& player) { return player->Client->Connected(); });
  };
  for (int round = 0; round < 1000 && isAnyConnected(); ++round) {
    for (const auto& player : deaf) this->server.SendRT(*player, 40, Bytes(100'000));
    this->server.SendRT(*this->PlayerOf(healthy), 40, Bytes(100'000));
    ASSERT_TRUE(healthy.AwaitPayload(40).size() == 100'000 && healthy.Sync());
  }
  EXPECT_FALSE(isAnyConnected());
  EXPECT_EQ(this->log.Count("所有客户端的待处理数据超出总限制(4194304字节), 强制下线!"), 3);
  EXPECT_FALSE(this->log.Has("发送缓冲列表已经超出限制!"));
  EXPECT_TRUE(this->PlayerOf(healthy)->Client->Connected());
  this->server.Close();
  deaf.clear();
  EXPECT_EQ(this->server.PendingBytesInAll(), 0);
}

TYPED_TEST(Streams, WhatTheSystemCannotTakeAtOnceFollowsInOrder) {
  WirePeer& peer = this->Connect();
  const auto player = this->PlayerOf(peer);
  player->Client->SetSendBufferBytes(65536);
  for (std::uint8_t fill = 0; fill < 4; ++fill) this->server.SendRT(*player, 40, Bytes(1 << 20, fill));
  for (std::uint8_t fill = 0; fill < 4; ++fill) EXPECT_TRUE(peer.AwaitPayload(40) == Bytes(1 << 20, fill));
}

TYPED_TEST(Streams, APlayerThatIsForcedOffStillGetsItsNotice) {
  for (int round = 0; round < 10; ++round) {
    WirePeer& peer = this->Connect();
    const auto player = this->PlayerOf(peer);
    this->server.SendRT(*player, 40, Bytes{7});
    this->server.OfflineHandle(*player);
    EXPECT_EQ(peer.AwaitPayload(40), Bytes{7});
    EXPECT_FALSE(peer.Await(41));
  }
}

// Nobody but the peer can send on its connection.
TYPED_TEST(Streams, AQuitTakesEffectAtOnceWhateverFollowsIt) {
  WirePeer& peer = this->Connect();
  const auto player = this->PlayerOf(peer);
  this->SendAsOneRead(peer, this->Packet(RecordOf(NetCmd::QuitGame)));
  try {
    peer.SendBytes(this->Packet(RecordOf(NetCmd::SendHeartbeat)));
  } catch (const Os::SocketError&) {
    // The server has closed the connection already.
  }
  EXPECT_TRUE(WaitUntil([&] { return player->isDispose.load(); }));
  EXPECT_FALSE(peer.Await(NetCmd::Ping));
}

TYPED_TEST(Streams, ASilentPlayerIsProbedButStaysAndNoLimitApplies) {
  this->server.clock = &this->clock;
  this->server.OnlineLimit = 0;
  WirePeer& peer = this->Connect();
  peer.answersPings = false;
  peer.Send(Pack(RecordOf(NetCmd::Connect), RecordOf(NetCmd::Broadcast)));
  ASSERT_TRUE(peer.Sync());
  for (int pass = 1; pass <= 20; ++pass) this->server.HeartPass();
  this->server.SendRT(*this->PlayerOf(peer), 40, Bytes());
  ASSERT_TRUE(peer.Await(40) && peer.Sync());
  EXPECT_EQ(peer.CountWaiting(NetCmd::SendHeartbeat), this->kIsMixed ? 20 : 15);
  EXPECT_EQ(peer.CountWaiting(NetCmd::Ping), (std::same_as<TypeParam, Tcp> ? 20 : 0));
  EXPECT_EQ(peer.CountWaiting(NetCmd::Connect), 0);

  // One pass takes every latecomer, so that connections made faster than passes cannot pile up.
  const WirePeer lurker(this->server.Port, SocketKind::Tcp), latecomer(this->server.Port, SocketKind::Tcp);
  ASSERT_TRUE(WaitUntil([&] { return this->server.UnClientNumber() == 2; }));
  this->clock.Advance(6min);
  this->server.HeartPass();
  EXPECT_EQ(this->server.AllClients.Count(), 1);
  EXPECT_EQ(this->log.Count("被强制下线!"), 2);
}

TYPED_TEST(Streams, StrangersAreNotTurnedAwayButMaySendOnlyALittle) {
  this->server.LineUp = 3;
  WirePeer& player = this->Connect();
  const std::size_t headBytes = this->kIsMixed ? 10 : 6;
  // `LineUp` is only the backlog of the listening socket.
  for (int i = 0; i < 4; ++i) {
    WirePeer& stranger = this->peers.emplace_back(this->server.Port, SocketKind::Tcp, headBytes);
    ASSERT_TRUE(stranger.Await(NetCmd::Identify)) << i;
  }
  EXPECT_EQ(this->server.UnClientNumber(), 4);
  EXPECT_FALSE(this->log.Has("未知客户端排队爆满"));

  // A body that a player may send, but more than a stranger may have waiting.
  const Bytes packet = this->Packet(RecordOf(40, Bytes(this->server.MaxPendingBytesBeforeLogin)));
  WirePeer& stranger = this->peers.back();
  stranger.SendBytes(packet);
  EXPECT_FALSE(stranger.Await(NetCmd::Identify)) << "the stream ends";
  EXPECT_FALSE(stranger.socket.Connected());
  EXPECT_TRUE(this->log.Has("size:65542， 登录之前的数据包不能超过MaxPendingBytesBeforeLogin属性"));
  player.SendBytes(packet);
  ASSERT_TRUE(player.Sync());
  EXPECT_THAT(this->journal.Take(), ElementsAre("40:65536"));
}

TYPED_TEST(Streams, APacketBehindALoginIsJudgedAsThePlayers) {
  this->Start();
  WirePeer& peer = this->peers.emplace_back(this->server.Port, SocketKind::Tcp, this->kIsMixed ? 10 : 6);
  peer.uid = IntegerAt<std::int32_t>(peer.AwaitPayload(NetCmd::Identify), 0);
  peer.SendBytes(Pack(this->Packet(RecordOf(12)), this->Packet(RecordOf(40, Bytes(70'000)))));
  ASSERT_TRUE(peer.Await(NetCmd::Identify) && peer.Sync());
  EXPECT_THAT(this->journal.Take(), ElementsAre("40:70000"));
  EXPECT_TRUE(peer.socket.Connected());
}

TYPED_TEST(Streams, APlayersGzippedPacketsAreHeldToWhatItMayUnpack) {
  this->server.clock = &this->clock;
  WirePeer& player = this->Connect();
  const int uid = this->PlayerOf(player)->UserID;
  this->SendAsOneRead(player, this->Packet(Codec::Gzip(RecordOf(40, Bytes(65'507)))));
  ASSERT_TRUE(player.Sync());
  EXPECT_THAT(this->journal.Take(), ElementsAre("40:65507"));

  // A body as large as any is unpacked, and the stream read on at once while nobody else waits to unpack, however
  // far beyond its allowance, with a clock that never refills it.
  const Bytes largest = this->Packet(Codec::Gzip(RecordOf(NetCmd::OtherCmd, Bytes((16 << 20) - 6))));
  this->SendAsOneRead(player, largest);
  player.SendBytes(largest);
  player.SendBytes(this->Packet(RecordOf(41)));
  EXPECT_THAT(this->journal.Take(3), ElementsAre("12:16777210", "12:16777210", "41:0"));

  // One beyond that is dropped unopened, and its sender goes at the ninth.
  const Bytes beyond = this->Packet(Codec::Gzip(RecordOf(NetCmd::OtherCmd, Bytes((16 << 20) - 5))));
  for (int read = 0; read < 9; ++read) this->SendAsOneRead(player, beyond);
  EXPECT_TRUE(WaitUntil([&] { return this->server.AllClients.Count() == 0; }));
  EXPECT_TRUE(this->log.Has(fmt::format("[{}]超出读取限制的数据过多(9次), 强制下线!", uid)));
  EXPECT_THAT(this->journal.Take(), IsEmpty());
}

TYPED_TEST(Streams, StrangersWhosePacketsWouldOverfillTheirPoolHaveThemSkipped) {
  this->server.MaxPendingBytesBeforeLoginInAll = 100'000;
  this->Start();
  const std::size_t headBytes = this->kIsMixed ? 10 : 6;
  // Each stops halfway through a packet that it may send, and the third finds no room left for its own.
  const Bytes packet = this->Packet(RecordOf(40, Bytes(60'000)));
  std::vector<WirePeer*> strangers;
  for (int i = 0; i < 3; ++i) {
    WirePeer& stranger = this->peers.emplace_back(this->server.Port, SocketKind::Tcp, headBytes);
    ASSERT_TRUE(stranger.Await(NetCmd::Identify));
    this->SendAsOneRead(stranger, ByteView(packet).first(30'000));
    ASSERT_TRUE(WaitUntil([&] { return this->server.PendingBytesBeforeLogin() >= 30'000 * (i < 2 ? i + 1 : 2); }));
    strangers.push_back(&stranger);
  }
  EXPECT_TRUE(strangers[2]->Await(NetCmd::ReliableCallbackClear));
  EXPECT_EQ(this->log.Count("未登录的客户端的待处理数据超出总限制"), 1);
  EXPECT_LE(this->server.PendingBytesBeforeLogin(), 100'000);

  // The stream stays in step, and the next packet, a login, is read.
  strangers[2]->SendBytes(Pack(ByteView(packet).subspan(30'000), this->Packet(RecordOf(12))));
  EXPECT_TRUE(strangers[2]->Await(NetCmd::Identify));
  EXPECT_EQ(this->server.OnlinePlayers(), 1);
}

class MixedDatagrams : public Streams<Mixed> {
 protected:
  WirePeer& Datagrams(const WirePeer& connected, const char* from = "127.0.0.1") {
    WirePeer& peer = peers.emplace_back(server.Port, SocketKind::Udp, 10, Os::IpAddress::Parse(from).value());
    peer.uid = connected.uid;
    return peer;
  }
};

TEST_F(MixedDatagrams, CountOnlyFromTheAddressOfTheConnection) {
  WirePeer& stream = Connect();
  WirePeer& own = Datagrams(stream);
  WirePeer& impostor = Datagrams(stream, "127.0.0.2");
  impostor.Send(RecordOf(40));
  own.SendBytes(PacketOf(RecordOf(41), stream.uid + 1));
  own.SendBytes(Pack(PacketOf(RecordOf(42), stream.uid), '\0'));
  own.Send(Pack(RecordOf(43), RecordOf(NetCmd::SendHeartbeat)));
  ASSERT_TRUE(stream.Await(NetCmd::RevdHeartbeat));
  EXPECT_THAT(journal.Take(), ElementsAre("43:0"));

  server.AcceptDatagramsFromAnyAddress = true;
  impostor.Send(RecordOf(NetCmd::SendHeartbeat));
  EXPECT_TRUE(stream.Await(NetCmd::RevdHeartbeat));
}

TEST_F(MixedDatagrams, CarrySmallUnreliablePacketsOnceTheEndPointIsSet) {
  WirePeer& stream = Connect();
  WirePeer& datagrams = Datagrams(stream);
  const auto player = PlayerOf(stream);
  player->RemotePoint = datagrams.socket.LocalEndPoint();
  server.Send(*player, 40, Bytes(50000 - 16));
  server.Send(*player, 41, Bytes(50001 - 16));
  server.SendRT(*player, 42, Bytes());
  const Bytes packet = datagrams.NextPacket();
  EXPECT_EQ(packet.size(), 50000U);
  EXPECT_EQ(IntegerAt<std::int32_t>(packet, 6), stream.uid);
  EXPECT_TRUE(stream.Await(41) && stream.Await(42));
  EXPECT_TRUE(WaitUntil([&] { return player->streamOutbox.UnsentBytes() == 0; }));
}

TEST_F(MixedDatagrams, TheDiscoveryFrameIsAnsweredWithoutAConnection) {
  WirePeer seeker(Start(), SocketKind::Udp, 10);
  seeker.Send(RecordOf(NetCmd::Broadcast));
  EXPECT_EQ(seeker.NextPacket().size(), 18U);
  EXPECT_EQ(server.AllClients.Count(), 0);
}

TEST(RawPlayer, AnswersFromWhereItWasAddressedWithTrueLengthsAndChecksums) {
  const Bytes request{0x45, 0,    0,    40,   0x12, 0x34, 0x40, 0,   64, 17,
                      0xAA, 0xAA, 10,   0,    0,    5,    10,   0,   0,  2,  // IP
                      0xC3, 0x50, 0x1A, 0x0A, 0,    20,   0xBB, 0xBB};       // UDP
  RawPlayer player;
  player.SetReplyHeader(request);
  const Bytes reply = player.WithReplyHeader(Bytes(106, 1));
  const ByteView view(reply);
  EXPECT_THAT(view.first(10), ElementsAre(0x45, 0, 0, 134, 0x12, 0x34, 0x40, 0, 64, 17));
  EXPECT_THAT(view.subspan(12, 14), ElementsAre(10, 0, 0, 2, 10, 0, 0, 5, 0x1A, 0x0A, 0xC3, 0x50, 0, 114));
  EXPECT_EQ(Os::InternetChecksum({view.first(20)}), 0);
  EXPECT_EQ(Os::InternetChecksum({view.subspan(12, 8), Bytes{0, 17, 0, 114}, view.subspan(20)}), 0);
  EXPECT_EQ(IntegerAt<IPHeader>(request, 0).ToString(), "源地址:10.0.0.5:20675 目的地:10.0.0.2:2586");
}

/// Counts what its socket gives it that is not addressed to it.
class RawWatched : public Stepped<RawServer<RawPlayer, NetScene<RawPlayer>>> {
 public:
  ~RawWatched() override { Close(); }  // Before its override goes.

  std::atomic<int> others = 0;

 private:
  void OnIOCompleted(const Os::Datagram& datagram) override {
    const auto raw = Wire::ParseRawDatagram(datagram.bytes);
    if (!raw || raw->destination.port != Port) ++others;
    Stepped::OnIOCompleted(datagram);
  }
};

class Raw : public ServerTest<RawWatched> {
 protected:
  void SetUp() override {
    try {
      server.Start(0);
    } catch (const Os::SocketError& error) {
      EXPECT_THAT(error.what(), testing::HasSubstr("CAP_NET_RAW"));
      GTEST_SKIP() << error.what();
    }
  }
};

TEST_F(Raw, ServesAnOrdinaryDatagramSocketAndIgnoresOtherPorts) {
  server.OnlineLimit = 1;
  WirePeer peer(server.Port), late(server.Port);
  peer.socket.SendTo(PacketOf(RecordOf(12)), late.socket.LocalEndPoint());
  peer.Send(RecordOf(NetCmd::Connect));
  EXPECT_EQ(peer.NextPacket(), (Bytes{0, 0, 0, 0, 0, 0, 0, 21, 0, 0, 0, 0}));
  EXPECT_EQ(server.OnlinePlayers(), 0);

  peer.LogIn();
  server.PackageLength = 2;
  peer.Send(Pack(RecordOf(3, {1}), RecordOf(3, {2, 2}), RecordOf(3, {3, 3, 3})));
  for (const std::size_t size : {1, 2, 3}) EXPECT_EQ(peer.AwaitPayload(3).size(), size);

  late.Send(RecordOf(NetCmd::Connect));
  EXPECT_EQ(late.NextPacket().at(7), NetCmd::BlockConnection);
}

// Of the host's traffic, its server reads only what comes to its port, however much else goes on.
TEST_F(Raw, ReadsNothingThatIsAddressedToAnotherPort) {
  WirePeer peer(server.Port);
  Os::Socket bystander(SocketKind::Udp);
  bystander.Bind({Os::IpAddress::Loopback(), 0});
  for (int i = 0; i < 100; ++i)
    peer.socket.SendTo(PacketOf(RecordOf(NetCmd::SendHeartbeat)), bystander.LocalEndPoint());
  ASSERT_TRUE(peer.Sync());
  EXPECT_EQ(server.others, 0);
  Bytes received(64);
  EXPECT_TRUE(bystander.ReceiveFrom(received).has_value()) << "the traffic is there";
}

}  // namespace
}  // namespace Net::Server
