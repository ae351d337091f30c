/*
 * These tests run a UDP game server on loopback through its life: starting and closing, admitting
 * or refusing newcomers, limiting what a datagram may cost, and removing clients. A fixture built
 * on ServerTest supplies the server, a log, a journal and a clock that moves only by hand.
 * WirePeer plays the client with raw records, while hooks on the server's threads note what
 * reached them in the journal. The test thread mostly reads the journal after Sync() has returned,
 * which serves as the barrier behind what was sent before. Limits, clocks and hooks are mostly set
 * before Join() or Start() lets traffic in.
 */
#include <bit>
#include <condition_variable>
#include <mutex>
#include <tuple>

#include "TestServer.h"
#include "flood/TextLike.h"
#include "net/protocol/Models.h"
#include "net/server/NetPort.h"
#include "net/server/UdpServer.h"
#include "platform/codec/Gzip.h"
#include "platform/codec/Protobuf.h"
#include "serialization/converters/NetConvert.h"
#include "support/Descriptors.h"

namespace Net::Server {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::ThrowsMessage;

class Lifecycle : public ServerTest<> {};

TEST_F(Lifecycle, StartsTheNamedThreadsOnceAndClosesWithoutATrace) {
  // Taken before the start and compared after Close(), so that a socket or other descriptor left
  // open fails the test.
  const int descriptors = Testing::OpenDescriptors();
  server.OnStartingHandle.Add([] { NDebug::Log("mine"); });
  // Keeps only the message: the text after the first space that follows the first ']'. A line "[x]
  // mine" gives "mine". Where there is no such space, find returns npos, npos + 1 wraps to 0, and
  // the whole line is kept.
  server.Log = [&](const std::string& line) { journal.Note(line.substr(line.find(' ', line.find(']')) + 1)); };
  Start();
  // The match is exact though unordered, so one thread too many fails as well as one missing.
  EXPECT_THAT(server.ThreadNames(),
              testing::UnorderedElementsAre("SendDataHandle", "HeartUpdate", "DataTrafficThread", "SceneUpdateHandle",
                                            "VarSyncHandler", "RevdDataHandle0", "ProcessSend0", "RevdDataHandle1",
                                            "ProcessSend1", "UnpackHandle0", "UnpackHandle1"));
  // The refused second start must also leave the running server in place, which the check of
  // Instance after it shows.
  EXPECT_THAT([&] { Start(); },
              ThrowsMessage<Error>(HasSubstr("服务器已经运行，不可重新启动，请先关闭后在重启服务器")));
  EXPECT_EQ(PlainServer::Instance, &server);

  server.Close();
  // This line must not turn up in the journal: Close() has to detach the server's Log from NDebug.
  // "mine" comes first in the list because the starting hook runs before the server's own
  // messages.
  NDebug::Log("afterwards");
  EXPECT_THAT(journal.Take(), ElementsAre("mine", "服务器开始运行...", "服务器启动成功!", "服务器已关闭！"));
  EXPECT_THAT(server.ThreadNames(), testing::IsEmpty());
  EXPECT_EQ(PlainServer::Instance, nullptr);
  EXPECT_EQ(Testing::OpenDescriptors(), descriptors);
}

TEST_F(Lifecycle, StartsAfreshAfterAFailedBindAndAfterAClose) {
  // Port 0 lets the system pick a free port, which this socket then holds to the end of the test.
  // The server is bound to the same loopback address, so that the two really collide.
  Os::Socket squatter(Os::SocketKind::Udp);
  squatter.Bind({Os::IpAddress::Loopback(), 0});
  server.BindAddress = Os::IpAddress::Loopback();
  EXPECT_THROW(server.Start(squatter.LocalEndPoint().port), Os::SocketError);

  // Join() starts the server if it is not running, so its success here shows that the failed bind
  // left nothing in the way. The same holds for the three joins after Close().
  const auto first = PlayerOf(Join());
  const auto room = server.CreateScene(*first, "room");
  WirePeer lurker(server.Port);
  ASSERT_TRUE(lurker.Sync());
  server.Close();
  EXPECT_TRUE(first->isDispose);
  // Closing empties the client table without reporting a disconnection for the clients it drops.
  EXPECT_EQ(log.Count("断开连接"), 0);
  // One sum checks that the room, the main scene and the client table were all emptied.
  EXPECT_EQ(room->SceneNumber() + server.MainSceness().at(0)->SceneNumber() + server.AllClients.Count(), 0);

  for (int i = 0; i < 3; ++i) Join();
  EXPECT_EQ(server.OnlinePlayers(), 3);
  EXPECT_EQ(server.UnClientNumber(), 0);
  // Five connections over both runs: the first player and the lurker before the close, three
  // players after it.
  EXPECT_EQ(log.Count("有客户端连接:127.0.0.1:"), 5);
  // Scenes outlive a close, though the players in them do not.
  EXPECT_TRUE(server.IsHasScene("room"));
}

TEST_F(Lifecycle, AHookMayCloseTheServerFromAWorkerOrFromATick) {
  // The hook runs on a receiving worker, so Close() is called from one of the threads it has to
  // end. Until that worker has left the hook, a new start is refused.
  server.OnRevdBufferHandle.Add([&](NetPlayer&, const RPCModel&) {
    server.Close();
    EXPECT_THROW(server.Start(0), InvalidOperationError);
  });
  Join().Send(RecordOf(40));
  // The close finishes on another thread, so the test waits for its log line before starting
  // again. Without the wait, Start() could meet the same refusal as the hook did.
  ASSERT_TRUE(WaitUntil([&] { return log.Count("服务器已关闭！") == 1; }));
  Start();

  // Slow scenes bring the pool in, whose threads the scene thread waits for.
  PlainServer ticking;
  // Four scenes that each sleep 5 ms give the pool something to share. Only a pool thread closes
  // the server, except on a machine with one hardware thread, where whichever thread runs the
  // event may do it.
  for (const char* name : {"a", "b", "c", "d"}) {
    ticking.CreateScene(name)->Event.AddEvent(0, [&] {
      if (Os::CurrentThreadName().starts_with("Pool") || std::thread::hardware_concurrency() == 1) ticking.Close();
      return Os::Sleep(5ms);
    });
  }
  StartOnLoopback(ticking);
  // The count is cumulative: the first server's close has already logged one such line, so the
  // second belongs to the ticking server.
  EXPECT_TRUE(WaitUntil([&] { return log.Count("服务器已关闭！") >= 2; }));
}

TEST_F(Lifecycle, ReportsEachSecondsTrafficOnce) {
  std::atomic<int> received = 0, bytes = 0, reports = 0;
  // The hook throws on each report. If the counters were reset only after a hook that returned,
  // the same datagram would be reported again and the totals below would grow.
  server.OnNetworkDataTraffic.Add([&](int, int, int number, int count, int, int, int) {
    received += number;
    bytes += count;
    ++reports;
    throw Error("The counters start again all the same.");
  });
  WirePeer peer(Start());
  peer.answersPings = false;  // Its echoes would count as well.
  ASSERT_TRUE(peer.Sync());
  // Two further reports are awaited, since the first may be the one that carries the datagram and
  // only a later one shows whether it is counted twice.
  const int before = reports;
  ASSERT_TRUE(WaitUntil([&] { return reports >= before + 2; }));
  // Sums over all the reports: the single datagram that Sync() sends, of 12 bytes, which is the
  // length of a frame with no payload.
  EXPECT_EQ(received, 1);
  EXPECT_EQ(bytes, 12);
  // The hook refers to local counters and is called again and again, so the server is closed while
  // they still exist.
  server.Close();
}

TEST_F(Lifecycle, ThePollingServerHasItsOwnThreadAndInstance) {
  using Polling = UdpServer<NetPlayer, PlainScene>;
  {
    // The inner block ends this server's life through its destructor, with no call to Close(), and
    // Instance must be null after that.
    Polling polling;
    WirePeer(StartOnLoopback(polling)).LogIn();
    EXPECT_THAT(polling.ThreadNames(), testing::Contains("ProcessReceive"));
    EXPECT_EQ(Polling::Instance, &polling);
    // Instance is a static of each template instantiation, so the running polling server does not
    // show up as the plain server's.
    EXPECT_EQ(PlainServer::Instance, nullptr);
  }
  EXPECT_EQ(Polling::Instance, nullptr);
}

TEST_F(Lifecycle, ThePortHelperSeesTheServer) {
  const int port = Start();
  // The system's table can skip a row while other processes close sockets.
  EXPECT_TRUE(WaitUntil([&] { return !Share::NetPort::PortIsAvailable(port); }));
  // -1 reports that no port is free: the upper end is left out of the range, so the server's own
  // port is the only candidate.
  EXPECT_TRUE(WaitUntil([&] { return Share::NetPort::GetFirstAvailablePort(port, port + 1) == -1; }));
  // An upper end above 65535, the highest port number there is, must still give an answer.
  EXPECT_TRUE(WaitUntil([&] { return Share::NetPort::GetFirstAvailablePort(port, 70000) > port; }));
  EXPECT_EQ(Share::NetPort::GetIP(), "127.0.0.1");
  // With an IPv6 address as host name no IPv4 address is found, and the result is an empty string,
  // not an error.
  Os::SetOwnHostName("::1");
  EXPECT_EQ(Share::NetPort::GetIP(), "");
  EXPECT_TRUE(log.Has("127.0.0.1 InterNetwork"));
}

class Admission : public ServerTest<> {};

TEST_F(Admission, AnswersTheFixedFramesWithoutLoggingIn) {
  WirePeer peer(Start());
  peer.Send(RecordOf(NetCmd::Connect));
  EXPECT_EQ(peer.NextPacket(), (Bytes{6, 0, 0, 0, 0, 13, 'J', 21, 0, 0, 0, 0}));
  // Then a ping that probes the address, whose echo proves it even before a login.
  const Bytes probe = peer.NextPacket();
  // 12 bytes of frame and 8 of time stamp. The command sits at index 7 and the payload starts at
  // index 12, which is how the probe is taken apart here and in later tests.
  ASSERT_EQ(probe.size(), 20U);
  EXPECT_EQ(probe.at(7), NetCmd::Ping);
  peer.Send(RecordOf(NetCmd::PingCallback, CopyOf(ByteView(probe).subspan(12))));
  peer.Send(RecordOf(NetCmd::Broadcast));
  EXPECT_EQ(AsText(peer.NextPacket()), std::string_view("1\0002\0007\0.\0000\0.\0000\0.\0001\0", 18));
  // Neither record gets an answer here, so nothing may be waiting once Sync() has returned.
  peer.Send(Pack(RecordOf(NetCmd::Ping, Bytes(8)), RecordOf(NetCmd::RevdHeartbeat)));
  ASSERT_TRUE(peer.Sync());
  EXPECT_THAT(peer.waiting, testing::IsEmpty());
  EXPECT_EQ(server.UnClients().size(), 1U);
  ASSERT_TRUE(PlayerOf(peer));
  EXPECT_TRUE(PlayerOf(peer)->HasAnswered());
  EXPECT_EQ(PlayerOf(peer)->ToString(), "[玩家ID:10000][用户ID:10000][场景ID:MainScene][登录:False]");
}

TEST_F(Admission, TheRequestThatIsAcceptedLogsInAndGoesNoFurther) {
  // The name is set before the request is accepted, so the player is listed as "Zoë" from the
  // start and the identity sent to the client carries that name.
  server.admits = [](NetPlayer& client, const RPCModel& model) {
    if (model.cmd == 41) client.playerID = "Zoë";
    return model.cmd == 41;
  };
  server.OnRevdBufferHandle.Add([&](NetPlayer&, const RPCModel& model) { journal.Note(std::to_string(model.cmd)); });
  WirePeer peer(Start());
  // Three records in one datagram, read in order. 40 is refused and goes no further, 41 logs in
  // and is used up by that, and only 42 arrives as a player's record at the hook.
  peer.Send(Pack(RecordOf(40), RecordOf(41), RecordOf(42)));

  const auto identity = peer.Await(NetCmd::Identify).value();
  EXPECT_TRUE(identity.inChunk);
  // The user ID comes first, then the name as UTF-16 units, so 'ë' is one unit and not two UTF-8
  // bytes.
  EXPECT_EQ(identity.payload, Pack(10000, u'Z', u'o', u'ë'));
  ASSERT_TRUE(peer.Sync());
  EXPECT_THAT(journal.Take(), ElementsAre("42"));
  EXPECT_EQ(server.Players["Zoë"], server[10000]);
  EXPECT_EQ(server[10000]->Scene()->ToString(), "MainScene0:1/100");
  EXPECT_THROW((void)server[10001], KeyNotFoundError);
}

/// A call "Login" of `count` parameters, each of no type and no value: two bytes apiece.
Bytes EmptyParameters(std::uint8_t cmd, int count) {
  // The 5 is the length of "Login". The call is built by hand because the tests need far more
  // parameters than a client would write.
  Bytes call = Pack('\1', '\5', std::string_view("Login"));
  for (int i = 0; i < count; ++i) call.insert(call.end(), {0x0A, 0x00});
  return RecordOf(cmd, call, 'D');
}

/// As a client writes it.
Bytes CallOf(std::uint8_t cmd, std::vector<Boxed> pars) {
  return RecordOf(cmd, Share::NetConvert::Serialize(RPCModel(cmd, "Take", std::move(pars))), 'D');
}

/// Its chunks as a client cuts them, one to a datagram.
std::vector<Bytes> FrameOf(std::uint32_t frame, const Bytes& body, std::size_t mtu) {
  // Rounds up: 2,700 bytes at an mtu of 1,300 give (2,700 + 1,299) / 1,300 = 3 chunks, the last of
  // 100 bytes. An empty body gives no chunk at all, so callers that take chunk 0 must pass a body
  // with bytes in it.
  const auto count = static_cast<std::uint16_t>((body.size() + mtu - 1) / mtu);
  std::vector<Bytes> chunks;
  for (std::uint16_t index = 0; index < count; ++index) {
    const auto bytes = ByteView(body).subspan(index * mtu, std::min(mtu, body.size() - index * mtu));
    chunks.push_back(Testing::ChunkOf(frame, index, count, static_cast<std::int32_t>(body.size()), CopyOf(bytes)));
  }
  return chunks;
}

TEST_F(Admission, AStrangersDatagramIsReadWithinItsOwnBudgetAndLoggedOnce) {
  // Before the login, records reach this function and not the hook, so the journal shows which
  // calls were read, each by its number of parameters. Command 12 is the login.
  server.admits = [&](NetPlayer&, const RPCModel& model) {
    if (model.cmd != 12) journal.Note(std::to_string(model.pars.size()));
    return model.cmd == 12;
  };
  // About 524,000 bytes before gzip and under 600 as a packet: cheap to send, costly to read.
  const Bytes flood = Codec::Gzip(EmptyParameters(NetCmd::CallRpc, 262'000));
  EXPECT_LT(Testing::PacketOf(flood).size(), 600U);
  WirePeer stranger(Start());
  ASSERT_TRUE(stranger.Sync());
  std::size_t logged = log.Lines().size();
  stranger.Send(flood);
  ASSERT_TRUE(stranger.Sync());
  EXPECT_THAT(journal.Take(), IsEmpty());
  EXPECT_LE(log.Lines().size(), logged + 1);

  // The 2,000 parameters break the budget, and the small call behind them in the same datagram is
  // lost with them. The next datagram starts with a fresh budget, so its 10 parameters are read.
  stranger.Send(Pack(EmptyParameters(40, 2000), EmptyParameters(40, 1)));
  stranger.Send(Codec::Gzip(EmptyParameters(40, 10)));
  ASSERT_TRUE(stranger.Sync());
  EXPECT_THAT(journal.Take(), ElementsAre("10")) << "the rest of a datagram over its budget is dropped too";

  // Each a frame of its own, which would be as cheap as the datagram if each had a budget of its own.
  Bytes frames;
  // Each record fits into one chunk, so chunk 0 is the complete frame, and the frame numbers
  // differ so that none is taken for a repeat.
  for (std::uint32_t frame = 0; frame < 977; ++frame) frames = Pack(frames, FrameOf(frame, RecordOf(40), 1300).at(0));
  // 65,507 bytes is the largest UDP payload over IPv4: 65,535 less 20 for the IP header and 8 for
  // the UDP header.
  ASSERT_LT(Testing::PacketOf(frames).size(), 65'507U);
  logged = log.Lines().size();
  stranger.Send(frames);
  ASSERT_TRUE(stranger.Sync());
  EXPECT_LT(journal.Take().size(), 100U);
  EXPECT_LE(log.Lines().size(), logged + 1);
}

TEST_F(Admission, APlayersDatagramMayCostInProportionToWhatItBrings) {
  std::vector<Boxed> words;
  for (int i = 0; i < 2000; ++i) words.emplace_back(fmt::format("word {}", i));
  TolkServer::Models::PlayerInfos lobby;
  for (int i = 0; i < 800; ++i) lobby.PlayerInfos_.push_back({fmt::format("{}", 10000 + i), fmt::format("Name{}", i)});
  Share::OperationList idle(7, std::vector<Share::Operation>(500, Share::Operation(0, 1)));
  Bytes moves;
  for (int i = 0; i < 100; ++i) moves = Pack(moves, CallOf(40, BoxAll(1, 2)));
  // No client's converter writes a call this long, but each of its parameters is as one would write it.
  const Bytes head = Share::NetConvert::Serialize(RPCModel(40, "Take", {}));
  // What follows the length of `head` in this call is the encoding of one parameter. Appending
  // that part again and again builds a longer call, as the head does not depend on the number of
  // parameters.
  const Bytes one = Share::NetConvert::Serialize(RPCModel(40, "Take", BoxAll(5)));
  Bytes numbers = head;
  for (int i = 0; i < 262'143; ++i) numbers.insert(numbers.end(), one.begin() + std::ssize(head), one.end());
  const Bytes numbersCall = RecordOf(40, numbers, 'D');

  // `handled` is what the journal must hold after the load, and an empty list means that it is
  // dropped. `asFrame` sends the body in chunks instead of one datagram.
  struct Load {
    const char* name;
    Bytes body;
    bool asFrame;
    std::vector<std::string> handled;
  };
  // The rows run in order against one player, and the drops add up. Exactly the last three are
  // dropped, and the last is sent again below, so a new row changes the count on which the removal
  // rests.
  const std::vector<Load> loads = {
      {"2,000 texts", CallOf(40, words), true, {"2000"}},
      {"2,000 texts, gzipped", Codec::Gzip(CallOf(40, words)), false, {"2000"}},
      {"800 players' records, gzipped", Codec::Gzip(CallOf(40, BoxAll(lobby))), true, {"1"}},
      {"500 idle operations, gzipped",
       Codec::Gzip(RecordOf(NetCmd::OperationSync, Codec::Protobuf::Encode(idle))),
       false,
       {"500 operations"}},
      {"100 small calls, gzipped", Codec::Gzip(moves), false, std::vector<std::string>(100, "2")},
      {"a gzipped call of 262,000 empty parameters", Codec::Gzip(EmptyParameters(40, 262'000)), false, {}},
      {"the same in a frame", Codec::Gzip(EmptyParameters(40, 262'000)), true, {}},
      {"three gzipped calls of 262,143 numbers", Codec::Gzip(Pack(numbersCall, numbersCall, numbersCall)), false, {}},
  };
  server.OnRevdBufferHandle.Add(
      [&](NetPlayer&, const RPCModel& model) { journal.Note(std::to_string(model.pars.size())); });
  server.OnOperationSyncHandle.Add([&](NetPlayer&, const Share::OperationList& list) {
    journal.Note(fmt::format("{} operations", list.operations->size()));
  });
  WirePeer& player = Join();
  std::uint32_t frame = 0;
  for (const Load& load : loads) {
    SCOPED_TRACE(load.name);
    if (load.asFrame) {
      // The range expression is evaluated once, so the frame number goes up by one for each framed
      // load and all chunks of a load share it.
      for (const Bytes& chunk : FrameOf(frame++, load.body, static_cast<std::size_t>(server.MTU.load()))) {
        player.Send(chunk);
      }
    } else {
      player.Send(load.body);
    }
    ASSERT_TRUE(player.Sync());
    EXPECT_THAT(journal.Take(), testing::ElementsAreArray(load.handled));
  }
  EXPECT_FALSE(log.Has("强制下线"));

  // Three were dropped; at the ninth it goes.
  for (int more = 0; more < 6; ++more) player.Send(loads.back().body);
  EXPECT_TRUE(WaitUntil([&] { return server.AllClients.Count() == 0; }));
  EXPECT_TRUE(log.Has("[10000]超出读取限制的数据过多(9次), 强制下线!"));
}

using Flood::TextLike;

TEST_F(Admission, APlayerAloneMayUnpackBeyondItsAllowance) {
  server.clock = &clock;
  // The payload's size is noted rather than the command, so a record cut short would show as well
  // as one that is missing.
  server.OnRevdBufferHandle.Add(
      [&](NetPlayer&, const RPCModel& model) { journal.Note(std::to_string(model.Payload().size())); });
  WirePeer& player = Join();
  // Twelve of the largest plain records take twice the burst, with a clock that never refills it.
  const Bytes largest = Codec::Gzip(RecordOf(40, Bytes(65'507)));
  for (int i = 0; i < 12; ++i) player.Send(largest);
  ASSERT_TRUE(player.Sync());
  EXPECT_EQ(journal.Take(), std::vector<std::string>(12, "65507"));
  EXPECT_FALSE(log.Has("强制下线"));
}

TEST_F(Admission, ABodyThatUnpacksFarBeyondWhatItWeighsIsDroppedUnopenedAndItsSenderGoes) {
  server.OnRevdBufferHandle.Add([&](NetPlayer&, const RPCModel& model) { journal.Note(std::to_string(model.cmd)); });
  // What a client would never send: one raw record of 16 MiB of zeros.
  const Bytes zeros = Codec::Gzip(RecordOf(NetCmd::OtherCmd, Bytes((16 << 20) - 6)));
  // Deflate shrinks by at most about 1,032 to 1, so 16 MiB of zeros still take some 16,260 bytes.
  ASSERT_LT(Testing::PacketOf(zeros).size(), 16'400U);
  // A megabyte of zeros, then a corrupt part, under a trailer that says 100 bytes: only unpacking beyond the budget
  // would find the corruption.
  Bytes noise(16 << 10);
  std::uint32_t seed = 1;
  // A generator with a fixed seed gives the same noise on each run. The unsigned arithmetic wraps,
  // and the top byte is taken because the low bits repeat soonest. Gzip cannot shrink such bytes,
  // so the part keeps its 16 KiB in the stream.
  for (std::uint8_t& byte : noise) byte = static_cast<std::uint8_t>((seed = seed * 1664525 + 1013904223) >> 24);
  Bytes liar = Codec::Gzip(RecordOf(NetCmd::OtherCmd, Pack(Bytes(1 << 20), noise)));
  // 8,000 bytes from the end lies inside the 16 KiB of noise, hence behind the whole megabyte of
  // zeros.
  liar[liar.size() - 8'000] ^= 0xFF;
  // The last four bytes of a gzip stream give the unpacked length, low byte first. Here they are
  // made to say 100.
  std::ranges::copy(Pack(100), liar.end() - 4);
  // Checks the premise: unpacked without a limit, the stream does fail. Otherwise the missing
  // error message below would prove nothing.
  ASSERT_THROW((void)Codec::Gunzip(liar, SIZE_MAX), FormatError);
  // Within what a client sends, but saying that it unpacks to nothing, which the check at the end finds untrue; and
  // one damaged in the middle.
  Bytes saysNothing = Codec::Gzip(RecordOf(NetCmd::OtherCmd, TextLike(60'000)));
  std::ranges::copy(Pack(0), saysNothing.end() - 4);
  Bytes damaged = Codec::Gzip(RecordOf(NetCmd::OtherCmd, TextLike(60'000)));
  damaged[damaged.size() / 2] ^= 0xFF;

  // The two bodies that must be dropped unopened come first. The log is cumulative, and the later
  // rows are opened and may write the very message whose absence is checked.
  for (const auto& [name, body, isUnopened] :
       {std::tuple{"16 MiB of zeros", zeros, true}, std::tuple{"a trailer that understates", liar, true},
        std::tuple{"a trailer that says nothing", saysNothing, false}, std::tuple{"damaged", damaged, false}}) {
    SCOPED_TRACE(name);
    // Each row ends with its player gone, so the next needs a new one, with a new user ID in the
    // expected message.
    WirePeer& player = Join();
    const int uid = PlayerOf(player)->UserID;
    for (int i = 0; i < 9; ++i) player.Send(body);
    EXPECT_TRUE(WaitUntil([&] { return !server.AllClients.ContainsKey(player.socket.LocalEndPoint()); }));
    EXPECT_TRUE(log.Has(fmt::format("[{}]超出读取限制的数据过多(9次), 强制下线!", uid)));
    EXPECT_THAT(journal.Take(), IsEmpty());
    if (isUnopened) {
      EXPECT_FALSE(log.Has("Invalid gzip stream"));
    }
  }
}

TEST_F(Admission, CostlyReadsAreCountedOverAWindowOfTime) {
  server.clock = &clock;
  WirePeer& player = Join();
  const int uid = PlayerOf(player)->UserID;
  const Bytes zeros = Codec::Gzip(RecordOf(NetCmd::OtherCmd, Bytes((16 << 20) - 6)));
  // Eight costly reads are one short of the nine at which a player has to go.
  for (int i = 0; i < 8; ++i) player.Send(zeros);
  ASSERT_TRUE(player.Sync());
  // Once a full window has passed, the first eight no longer count. Sixteen reads in two windows
  // are tolerated, and the next one is the ninth of the second window.
  clock.Advance(std::chrono::seconds(server.CostlyReadSeconds.load()));
  for (int i = 0; i < 8; ++i) player.Send(zeros);
  ASSERT_TRUE(player.Sync());
  EXPECT_FALSE(log.Has("强制下线"));

  player.Send(zeros);
  EXPECT_TRUE(WaitUntil([&] { return !server.AllClients.ContainsKey(player.socket.LocalEndPoint()); }));
  EXPECT_TRUE(log.Has(fmt::format("[{}]超出读取限制的数据过多(9次), 强制下线!", uid)));
}

/// Holds the unpacking thread that reads a record of `cmd` until it is let go.
class Gate {
 public:
  // Reports that the thread has arrived, then blocks it. The wait ends after 30 s at the latest,
  // so a failed test cannot leave a server thread stuck for good. Once the gate is open, later
  // calls return at once.
  void Hold() {
    std::unique_lock lock(mutex_);
    isHeld_ = true;
    changed_.notify_all();
    changed_.wait_for(lock, 30s, [&] { return isOpen_; });
  }
  // Works whether the thread arrives before or after the call, since the flag is looked at first.
  // It returns false if none arrives within 10 s.
  [[nodiscard]] bool AwaitHeld() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 10s, [&] { return isHeld_; });
  }
  void Open() {
    const std::lock_guard lock(mutex_);
    isOpen_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  // Both flags go from false to true and never back, under mutex_, so a gate serves for one
  // holding only.
  bool isHeld_ = false;
  bool isOpen_ = false;
};

TEST_F(Admission, APlayersOwnDatagramsNeverWaitBehindAnothersUnpacking) {
  server.MaxThread = 1;
  Gate gate;
  server.OnRevdBufferHandle.Add([&](NetPlayer& client, const RPCModel& model) {
    journal.Note(fmt::format("{}:{}", client.UserID, model.cmd));
    if (model.cmd == 40) gate.Hold();
  });
  WirePeer& uploader = Join();
  WirePeer& player = Join();
  const int uploaderId = PlayerOf(uploader)->UserID;
  // The gzipped record goes to an unpacking thread, where the gate stops it. The plain 41 after it
  // could be read at once, but must wait so that the sender's records keep their order.
  uploader.Send(Codec::Gzip(RecordOf(40, TextLike(60'000))));
  uploader.Send(RecordOf(41));
  ASSERT_TRUE(gate.AwaitHeld());

  // The one worker reads everyone, while the uploader's own records wait behind its gzipped one.
  player.Send(RecordOf(42));
  // Comes back while the gate is still shut, which proves that the only receiving worker is not
  // the thread being held.
  EXPECT_TRUE(player.Sync());
  EXPECT_THAT(journal.Take(), ElementsAre(fmt::format("{}:40", uploaderId), fmt::format("{}:42", uploaderId + 1)));
  gate.Open();
  ASSERT_TRUE(uploader.Sync());
  EXPECT_THAT(journal.Take(), ElementsAre(fmt::format("{}:41", uploaderId)));
}

TEST_F(Admission, TheUnpackingGoesFirstToThoseThatHaveUnpackedLeast) {
  server.clock = &clock;
  server.MaxThread = 1;
  // With a single unpacking thread, one record is unpacked at a time, and the order of the journal
  // is the order in which the waiting records were chosen.
  server.UnpackThreads = 1;
  Gate gate;
  server.OnRevdBufferHandle.Add([&](NetPlayer& client, const RPCModel& model) {
    // User IDs start at 10000, so the difference is the order of joining: holder 0, spender 1,
    // saver 2, watcher 3.
    journal.Note(fmt::format("{}:{}", client.UserID - 10000, model.cmd));
    if (model.cmd == 40) gate.Hold();
  });
  WirePeer& holder = Join();
  WirePeer& spender = Join();
  WirePeer& saver = Join();
  WirePeer& watcher = Join();
  // The spender has used its burst, while the clock stands still.
  const Bytes largest = Codec::Gzip(RecordOf(41, Bytes(65'507)));
  for (int i = 0; i < 6; ++i) spender.Send(largest);
  ASSERT_TRUE(spender.Sync());
  EXPECT_EQ(journal.Take(), std::vector<std::string>(6, "1:41"));

  holder.Send(Codec::Gzip(RecordOf(40, Bytes(60'000))));
  ASSERT_TRUE(gate.AwaitHeld());
  // The spender's record is sent before the saver's, so first come, first served would give 1:42
  // before 2:43. The expected order is the reverse, because the saver has unpacked less.
  spender.Send(Codec::Gzip(RecordOf(42, Bytes(60'000))));
  saver.Send(Codec::Gzip(RecordOf(43, Bytes(60'000))));
  // The one worker has handed both over once it answers what came after them.
  ASSERT_TRUE(watcher.Sync());
  gate.Open();
  EXPECT_THAT(journal.Take(3), ElementsAre("0:40", "2:43", "1:42"));
}

// As much as 8 MiB may wait for a worker, each datagram counting for the buffer that holds it, here of 64 KiB, and a
// kilobyte more.
TEST_F(Admission, DatagramsBeyondWhatMayWaitForAWorkerAreDroppedAndTheDropsLogged) {
  std::atomic<bool> isReleased = false;
  std::atomic<int> read = 0;
  server.OnRevdBufferHandle.Add([&](NetPlayer&, const RPCModel& model) {
    // The first record, 40, blocks the worker here, so the datagrams sent after it pile up in the
    // queue until isReleased is set.
    if (model.cmd == 40) (void)WaitUntil([&] { return isReleased.load(); });
    if (model.cmd == 41) ++read;
  });
  WirePeer& peer = Join();
  peer.Send(RecordOf(40));
  constexpr int kSent = 200;
  for (int i = 0; i < kSent; ++i) peer.Send(RecordOf(41, Bytes(60'000)));
  EXPECT_TRUE(WaitUntil([&] { return log.Has("[10000]的接收队列已满, 丢弃数据报, 共1次"); }));
  isReleased = true;
  // Once the worker reads them, there is room again.
  ASSERT_TRUE(WaitUntil([&] { return read > 0; }));
  ASSERT_TRUE(peer.Sync());
  // 8 MiB / 65 KiB = 126 datagrams have room at once, so at least that many are read. The 200 sent
  // would need 13,000 KiB, well over the 8,192 allowed.
  EXPECT_GE(read, (8 << 20) / ((64 << 10) + 1024));
  EXPECT_LT(read, kSent);
  // Drops are logged when their number reaches 1, 2, 4, 8 and so on, and bit_width counts the
  // powers of two up to a number. With 74 drops the lines come at 1, 2, 4, 8, 16, 32 and 64:
  // seven, as bit_width(74) gives.
  EXPECT_EQ(log.Count("的接收队列已满"), std::bit_width(static_cast<unsigned>(kSent - read)));
}

TEST_F(Admission, ClientsTakeTheWorkerPairsInTurn) {
  server.OnAddClientHandle.Add(
      [&](NetPlayer& client) { journal.Note(client.playerID.Get() + Os::CurrentThreadName()); });
  for (int i = 0; i < 3; ++i) Join();
  // There are two pairs, so the third client is back on the first.
  EXPECT_THAT(journal.Take(), ElementsAre("10000RevdDataHandle0", "10001RevdDataHandle1", "10002RevdDataHandle0"));
}

TEST_F(Admission, TurnsNewcomersAwayAtEitherLimitUnlessTheyAreListed) {
  server.LineUp = 1;
  server.OnlineLimit = 1;
  // The test thread writes the point while the server's threads compare it, hence the guard.
  Guarded<Os::EndPoint> listedPoint;
  server.whiteList = [&](const Os::EndPoint& point) { return listedPoint == point; };
  WirePeer first(Start()), late(server.Port), listed(server.Port);
  // Connects once more from the same socket and returns the command of the reply, which tells the
  // two kinds of refusal apart.
  const auto knock = [&] {
    late.Send(RecordOf(NetCmd::Connect));
    return late.NextPacket().at(7);
  };

  // The first peer now has the one place in the line without being a player. Its login then frees
  // that place but fills the one place online, so the refusal changes from ExceededNumber to
  // BlockConnection.
  ASSERT_TRUE(first.Sync());
  EXPECT_EQ(knock(), NetCmd::ExceededNumber);
  EXPECT_EQ(knock(), NetCmd::ExceededNumber);
  EXPECT_TRUE(log.Has("未知客户端排队爆满,阻止连接次数: 2"));
  first.LogIn();
  EXPECT_EQ(knock(), NetCmd::BlockConnection);

  listedPoint = listed.socket.LocalEndPoint();
  listed.LogIn();
  EXPECT_TRUE(PlayerOf(listed)->IsServer);
  EXPECT_EQ(knock(), NetCmd::BlockConnection);
  // Both refusals are logged as number 1, so the count started again between them, when the listed
  // client got in.
  EXPECT_EQ(log.Count("服务器爆满,阻止连接次数: 1"), 2);
  // The server outlives this function, while whiteList refers to a local variable, so the threads
  // that may call it are ended first.
  server.Close();
}

/// Takes datagrams from made-up end points, and keeps what it would send them outside the send loop.
class Crowded : public Stepped<> {
 public:
  // Closed here and not left to the base class, because the server's threads call the override
  // below, which needs mutex_ and answers_. Those are gone by the time a base destructor runs.
  ~Crowded() override { Close(); }

  // Hands the datagram over on the calling thread, as if it had come from `from`, so a test can
  // play many end points without a socket for each.
  void Receive(const Os::EndPoint& from, const Bytes& body) { ReceiveProcessed(from, Testing::PacketOf(body), false); }

  // Takes and empties in one step under the lock, so an answer is returned by one call only.
  [[nodiscard]] std::vector<std::pair<Os::EndPoint, Bytes>> TakeAnswers() {
    const std::lock_guard lock(mutex_);
    return std::exchange(answers_, {});
  }

 private:
  // Records the datagram instead of sending it, so nothing leaves for the made-up end points. The
  // send loop does not pass through here, and what it sends still goes out by the socket.
  void SendUnqueued(const Os::EndPoint& remotePoint, ByteView datagram) override {
    const std::lock_guard lock(mutex_);
    answers_.emplace_back(remotePoint, CopyOf(datagram));
  }

  std::mutex mutex_;
  std::vector<std::pair<Os::EndPoint, Bytes>> answers_;
};

class Crowds : public ServerTest<Crowded> {};

TEST_F(Crowds, OneAddressHoldsOnlySoManyOfThePlacesInTheLine) {
  // Documentation addresses, which nothing here sends to.
  const auto nat = [](std::uint16_t port) { return Os::EndPoint{{0xC0000201}, port}; };
  const auto other = [](std::uint16_t port) { return Os::EndPoint{{0xC0000202}, port}; };
  const Bytes fullLine{6, 0, 0, 0, 0, 13, 'J', 13, 0, 0, 0, 0};
  // A heartbeat reply takes a place but gets no answer, so an answer in these checks is a refusal.
  const Bytes quiet = RecordOf(NetCmd::RevdHeartbeat);
  server.LineUp = 100;  // More than half full with those 64.
  Start();
  for (std::uint16_t port = 1; port <= 64; ++port) server.Receive(nat(port), quiet);
  EXPECT_EQ(server.UnClientNumber(), 64);
  EXPECT_THAT(server.TakeAnswers(), IsEmpty());

  // The 65th end point of the address is refused, while port 1 has its place already and the other
  // address has a share of its own. The line therefore grows from 64 to 65.
  server.Receive(nat(65), quiet);
  server.Receive(nat(1), quiet);
  server.Receive(other(1), quiet);
  EXPECT_THAT(server.TakeAnswers(), ElementsAre(std::pair(nat(65), fullLine)));
  EXPECT_TRUE(log.Has("192.0.2.1等待登录的客户端已有64个, 阻止连接次数: 1"));
  EXPECT_EQ(server.UnClientNumber(), 65);

  server.RemoveClient(*server[nat(1)]);
  server.Receive(nat(66), quiet);
  EXPECT_THAT(server.TakeAnswers(), IsEmpty()) << "a place that is given up is free again";

  // The line now holds exactly 65 again, so the next newcomer is refused whatever its address, and
  // the log names the whole line instead of one address.
  server.LineUp = 65;
  server.Receive(other(2), quiet);
  EXPECT_THAT(server.TakeAnswers(), ElementsAre(std::pair(other(2), fullLine))) << "the line as a whole stays";
  EXPECT_TRUE(log.Has("未知客户端排队爆满,阻止连接次数: 1"));
}

TEST_F(Crowds, AnAddressIsHeldToItsShareOnlyWhileTheLineIsOverHalfFullAndThenItsQuietPlacesGiveWay) {
  // Places in the name of 127.0.0.1 on ports where nothing listens; the newcomer is a socket of that address.
  const auto forged = [](int port) {
    return Os::EndPoint{Os::IpAddress::Loopback(), static_cast<std::uint16_t>(port)};
  };
  const Bytes connect = RecordOf(NetCmd::Connect);
  const Bytes heartbeat = RecordOf(NetCmd::SendHeartbeat);
  // The first 100 bytes of a 150-byte body in two chunks. The second never comes, so the login has
  // begun but cannot be completed.
  const Bytes loginBegun = Testing::ChunkOf(0, 0, 2, 150, Bytes(100));
  const Bytes fullLine{6, 0, 0, 0, 0, 13, 'J', 13, 0, 0, 0, 0};
  const Bytes connectReply{6, 0, 0, 0, 0, 13, 'J', 21, 0, 0, 0, 0};
  // `first` takes the places and `keepAlive`, unless empty, follows from each of them.
  // `placesKept` counts those still there after the newcomer has tried.
  struct Case {
    const char* name;
    int lineUp;
    int places;
    Bytes first, keepAlive;
    int flood;  // Connect frames from further ports of the address, after the places.
    int turnedAway, placesKept;
    bool newcomerGetsIn;
  };
  // In the second row the 36 further connects are refused and the newcomer too. In the third the
  // newcomer is let in at the price of one place, 64 - 1 = 63. In the first and last the line is
  // under half full, so the share of 64 is not applied.
  const Case cases[] = {
      {"a crowd of 100 at once, the line mostly empty", 1000, 100, connect, {}, 0, 0, 100, true},
      {"over half full: what has begun a login stays", 100, 64, loginBegun, {}, 36, 36, 64, false},
      {"over half full: a place that only connected gives way", 100, 64, connect, connect, 0, 0, 63, true},
      {"forged places kept alive, the line mostly empty", 1000, 64, connect, heartbeat, 0, 0, 64, true},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    server.LineUp = row.lineUp;
    Start();
    for (int port = 1; port <= row.places; ++port) server.Receive(forged(port), row.first);
    for (int port = 1; port <= row.places && !row.keepAlive.empty(); ++port)
      server.Receive(forged(port), row.keepAlive);
    for (int port = row.places + 1; port <= row.places + row.flood; ++port) server.Receive(forged(port), connect);
    std::vector<std::pair<Os::EndPoint, Bytes>> answers = server.TakeAnswers();
    // The projection compares only the datagram, so refusals are counted whichever port they went
    // to.
    EXPECT_EQ(std::ranges::count(answers, fullLine, &std::pair<Os::EndPoint, Bytes>::second), row.turnedAway);

    // A real socket, as the identity after the login comes through the send loop. Its connect is
    // still handed over directly, and the reply to it is looked for among the recorded answers.
    WirePeer newcomer(server.Port);
    const Os::EndPoint point = newcomer.socket.LocalEndPoint();
    server.Receive(point, connect);
    // Answers are gathered over repeated tries, because one may be recorded after the first look
    // and TakeAnswers() hands each out once.
    const auto answered = [&](const Bytes& answer) {
      return WaitUntil([&] {
        std::ranges::move(server.TakeAnswers(), std::back_inserter(answers));
        return std::ranges::find(answers, std::pair(point, answer)) != answers.end();
      });
    };
    if (row.newcomerGetsIn) {
      ASSERT_TRUE(answered(connectReply));
      server.Receive(point, RecordOf(12));
      EXPECT_TRUE(newcomer.Await(NetCmd::Identify).has_value());
      EXPECT_EQ(server.OnlinePlayers(), 1);
    } else {
      EXPECT_TRUE(answered(fullLine));
    }
    EXPECT_EQ(std::ranges::count_if(std::views::iota(1, row.places + 1),
                                    [&](int port) { return server.AllClients.Find(forged(port)) != nullptr; }),
              row.placesKept);
    server.Close();
    (void)server.TakeAnswers();
  }
  // Only the third row makes a place give way, and it is port 1, the first to have connected.
  EXPECT_EQ(log.Count("让出只发过连接的客户端"), 1);
  EXPECT_TRUE(log.Has("127.0.0.1等待登录的客户端已有64个, 让出只发过连接的客户端:127.0.0.1:1"));
}

class Presence : public ServerTest<> {};

TEST_F(Presence, ASilentClientIsProbedAndThenRemoved) {
  server.HeartLimit = 3;
  server.RTOMode = Share::RTOMode::Fixed;
  WirePeer& peer = Join();
  const auto player = PlayerOf(peer);
  // With a limit of 3, seven silent passes bring 7 - 3 = 4 heartbeats and the eighth removes the
  // client. Under the fixed time-out no pings go out in their stead.
  for (int pass = 1; pass <= 7; ++pass) server.HeartPass();
  // Sent after the probes, so once it has arrived they can be counted.
  server.Send(*player, 40, Bytes());
  ASSERT_TRUE(peer.Await(40));
  EXPECT_EQ(peer.CountWaiting(NetCmd::SendHeartbeat), 4);
  EXPECT_EQ(peer.CountWaiting(NetCmd::Ping), 0);
  EXPECT_FALSE(player->isDispose);
  server.HeartPass();
  EXPECT_TRUE(player->isDispose);
  EXPECT_EQ(server.OnlinePlayers(), 0);
}

TEST_F(Presence, AClientThatNeverLogsInGoesAfterFiveMinutes) {
  server.clock = &clock;
  Join();
  WirePeer lurker(server.Port);
  // An echo of the probe that came after the answer would come back as a new client once the lurker is removed.
  lurker.answersPings = false;
  ASSERT_TRUE(lurker.Sync());
  // At exactly five minutes the lurker stays, and one millisecond more removes it. The logged-in
  // player is just as quiet, but is not subject to this limit.
  clock.Advance(5min);
  server.HeartPass();
  EXPECT_EQ(server.AllClients.Count(), 2);
  clock.Advance(1ms);
  server.HeartPass();
  EXPECT_EQ(server.AllClients.Count(), 1);
  EXPECT_TRUE(log.Has("赖在服务器的客户端:" + lurker.socket.LocalEndPoint().ToString() + "被强制下线!"));
}

TEST_F(Presence, APingsEchoSetsTheResendIntervalUnlessItIsAbsurd) {
  server.clock = &clock;
  WirePeer& peer = Join();
  peer.answersPings = false;
  server.Ping(*PlayerOf(peer), [&](NetPlayer&, double delayMs) { journal.Note(ToText(delayMs)); });
  const Bytes stamp = peer.AwaitPayload(NetCmd::Ping);
  clock.Advance(40ms);
  // Only the true stamp is accepted: 40 ms there and back give a delay of 20. The second echo
  // names a time later than the ping's, and INT64_MIN would overflow when subtracted from the
  // present time. Neither may call back or move the interval.
  const auto ticks = Testing::IntegerAt<std::int64_t>(stamp, 0);
  for (const Bytes& echo : {stamp, Pack(ticks + 10'000'000), Pack(INT64_MIN)})
    peer.Send(RecordOf(NetCmd::PingCallback, echo));
  ASSERT_TRUE(peer.Sync());
  EXPECT_THAT(journal.Take(), ElementsAre("20"));
  EXPECT_DOUBLE_EQ(PlayerOf(peer)->currRto, 140);
}

// Anyone may send a datagram in a player's name, and a quit is one. A client that quits sends nothing after it.
TEST_F(Presence, AQuitByDatagramTakesEffectOnceThePlayerHasFallenQuiet) {
  server.HeartInterval = 4'000;  // Its passes never come, and a quit is to take effect within one.
  WirePeer& playing = Join();
  WirePeer& leaving = Join();
  const auto stays = PlayerOf(playing);
  const auto goes = PlayerOf(leaving);
  // Pings are answered by hand here: `playing` echoes the one that its quit brings, while
  // `leaving` lets its own pass.
  playing.answersPings = false;
  leaving.answersPings = false;

  playing.Send(RecordOf(NetCmd::QuitGame));
  // The ping makes a client that is there but idle say so, as this one does.
  playing.Send(RecordOf(NetCmd::PingCallback, playing.AwaitPayload(NetCmd::Ping)));
  // Taken before the quit is sent, so the measured time cannot come out shorter than the server's
  // real wait.
  const auto quitAt = std::chrono::steady_clock::now();
  leaving.Send(RecordOf(NetCmd::QuitGame));
  EXPECT_TRUE(leaving.Await(NetCmd::Ping));
  EXPECT_TRUE(WaitUntil([&] { return goes->isDispose.load(); }, std::chrono::milliseconds(server.HeartInterval)));
  EXPECT_GE(std::chrono::steady_clock::now() - quitAt, 1s) << "the time that a ping's answer is waited for";
  EXPECT_EQ(server.OnlinePlayers(), 1);
  // The other's quit was due first, and has been judged by the time that the send thread answers.
  EXPECT_TRUE(playing.Sync());
  EXPECT_FALSE(stays->isDispose);
  EXPECT_EQ(server.OnlinePlayers(), 1);
}

TEST_F(Presence, AQuitThatIsTheFirstDatagramOfAnEndPointTakesEffectAtOnce) {
  Start();
  WirePeer stranger(server.Port);
  // The heartbeat behind the quit would be answered if it were read, which makes the absence of an
  // answer meaningful.
  stranger.Send(Pack(RecordOf(NetCmd::QuitGame), RecordOf(NetCmd::SendHeartbeat)));
  ASSERT_TRUE(WaitUntil([&] { return log.Has("[10000]断开连接...!"); }));
  ASSERT_TRUE(stranger.Sync()) << "answered by the client that its next datagram makes";
  EXPECT_EQ(stranger.CountWaiting(NetCmd::RevdHeartbeat), 0) << "nothing behind a quit is read";
}

// Its acknowledgements prove nothing, and it misses the probes that its datagrams earn. Without the heartbeat's pings,
// the heartbeat probes it instead, and the echo of that proves the address without measuring a round trip.
TEST_F(Presence, UnderAFixedTimeOutTheHeartbeatProbesAnAddressThatHasNotAnswered) {
  server.clock = &clock;
  server.RTOMode = Share::RTOMode::Fixed;
  server.OnPingCallback.Add([&](NetPlayer&, double delayMs) { journal.Note(ToText(delayMs)); });
  Start();
  // Built by hand instead of by Join(), because both kinds of answer must be off before the first
  // datagram goes out.
  WirePeer& peer = peers.emplace_back(server.Port);
  peer.answersChunks = false;
  peer.answersPings = false;
  peer.Send(RecordOf(NetCmd::Connect));
  ASSERT_TRUE(peer.Await(NetCmd::Connect));
  peer.Send(RecordOf(12));
  ASSERT_TRUE(peer.Sync());
  const auto player = PlayerOf(peer);
  ASSERT_TRUE(player);
  // Acknowledges chunk 0 of frame 0. Anyone could guess those numbers without receiving anything,
  // so it must not count as an answer from the address.
  peer.Send(RecordOf(NetCmd::ReliableCallback, Pack(std::uint32_t{0}, std::uint16_t{0})));
  ASSERT_TRUE(peer.Sync());
  EXPECT_FALSE(player->HasAnswered());
  // The probe that those datagrams earned goes a time-out after the last one, and is missed as well.
  clock.Advance(1s);
  // Pings from before would satisfy the wait at once, so they are cleared and the next one is the
  // new probe.
  peer.waiting.clear();
  ASSERT_TRUE(peer.Await(NetCmd::Ping));

  clock.Advance(1s);
  server.HeartPass();
  const Bytes probe = peer.NextPacket();
  ASSERT_EQ(probe.size(), 20U);
  ASSERT_EQ(probe.at(7), NetCmd::Ping);
  peer.Send(RecordOf(NetCmd::PingCallback, CopyOf(ByteView(probe).subspan(12))));
  EXPECT_TRUE(WaitUntil([&] { return player->HasAnswered(); }));
  ASSERT_TRUE(peer.Sync());
  // The echo proves the address, yet the ping callback stays silent, as no round trip was
  // measured.
  EXPECT_THAT(journal.Take(), IsEmpty());
}

TEST_F(Presence, RacingRemovalsCountOnceAndLeaveEveryScene) {
  Join();
  const auto player = PlayerOf(Join());
  const auto room = server.CreateScene(*player, "room");
  server.OnRemoveClientHandle.Add([&](NetPlayer&) {
    journal.Note("removed");
    throw Error("A failing hook does not leave the player behind.");
  });
  {
    // Leaving the block joins the four threads, so the journal is complete when it is read.
    std::vector<std::jthread> removers;
    for (int i = 0; i < 4; ++i) {
      removers.emplace_back([&] {
        try {
          server.RemoveClient(*player);
        } catch (const Error&) {
          journal.Note("threw");
        }
      });
    }
  }
  // One remover runs the hook and gets its exception. The other three find the work taken and
  // return quietly.
  EXPECT_THAT(journal.Take(), ElementsAre("removed", "threw"));
  EXPECT_EQ(server.OnlinePlayers(), 1);
  // A removed player cannot enter a scene again, so the room stays empty. The one left in the main
  // scene is the other player.
  room->AddPlayer(*player);
  EXPECT_EQ(room->SceneNumber(), 0);
  EXPECT_EQ(server.MainSceness().at(0)->SceneNumber(), 1);
  EXPECT_TRUE(player->CloseSend);
}

TEST_F(Presence, RemovingAPlayerLeavesItsNamesakeListed) {
  server.admits = [](NetPlayer& client, const RPCModel&) {
    client.playerID = "twin";
    return true;
  };
  const auto first = PlayerOf(Join());
  // Both players bear the name "twin", and the list must go on leading to the first when the
  // second leaves.
  server.RemoveClient(*PlayerOf(Join()));
  EXPECT_EQ(server.Players.Find("twin"), first);
  // The name changes after the listing. Removal has to clear the entry under the old name, or
  // "twin" would stay online with no player behind it.
  first->playerID = "renamed";
  server.RemoveClient(*first);
  EXPECT_FALSE(server.IsOnline("twin"));
}

TEST_F(Presence, SigningOutKeepsTheConnectionAndForcingOffSendsWhatIsQueued) {
  WirePeer& peer = Join();
  const auto player = PlayerOf(peer);
  player->playerID = "Ann";
  server.SignOut(*player);
  EXPECT_TRUE(log.Has("[10000]退出登录...!"));
  EXPECT_EQ(server.OnlinePlayers(), 0);
  EXPECT_EQ(server.UnClientNumber(), 1);
  // The lists by name and by user ID must both be empty, although the name was changed after the
  // login.
  EXPECT_EQ(server.Players.Count() + server.UIDClients.Count(), 0);

  peer.LogIn();
  // Logging in again brings back the same player object under the same user ID.
  EXPECT_EQ(server[10000], player);
  // Queued just before the player is forced off, so its arrival shows that the queue is sent
  // before the connection is dropped.
  server.SendRT(*player, 40, Bytes{7});
  server.OfflineHandle(*player);
  EXPECT_TRUE(player->isDispose);
  EXPECT_EQ(peer.AwaitPayload(40), Bytes{7});
  EXPECT_TRUE(log.Has("[10000]被强制下线...!"));
}

}  // namespace
}  // namespace Net::Server
