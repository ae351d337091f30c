/*
 * Drives a running server with hand-made datagrams and checks what it relays, refuses, counts and
 * sends back. Dispatch covers the receiving side: relays, reliable frames in chunks, and the
 * limits on bytes that wait for a player, for a peer without a login and in total. Sending covers
 * queues, packet sizes, resends and compression. Sync on a peer serves as a barrier: once it
 * returns, the server has read what that peer sent before. Gated and Jammed hold the sending
 * threads back so that a queue can fill undisturbed.
 */
#include <mutex>

#include "TestServer.h"
#include "net/protocol/Constituency.h"
#include "serialization/UnZipHelper.h"

namespace Net::Server {
namespace {

using namespace std::chrono_literals;
using Testing::ChunkOf;
using testing::ElementsAre;
using Testing::IntegerAt;

class Dispatch : public ServerTest<> {};

TEST_F(Dispatch, RelaysAPayloadUndecodedToWhomItsCommandSays) {
  struct Row {
    std::uint8_t cmd;
    bool reliable;
    int receivers;  // Of the sender, its room mate and an outsider, in that order.
  };
  for (int i = 0; i < 3; ++i) Join();
  server.CreateScene(*PlayerOf(peers[0]), "room")->AddPlayer(*PlayerOf(peers[1]));
  const Bytes garbage{0xFF, 0xFE, 0xFD};

  // The third peer stays out of the room. Commands 3 and 23 go back to the sender, 4 and 5 to its
  // scene, 6 and 7 to all three.
  for (const Row row : {Row{3, false, 1}, {23, true, 1}, {4, false, 2}, {5, true, 2}, {6, false, 3}, {7, true, 3}}) {
    SCOPED_TRACE(static_cast<int>(row.cmd));
    peers[0].Send(RecordOf(row.cmd, garbage, 'D'));
    ASSERT_TRUE(peers[0].Sync());
    // A marker on the same channel, behind the relay. Once a peer has it, a relay that is still
    // absent was not sent to that peer, so a count of 0 means something.
    server.Multicast(server.Clients(), row.reliable, 40, Bytes());
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(peers[i].Await(40));
      ASSERT_EQ(peers[i].CountWaiting(row.cmd), i < row.receivers ? 1 : 0);
      if (i < row.receivers) {
        EXPECT_THAT(peers[i].Await(row.cmd).value(), testing::FieldsAre('D', row.cmd, garbage, row.reliable));
      }
    }
  }
}

TEST_F(Dispatch, RelaysNothingMoreToAPlayerThatIsTooFarBehindUntilItHasCaughtUp) {
  server.Seqencing = true;
  server.MaxPendingBytes = 2500;
  WirePeer& deaf = Join();
  // With sequencing, the unacknowledged frame below keeps later reliable records in the queue,
  // where they can be counted.
  deaf.answersChunks = false;
  server.SendRT(*PlayerOf(deaf), Bytes{1});
  ASSERT_TRUE(deaf.Await(NetCmd::ReliableTransport));

  const Bytes echo = RecordOf(NetCmd::LocalRT, Bytes(600));
  for (int i = 0; i < 6; ++i) deaf.Send(echo);
  ASSERT_TRUE(deaf.Sync());
  // Four payloads of 600 bytes make 2400 and a fifth would pass 2500, so two of the six echoes are
  // refused, with a log line apiece.
  EXPECT_EQ(PlayerOf(deaf)->tcpRPCModels.Count(), 4);
  EXPECT_EQ(log.Count("[10000]数据缓存列表超出限制!"), 2);

  // The frames that it has not acknowledged count as well.
  deaf.answersChunks = true;
  // Frame 1, chunk 0, acknowledged by hand because the peer ignored it when it came. That frees
  // the queue behind it.
  deaf.Send(RecordOf(NetCmd::ReliableCallback, Pack(1, std::uint16_t{0})));
  ASSERT_TRUE(WaitUntil([&] { return PlayerOf(deaf)->tcpRPCModels.Count() == 0; }));
  // Echoes may be refused until enough acknowledgements are in, so the poll sends a fresh one each
  // time.
  EXPECT_TRUE(WaitUntil([&] { return deaf.Send(echo), deaf.Sync() && PlayerOf(deaf)->tcpRPCModels.Count() > 0; }));
}

TEST_F(Dispatch, RelaysToPlayersThatNeverAcknowledgeStopAtTheirShareOfTheTotal) {
  server.MaxPendingBytesInAll = 4 << 20;
  // Resends would only fill the peers' buffers.
  server.RTOMode = Share::RTOMode::Fixed;
  server.RTO = 600'000;
  WirePeer& healthy = Join();
  std::vector<WirePeer*> deaf;
  for (int i = 0; i < 20; ++i) {
    deaf.push_back(&Join());
    deaf.back()->answersChunks = false;
  }
  // Each asks for far less than its own cap, and all together for seven times the total.
  const Bytes echoes = Pack(RecordOf(NetCmd::LocalRT, Bytes(15'000)), RecordOf(NetCmd::LocalRT, Bytes(15'000)));
  for (int round = 0; round < 50; ++round) {
    for (WirePeer* peer : deaf) peer->Send(echoes);
    for (WirePeer* peer : deaf) ASSERT_TRUE(peer->Sync());
  }
  EXPECT_LE(server.PendingBytesInAll(), 2 * (4 << 20)) << "what still fits, and what fits each one's share";
  EXPECT_TRUE(log.Has("数据缓存列表超出限制!"));
  // The healthy player has nothing waiting, so it is still served although the others have used up
  // the total.
  healthy.Send(RecordOf(NetCmd::LocalRT, Bytes{7}));
  EXPECT_EQ(healthy.AwaitPayload(NetCmd::LocalRT), Bytes{7});
  EXPECT_FALSE(log.Has("强制下线"));
  server.Close();
  EXPECT_EQ(server.PendingBytesInAll(), 0);
}

TEST_F(Dispatch, ARemovedPlayerLeavesNothingCountedEvenWhileTheGameKeepsItsRecord) {
  server.Seqencing = true;
  // Each returns the record, which is kept as a game may keep it.
  const auto holdRelays = [&] {
    WirePeer& deaf = Join();
    deaf.answersChunks = false;
    server.SendRT(*PlayerOf(deaf), Bytes{1});
    EXPECT_TRUE(deaf.Await(NetCmd::ReliableTransport).has_value());
    for (int i = 0; i < 4; ++i) deaf.Send(RecordOf(NetCmd::LocalRT, Bytes(600)));
    EXPECT_TRUE(deaf.Sync());
    EXPECT_GE(server.PendingBytesInAll(), 4 * 600);
    return PlayerOf(deaf);
  };

  // Holding the record keeps its destructor from running, so the bytes must be given back by the
  // removal itself.
  const auto quitter = holdRelays();
  peers.back().Send(RecordOf(NetCmd::QuitGame));
  // The player leaves the lists before its removal disposes of it.
  ASSERT_TRUE(WaitUntil([&] { return server.AllClients.Count() == 0 && quitter->isDispose; }));
  EXPECT_TRUE(WaitUntil([&] { return server.PendingBytesInAll() == 0; }));

  const auto staying = holdRelays();
  server.Close();
  EXPECT_TRUE(staying->isDispose);
  EXPECT_EQ(server.PendingBytesInAll(), 0);
}

TEST_F(Dispatch, AFrameWhoseDeliveryThrowsLeavesTheCount) {
  server.MTU = 100;
  server.OnRevdBufferHandle.Add([&](NetPlayer&, const RPCModel&) { throw Error("the game's own fault"); });
  WirePeer& peer = Join();
  const Bytes body = RecordOf(40, Bytes(144));
  // The 6 bytes of record head and 144 of payload make 150, cut into 100 and 50.
  peer.Send(ChunkOf(0, 0, 2, 150, CopyOf(ByteView(body).first(100))));
  ASSERT_TRUE(peer.Sync());
  // A frame counts with its declared length from the first chunk on, plus 512.
  EXPECT_TRUE(WaitUntil([&] { return server.PendingBytesInAll() == 150 + 512; }));
  // This chunk completes the frame and so sets off the throwing handler. The 662 counted bytes
  // must go all the same.
  peer.Send(ChunkOf(0, 1, 2, 150, CopyOf(ByteView(body).subspan(100))));
  ASSERT_TRUE(peer.Sync());
  EXPECT_TRUE(log.Has("the game's own fault"));
  EXPECT_EQ(server.PendingBytesInAll(), 0);
}

TEST_F(Dispatch, ManyConnectRecordsInOneDatagramEarnOneAnswer) {
  WirePeer peer(Start());
  peer.Send(Pack(RecordOf(NetCmd::Connect), RecordOf(NetCmd::Connect), RecordOf(NetCmd::Broadcast),
                 RecordOf(NetCmd::SendHeartbeat)));
  // With the probe of the new address.
  std::vector<std::uint8_t> answers;
  // Six bytes of packet head and the record's first byte come before the command.
  for (int i = 0; i < 3; ++i) answers.push_back(peer.NextPacket().at(7));
  EXPECT_THAT(answers, testing::UnorderedElementsAre(NetCmd::Connect, NetCmd::Ping, NetCmd::RevdHeartbeat));
  EXPECT_TRUE(peer.Sync());
  EXPECT_EQ(peer.CountWaiting(NetCmd::Connect), 0);
}

TEST_F(Dispatch, ReadsAGzippedBodyAndStopsAtACallThatItCannotDecode) {
  server.OnRevdBufferHandle.Add([&](NetPlayer&, const RPCModel& model) { journal.Note(std::to_string(model.cmd)); });
  WirePeer& peer = Join();
  peer.Send(Share::UnZipHelper::Compress(Pack(RecordOf(40), RecordOf(41), RecordOf(42))));
  // The call's two bytes cannot be decoded, which ends the reading of this datagram: 44 is not
  // delivered, while 43 before it was.
  peer.Send(Pack(RecordOf(43), RecordOf(NetCmd::CallRpc, {0xFF, 0xFF}, 'D'), RecordOf(44)));
  ASSERT_TRUE(peer.Sync());
  EXPECT_THAT(journal.Take(), ElementsAre("40", "41", "42", "43"));
}

TEST_F(Dispatch, EchoesAPingAndTellsAPeersEndPoint) {
  WirePeer& asker = Join();
  WirePeer& other = Join();
  // Nobody has the id 99. An answer to it would be the first P2P payload and fail the comparison
  // below.
  asker.Send(Pack(RecordOf(NetCmd::P2P, Pack(99)), RecordOf(NetCmd::P2P, Pack(other.uid)),
                  RecordOf(NetCmd::Ping, Pack(std::int64_t{77}))));
  EXPECT_EQ(asker.AwaitPayload(NetCmd::PingCallback), Pack(std::int64_t{77}));
  EXPECT_EQ(asker.AwaitPayload(NetCmd::P2P), Pack(Bytes{4, 127, 0, 0, 1, 2}, other.socket.LocalEndPoint().port));
}

TEST_F(Dispatch, DropsEachProtocolRecordThatIsCutShortAndReadsOn) {
  WirePeer& peer = Join();
  Bytes records;
  // A ping carries 8 bytes and gets 7 here. An acknowledgement carries 4 for the frame and 2 for
  // the index, and gets 5. Unlike an undecodable call, such a record does not stop the rest of the
  // datagram.
  for (const auto& [cmd, bytes] : {std::pair{NetCmd::ReliableTransport, 15},
                                   {NetCmd::ReliableCallback, 5},
                                   {NetCmd::TakeFrame, 5},
                                   {NetCmd::TakeFrameList, 3},
                                   {NetCmd::Ping, 7},
                                   {NetCmd::PingCallback, 7},
                                   {NetCmd::P2P, 3}}) {
    records = Pack(records, RecordOf(cmd, Bytes(bytes, 1)));
  }
  peer.Send(Pack(records, RecordOf(NetCmd::Ping, Pack(std::int64_t{77}))));
  EXPECT_EQ(peer.AwaitPayload(NetCmd::PingCallback), Pack(std::int64_t{77}));
  EXPECT_TRUE(peer.Sync());
  EXPECT_EQ(peer.CountWaiting(NetCmd::PingCallback), 0);
}

TEST_F(Dispatch, ReassemblesAFrameInASpillFileThatGoesWithThePlayer) {
  server.MTU = 100;
  server.OnRevdRTProgressHandle.Add(
      [&](NetPlayer&, const Share::RTProgress& at) { journal.Note(ToText(at.progress)); });
  server.OnRevdBufferHandle.Add([&](NetPlayer&, const RPCModel& model) { journal.Note(ToText(model.count)); });
  WirePeer& peer = Join();
  const Bytes body = RecordOf(40, Bytes(394));
  // Four chunks of 100 bytes, out of order and with index 3 twice. The repeat is acknowledged
  // again, so that its sender can stop, but adds no progress: five chunks, four notes.
  for (const std::uint16_t index : {2, 0, 3, 3, 1}) {
    peer.Send(ChunkOf(0, index, 4, 400, CopyOf(ByteView(body).subspan(index * 100U, 100))));
    EXPECT_EQ(peer.AwaitPayload(NetCmd::ReliableCallback), Pack(0, index));
  }
  // A request for the first gap: chunk 2 arrived while 0 was still to come.
  EXPECT_EQ(peer.AwaitPayload(NetCmd::TakeFrame), Pack(0, std::uint16_t{0}));
  ASSERT_TRUE(peer.Sync());
  EXPECT_THAT(journal.Take(), ElementsAre("25", "50", "75", "100", "394"));
  EXPECT_TRUE(std::filesystem::exists(folder / "reliable/Orvex-10000.stream"));

  peer.Send(RecordOf(NetCmd::QuitGame));
  EXPECT_TRUE(WaitUntil([&] { return SpillFiles() == 0; }));
}

TEST_F(Dispatch, APeerThatHasNotLoggedInMayHaveOnlyALittleWaiting) {
  server.MTU = 1000;
  WirePeer& player = Join();
  WirePeer& stranger = peers.emplace_back(server.Port);
  // The first frame, declaring more than a stranger may have waiting, though far less than a player may.
  const auto count = static_cast<std::uint16_t>(server.MaxPendingBytesBeforeLogin / 1000 + 1);
  // 65536 / 1000 + 1 gives 66 chunks, hence 66,000 declared bytes. The single chunk sent has 1000,
  // so it is the declared length that decides.
  const Bytes chunk = ChunkOf(0, 0, count, count * 1000, Bytes(1000));
  stranger.Send(chunk);
  EXPECT_TRUE(WaitUntil([&] { return log.Has("[10001]待收的可靠数据超出限制(65536字节), 强制下线!"); }));
  EXPECT_EQ(server.AllClients.Count(), 1);
  EXPECT_FALSE(std::filesystem::exists(folder / "reliable/Orvex-10001.stream"));

  player.Send(chunk);
  EXPECT_EQ(player.AwaitPayload(NetCmd::ReliableCallback), Pack(0, std::uint16_t{0}));
  EXPECT_TRUE(player.Sync());
  EXPECT_EQ(server.AllClients.Count(), 1);
}

TEST_F(Dispatch, APlayersNextFrameMayBeLongerThanWhatMayWaitAndCountsInTheTotal) {
  server.MTU = 1000;
  WirePeer& player = Join();
  constexpr std::int32_t kLong = 17 << 20;
  player.Send(ChunkOf(0, 0, kLong / 1000 + 1, kLong, Bytes(1000)));
  EXPECT_EQ(player.AwaitPayload(NetCmd::ReliableCallback), Pack(0, std::uint16_t{0}));
  const Bytes behind = RecordOf(40);
  player.Send(ChunkOf(1, 0, 1, static_cast<std::int32_t>(behind.size()), behind));
  ASSERT_TRUE(player.Sync());
  EXPECT_EQ(player.CountWaiting(NetCmd::ReliableCallback), 0) << "a frame behind it waits for room";
  // Frame 1 adds nothing to the count: it was neither stored nor acknowledged, and its sender
  // stays connected.
  EXPECT_EQ(server.PendingBytesInAll(), kLong + 512);
  EXPECT_EQ(server.AllClients.Count(), 1);
  EXPECT_FALSE(log.Has("强制下线"));
}

TEST_F(Dispatch, AFrameThatOvertakesALoginWaitsForItAndIsThenTaken) {
  server.MTU = 1000;
  server.OnRevdBufferHandle.Add([&](NetPlayer&, const RPCModel& model) { journal.Note(ToText(model.count)); });
  WirePeer& peer = peers.emplace_back(Start());
  // The login's datagram is lost, and the frame after it, longer than a stranger may have waiting, comes first.
  const Bytes later = RecordOf(40, Bytes(70'000));
  constexpr std::uint16_t kCount = 71;
  const auto sendLater = [&] {
    for (std::uint16_t index = 0; index < kCount; ++index) {
      const auto from = later.begin() + index * 1000;
      peer.Send(ChunkOf(1, index, kCount, 70'006, Bytes(from, std::min(from + 1000, later.end()))));
    }
  };
  // Frame 1 comes while frame 0 is still due. Being early, it is ignored and its sender stays,
  // whereas a stranger's frame 0 of that size would end the connection.
  sendLater();
  ASSERT_TRUE(peer.Sync());
  EXPECT_EQ(peer.CountWaiting(NetCmd::ReliableCallback), 0) << "left for its sender to send again";
  EXPECT_EQ(server.AllClients.Count(), 1);

  const Bytes login = RecordOf(12);
  peer.Send(ChunkOf(0, 0, 1, static_cast<std::int32_t>(login.size()), login));
  // The uid in the answer is stored by hand, as this peer did not go through LogIn.
  peer.uid = IntegerAt<std::int32_t>(peer.AwaitPayload(NetCmd::Identify), 0);
  sendLater();
  EXPECT_THAT(journal.Take(1), ElementsAre("70000"));
  EXPECT_FALSE(log.Has("强制下线"));
  EXPECT_EQ(server.AllClients.Count(), 1);
}

TEST_F(Dispatch, PlayersThatUploadMoreThanTheTotalTogetherWaitTheirTurn) {
  std::vector<WirePeer*> players;
  for (int i = 0; i < 5; ++i) players.push_back(&Join());
  // The first chunk of a frame that each may have waiting, of which the default total takes four.
  const Bytes chunk = ChunkOf(0, 0, 10'770, 14'000'000, Bytes(1300));
  for (WirePeer* player : players) {
    player->Send(chunk);
    ASSERT_TRUE(player->Sync());
  }
  for (int i = 0; i < 4; ++i) EXPECT_EQ(players[i]->CountWaiting(NetCmd::ReliableCallback), 1) << i;
  EXPECT_EQ(players[4]->CountWaiting(NetCmd::ReliableCallback), 0) << "left for its sender to send again";
  // Room is reserved by declared length: 1300 bytes came from each of the four, yet 14,000,512
  // count for each.
  EXPECT_TRUE(WaitUntil([&] { return server.PendingBytesInAll() == 4 * (14'000'000 + 512); }));

  // One departure frees room for one such frame, and the fifth player's repeated chunk is now
  // taken.
  players[0]->Send(RecordOf(NetCmd::QuitGame));
  ASSERT_TRUE(WaitUntil([&] { return server.PendingBytesInAll() == 3 * (14'000'000 + 512); }));
  players[4]->Send(chunk);
  EXPECT_EQ(players[4]->AwaitPayload(NetCmd::ReliableCallback), Pack(0, std::uint16_t{0}));
  EXPECT_EQ(server.AllClients.Count(), 4);
  EXPECT_FALSE(log.Has("强制下线"));
  server.Close();
  EXPECT_EQ(server.PendingBytesInAll(), 0);
}

TEST_F(Dispatch, StrangersDrawOnAPoolOfTheirOwnBesideAPlayerThatUploads) {
  server.MaxWaitingPerAddress = 1000;  // They stand for peers of as many addresses.
  WirePeer& player = Join();
  // As many as `LineUp` lets in, each with the first chunk of the largest frame that it may have waiting.
  for (int i = 0; i < 1000; ++i) peers.emplace_back(server.Port).Send(ChunkOf(0, 0, 51, 65'024, Bytes(1300)));
  // The chunks above each declare 65,024 bytes, and with 512 for the frame that makes 65,536, just
  // what one stranger may have waiting.
  int acknowledged = 0;
  for (std::size_t i = 1; i < peers.size(); ++i) {
    ASSERT_TRUE(peers[i].Sync());
    acknowledged += peers[i].CountWaiting(NetCmd::ReliableCallback);
  }
  // Strangers whose chunk found no room stay connected and can send it again.
  EXPECT_EQ(server.UnClientNumber(), 1000);
  EXPECT_GT(acknowledged, 0);
  EXPECT_LT(acknowledged, 1000);
  EXPECT_LE(server.PendingBytesBeforeLogin(), server.MaxPendingBytesBeforeLoginInAll + 2 * 65'536);

  const Bytes upload = RecordOf(40, Bytes(2'000'000 - 6));
  for (std::uint16_t index = 0; index < 1539; ++index) {
    const ByteView bytes = ByteView(upload).subspan(index * 1300U);
    player.Send(ChunkOf(0, index, 1539, 2'000'000, CopyOf(bytes.first(std::min<std::size_t>(bytes.size(), 1300)))));
    // A sync after each 100 chunks bounds what lies unread in the server's socket to about 130,000
    // bytes of payload.
    if (index % 100 == 99) {
      ASSERT_TRUE(player.Sync());
    }
  }
  ASSERT_TRUE(player.Sync());
  EXPECT_EQ(player.CountWaiting(NetCmd::ReliableCallback), 1539);
  // Strangers' bytes are still waiting, so a 0 here shows that they are counted apart from the
  // players' total.
  EXPECT_EQ(server.PendingBytesInAll(), 0) << "delivered";
  EXPECT_FALSE(log.Has("强制下线"));
}

class Sending : public ServerTest<> {};

TEST_F(Sending, EachFormQueuesItsCommandOnItsChannel) {
  const auto player = std::make_shared<NetPlayer>();
  const std::vector<NetPlayer*> list{nullptr, player.get()};
  Start();
  // Takes the one model that the call before it must have queued. The player belongs to no
  // connection, so no pass empties its queues first. `call` gives function, mask and number of
  // parameters, and is compared for models that are still to be serialized.
  const auto expect = [&](bool reliable, int cmd, bool kernel, bool serialize, std::string_view call = "") {
    RPCModel model;
    ASSERT_TRUE((reliable ? player->tcpRPCModels : player->udpRPCModels).TryDequeue(model));
    EXPECT_THAT(std::tuple(model.cmd, model.kernel, model.serialize), testing::FieldsAre(cmd, kernel, serialize));
    if (serialize) {
      EXPECT_EQ(fmt::format("{}#{}/{}", model.func, model.methodMask, model.pars.size()), call);
    }
  };
  constexpr std::uint16_t kMask = 300;

  server.Send(*player, Bytes{1}), expect(false, 12, false, false);
  server.Send(*player, true, Bytes{1}), expect(true, 12, false, false);
  server.Send(*player, 40, true, Bytes{1}), expect(true, 40, false, false);
  server.Send(*player, 40, Bytes{1}, true, false), expect(false, 40, true, false);
  server.Send(*player, "F", true, 2), expect(false, 1, true, true, "F#0/2");
  server.Send(*player, kMask, true), expect(false, 1, true, true, "#300/1");
  server.Send(*player, 5, Share::Constituency()), expect(false, 5, false, false);
  server.SendRT(*player, NetCmd::ThreadRpc, "F", BoxAll(1, 2, 3)), expect(true, 10, true, true, "F#0/3");
  server.SendRT(*player, NetCmd::ThreadRpc, kMask, "text"), expect(true, 10, true, true, "#300/1");
  server.SendRT(*player, 30, Share::Constituency()), expect(true, 30, false, false);
  server.Multicast(list, Bytes{1}), expect(false, 1, false, false);
  server.Multicast(list, true, Bytes{1}), expect(true, 12, false, false);
  // Called by name, a multicast queues its call with serialize off. By mask, in the next line, it
  // stays on.
  server.Multicast(list, true, 10, "F", 1), expect(true, 10, true, false);
  server.Multicast(list, true, kMask), expect(true, 1, true, true, "#300/0");

  const auto refused =
      testing::ThrowsMessage<Error>(testing::HasSubstr("自定义协议(命令)不能使用内核协议(命令)进行发送!"));
  EXPECT_THAT([&] { server.SendRT(*player, 29, Share::Constituency()); }, refused);
  EXPECT_THAT([&] { server.Multicast(list, false, 29, Share::Constituency()); }, refused);
}

TEST_F(Sending, AFullQueueOrAClosedPlayerDoesNotStopAMulticast) {
  const std::vector players{std::make_shared<NetPlayer>(), std::make_shared<NetPlayer>(),
                            std::make_shared<NetPlayer>()};
  players[0]->UserID = 7;
  // Fills the queue to its limit, so that the multicast is one too many for this player.
  for (int i = 0; i < 65535; ++i) players[0]->Enqueue(false, {});
  players[1]->Dispose();
  server.Multicast(players, Bytes{1});
  EXPECT_THAT(log.Lines(), ElementsAre("[Error] [7]数据缓存列表超出限制!"));
  EXPECT_EQ(players[1]->udpRPCModels.Count(), 0);
  EXPECT_EQ(players[2]->udpRPCModels.Count(), 1);
}

TEST_F(Sending, RefusesWhatNoDatagramOrFrameCanCarry) {
  WirePeer& peer = Join();
  const auto player = PlayerOf(peer);
  // 65,507 bytes is the most that a UDP datagram over IPv4 can carry, so this payload is refused
  // outright.
  server.Send(*player, Bytes(65508));
  server.MTU = 1;
  // With the 6 bytes of record head this makes 65,536 chunks of one byte, one more than a 16-bit
  // chunk count can express.
  server.SendRT(*player, Bytes(65530));
  EXPECT_EQ(log.Count("数据太大，请分块发送!"), 2);

  // Small enough for the first check, but 6 bytes each for packet and record head bring it to
  // 65,508, and it is refused later with another message. One byte less fits exactly.
  server.Send(*player, Bytes(65496));
  server.Send(*player, Bytes(65495));
  EXPECT_EQ(peer.NextPacket().size(), 65507U);
  EXPECT_EQ(log.Count("数据太大! 请使用SendRT"), 1);
}

/// A server whose passes wait while the test holds its gate.
class Gated : public Stepped<> {
 public:
  // Must close here: the send threads lock `gate`, which is gone by the time the base destructor
  // runs.
  ~Gated() override { Close(); }

  void SendDirect(NetPlayer& client) override {
    const std::lock_guard hold(gate);
    Stepped::SendDirect(client);
  }

  std::mutex gate;
};

class GatedSending : public ServerTest<Gated> {};

TEST_F(GatedSending, CutsOnePassIntoPacketsOfAThousandRecords) {
  WirePeer& peer = Join();
  const auto player = PlayerOf(peer);
  {
    // The pass that sent the login's last answer may look at the queue while it fills, and plan another.
    const std::lock_guard hold(server.gate);
    for (int i = 0; i < 2500; ++i) player->udpRPCModels.Enqueue(RPCModel(40, Bytes(10)));
  }
  // Called after the block has released the gate: SendDirect locks it too, and one thread cannot
  // lock a std::mutex twice.
  server.SendDirect(*player);
  // A record is 6 bytes of head and 10 of payload. The first packet closes one record early, and
  // 999 + 1000 + 501 make 2500.
  for (const std::size_t records : {999, 1000, 501}) EXPECT_EQ(peer.NextPacket().size(), 6 + 16 * records);
}

TEST_F(Sending, ResendsAChunkWhenItIsDueOrAskedForUntilItIsAcknowledged) {
  server.clock = &clock;
  server.MTU = 100;
  server.OnSendRTProgressHandle.Add(
      [&](NetPlayer&, const Share::RTProgress& at) { journal.Note(ToText(at.progress)); });
  WirePeer& peer = Join();
  // Waits until the login's answer is acknowledged and drops its progress note, which would
  // otherwise mix with those of the frame below.
  ASSERT_TRUE(WaitUntil([&] { return !journal.Take().empty(); }));
  peer.answersChunks = false;
  const auto nextChunk = [&] { return IntegerAt<std::uint16_t>(peer.AwaitPayload(NetCmd::ReliableTransport), 0); };
  const auto feedback = [&](std::uint8_t cmd, std::uint16_t index) { peer.Send(RecordOf(cmd, Pack(1, index))); };

  // 194 bytes and the record head make two chunks of 100, in frame 1.
  server.SendRT(*PlayerOf(peer), Bytes(194));
  EXPECT_EQ(nextChunk(), 0);
  EXPECT_EQ(nextChunk(), 1);
  // Chunk 0 is done, and chunk 1 is asked for again, which brings it without the clock moving.
  feedback(NetCmd::ReliableCallback, 0);
  feedback(NetCmd::TakeFrame, 1);
  EXPECT_EQ(nextChunk(), 1);

  // Nothing but its own timer makes the send thread look at the player now.
  clock.Advance(50ms);
  EXPECT_EQ(nextChunk(), 1);
  feedback(NetCmd::ReliableCallback, 1);
  ASSERT_TRUE(peer.Sync());
  // Far beyond the 50 ms that brought a resend before, yet an acknowledged frame stays quiet.
  clock.Advance(1s);
  ASSERT_TRUE(peer.Sync());
  EXPECT_EQ(peer.CountWaiting(NetCmd::ReliableTransport), 0);
  EXPECT_THAT(journal.Take(), ElementsAre("50", "100"));
}

TEST_F(Sending, WithSequencingAFrameWaitsForTheOneBeforeIt) {
  // The clock stands still, so no timed resend of the first frame can be taken for the second.
  server.clock = &clock;
  server.Seqencing = true;
  WirePeer& peer = Join();
  peer.answersChunks = false;
  server.SendRT(*PlayerOf(peer), Bytes{1});
  ASSERT_TRUE(peer.Await(NetCmd::ReliableTransport));
  server.SendRT(*PlayerOf(peer), Bytes{2});
  ASSERT_TRUE(peer.Sync() && peer.Sync());
  EXPECT_EQ(peer.CountWaiting(NetCmd::ReliableTransport), 0);
  peer.Send(RecordOf(NetCmd::ReliableCallback, Pack(1, std::uint16_t{0})));
  EXPECT_EQ(peer.AwaitPayload(NetCmd::ReliableTransport).back(), 2);
}

TEST_F(Sending, CompressesALargePacketBehindItsHead) {
  server.ByteCompression = true;
  WirePeer& peer = Join();
  server.Send(*PlayerOf(peer), Bytes(5000));
  const Bytes packet = peer.NextPacket();
  // The head stays uncompressed, and its first four bytes give the length of the compressed body.
  EXPECT_EQ(IntegerAt<std::uint32_t>(packet, 0), packet.size() - 6);
  EXPECT_EQ(Share::UnZipHelper::Decompress(ByteView(packet).subspan(6)), RecordOf(12, Bytes(5000)));
}

TEST_F(Sending, AnIdleServerMakesNoPasses) {
  // Starts at -1, so that a 0 must come from a report.
  Guarded<int> passesInASecond(-1);
  server.OnNetworkDataTraffic.Add(
      [&](int, int, int, int, int, int sends, int receives) { passesInASecond = sends + receives; });
  for (int i = 0; i < 5; ++i) Join();
  EXPECT_TRUE(WaitUntil([&] { return passesInASecond == 0; }));
  // The handler refers to the local counter, and the server outlives this function, so its threads
  // must end here.
  server.Close();
}

/// Its send workers take nothing more from their queues once it is jammed.
class Jammed : public Stepped<> {
 public:
  ~Jammed() override { Close(); }

  /// Returns once no worker takes from a queue.
  [[nodiscard]] bool Jam() {
    jammed_ = true;
    return WaitUntil([&] { return working_ == 0; });
  }

 private:
  void ProcessSend(SendQueue& queue) override {
    ++working_;
    std::vector<SendDataBuffer> batch;
    while (!jammed_ && IsRunning()) {
      // The short deadline lets a worker on an empty queue see `jammed_` after about a
      // millisecond.
      queue.TakeAll(batch, Clock::Steady().Now() + 1ms);
      WritePackets(batch);
    }
    --working_;
  }

  std::atomic<bool> jammed_ = false;
  std::atomic<int> working_ = 0;
};

class JammedSending : public ServerTest<Jammed> {};

TEST_F(JammedSending, ResendsDoNotPileUpBeforeAWorkerThatIsBehind) {
  server.clock = &clock;
  const auto player = PlayerOf(Join());
  ASSERT_TRUE(server.Jam());
  server.SendRT(*player, Bytes(1'000'000));
  // Thirty full resends would queue some 30 MB. The bound of 10 MB holds only if chunks that still
  // wait in the queue are not queued over and over.
  for (int timeOuts = 0; timeOuts < 30; ++timeOuts, clock.Advance(2s)) server.SendDirect(*player);
  EXPECT_THAT(player->sendDataBeProcessed.lock()->Count() * 1300,
              testing::AllOf(testing::Gt(0U), testing::Lt(10'000'000U)));
}

TEST(QueueRecords, DescribeThemselves) {
  const auto player = std::make_shared<NetPlayer>();
  // An empty record: 6 bytes of packet head and 6 of record head give the 12, and the command name
  // comes from the buffer.
  EXPECT_EQ((SendDataBuffer{player, Testing::PacketOf(RecordOf(18)), true}.ToString()),
            "[玩家ID:][用户ID:0][场景ID:MainScene][登录:False] - buffer:12 - reliable:True - cmd:Identify");
  EXPECT_EQ(RevdDataBuffer().ToString(), " - buffer:0 - reliable:False");
}

}  // namespace
}  // namespace Net::Server
