/*
 * Feeds hand-made records and datagrams straight into a client and checks what it delivers and
 * what it queues to send, with no server behind it. Receive and ReceiveBytes stand for the receive
 * thread and Tick for the main thread, for which deliveries wait unless a setting says otherwise.
 * TakePlain, TakeReliable and `datagrams` show the outgoing side. The tests go from incoming
 * commands and time-outs through the send queues and their limits to the numbered operation lists.
 * Many expectations are bare command numbers: 8 is answered by 9, a ping, 24, by 25, a chunk is
 * acknowledged by 16, and 19 carries an operation list.
 */
#include <fstream>

#include "net/client/ClientRig.h"
#include "net/client/SendBuffer.h"
#include "net/wire/Payloads.h"
#include "platform/codec/Gzip.h"
#include "platform/codec/Protobuf.h"
#include "serialization/UnZipHelper.h"
#include "support/Hex.h"

namespace Net::Client {
namespace {

using Share::Operation;
using Share::OperationList;
using Testing::ChunkOf;
using Testing::Hex;
using Testing::ToHex;

std::vector<int> CommandsOf(const std::vector<RPCModel>& models) {
  std::vector<int> commands;
  for (const RPCModel& model : models) commands.push_back(model.cmd);
  return commands;
}

using Dispatch = Bench;

// Each row is followed by a good record that carries the row's number, which shows that the client
// still listens. The numbers stay below 66, the bait's payload, so the two cannot be confused.
TEST_F(Dispatch, HostilePacketsDeliverNothingAndTheServerIsStillHeard) {
  std::vector<Bytes> received;
  client.OnRevdBufferHandle.Add([&](const RPCModel& model) { received.push_back(model.Buffer()); });
  // The limit is shared by the whole process, so it is put back below. The loop uses EXPECT rather
  // than ASSERT, which would return before that.
  const std::size_t usualLimit = Share::UnZipHelper::MaxOutputBytes.exchange(100'000);
  const Bytes bait = RecordOf(40, {66});
  // The bad record and the bait share one valid packet, so a row tests the reading of records and
  // not of the packet's head.
  const auto before = [&](const Bytes& bad) { return PacketOf(Pack(bad, bait)); };
  struct Hostile {
    const char* name;
    Bytes datagram;
    bool readsOn = false;  ///< Only the bad record is dropped, not the bait behind it.
  };
  // Lengths are little-endian. A length of -6 and the record's own 6-byte head add up to 0, so a
  // reader that trusted it would never move on; 7F FF FF FF plus 6 overflows an int. The "false
  // length" row has one byte more than its head announces.
  const Hostile hostile[] = {
      {"empty datagram", {}},
      {"half a head", Hex("07 00 00")},
      {"false length", Pack(PacketOf(bait), '\0')},
      {"false check pair", Pack(7, '\0', '\0', bait)},
      {"no marker", before(Hex("58 28 00 00 00 00"))},
      {"length -6", before(Hex("4A 28 FA FF FF FF"))},
      {"length beyond the body", before(Hex("4A 28 FF FF FF 7F"))},
      {"short chunk", before(RecordOf(15, Bytes(15))), true},
      {"short acknowledgement", before(RecordOf(16, Bytes(5))), true},
      {"short identity", before(RecordOf(18, Bytes(3))), true},
      {"short ping", before(RecordOf(24, Bytes(7))), true},
      {"short ping reply", before(RecordOf(25, Bytes(7))), true},
      {"short chunk request", before(RecordOf(26, Bytes(5))), true},
      {"short frame request", before(RecordOf(27, Bytes(3))), true},
      {"end point cut short", before(RecordOf(28, Hex("08 01")))},
      {"call that is none", before(RecordOf(1, Hex("FF FF FF"), 'D'))},
      {"list that is none", before(RecordOf(19, Hex("12 7F")))},
      {"fill answer that is none", before(RecordOf(30, Hex("0A FF FF FF FF 0F")))},
      {"corrupt gzip", PacketOf(Pack(Hex("1F 8B 08"), bait))},
      {"gzip bomb", PacketOf(Codec::Gzip(Pack(bait, Bytes(200'000))))},
      {"chunk beyond its count", PacketOf(ChunkOf(0, 1, 1, 7, bait))},
      {"chunk of a 2 GiB frame", PacketOf(ChunkOf(0, 0, 1, INT32_MAX, bait))},
      {"chunk of a negative frame", PacketOf(ChunkOf(0, 0, 1, -7, bait))},
      {"far frame beyond the limit", PacketOf(ChunkOf(9, 0, 65535, 65535 * 1300, Bytes(1300)))},
      {"ping reply from the future", PacketOf(RecordOf(25, Pack(INT64_MAX)))},
      {"ping reply from the past", PacketOf(RecordOf(25, Pack(INT64_MIN)))},
  };
  std::uint8_t row = 0;
  for (const auto& [name, datagram, readsOn] : hostile) {
    client.ReceiveBytes(datagram);
    client.Receive(RecordOf(40, {++row}));
    Tick();
    std::vector<Bytes> expected{Bytes{row}};
    if (readsOn) expected.insert(expected.begin(), Bytes{66});
    EXPECT_EQ(std::exchange(received, {}), expected) << name;
    EXPECT_THAT(client.TakePlain(), IsEmpty()) << name;
  }
  Share::UnZipHelper::MaxOutputBytes = usualLimit;
  // The short identity and the ping replies with impossible stamps must have changed nothing, and
  // the refused chunks must have left no file.
  EXPECT_EQ(client.UID, 0);
  EXPECT_EQ(client.currRto, 50);
  EXPECT_TRUE(is_empty(folder.Path()));

  // Frame 0 holds a chunk of frame 1 and an ordinary record. Only the ordinary one is delivered,
  // and the single 16 acknowledges the outer chunk: a chunk inside a frame is not taken.
  const Bytes nested = Pack(ChunkOf(1, 0, 1, 7, bait), RecordOf(40, {1}));
  client.Receive(ChunkOf(0, 0, 1, static_cast<std::int32_t>(nested.size()), nested));
  Tick();
  EXPECT_THAT(received, ElementsAre(Bytes{1}));
  EXPECT_THAT(CommandsOf(client.TakePlain()), ElementsAre(16));
}

TEST_F(Dispatch, AFrameThatCannotBeStoredClosesTheClientWithItsReason) {
  RecordEvents(client);
  const std::filesystem::path notAFolder = folder / "file";
  // The temporary stream closes at the end of the statement. A plain file now stands where the
  // client expects a folder, so creating a file inside it fails.
  std::ofstream(notAFolder).put('x');
  client.SpillInto(notAFolder);
  // 1301 bytes need a second chunk, so the client has to store the first one and cannot deliver it
  // at once.
  client.Receive(ChunkOf(0, 0, 2, 1301, Bytes(1300)));
  Tick();
  EXPECT_FALSE(client.Connected);
  EXPECT_TRUE(log.Has("[Error] 可靠数据无法写入缓存文件, 客户端关闭!Cannot create"));
  EXPECT_THAT(events, ElementsAre(State::ConnectClosed));
}

TEST_F(Dispatch, AnswersAndTakesTheProtocolsOwnCommands) {
  RecordEvents(client);
  std::vector<RPCModel> unhandled;
  std::string peer;
  client.OnRevdBufferHandle.Add([&](const RPCModel& model) { unhandled.push_back(model); });
  client.OnP2PCallback = [&](const Os::EndPoint& point) { peer = point.ToString(); };

  // All eight records travel in one packet. In the identity, 10 27 00 00 is 10000 and 41 00 the
  // text "A"; in the end point, 04 and 02 are the lengths of the address and the port, and 50 C3
  // is 50000.
  client.Receive(Pack(RecordOf(8), RecordOf(24, Hex("01 02 03 04 05 06 07 08")), RecordOf(18, Hex("10 27 00 00 41 00")),
                      RecordOf(28, Hex("04 0A 00 00 05 02 50 C3")), RecordOf(22), RecordOf(1, {5}), RecordOf(200),
                      RecordOf(13)));
  EXPECT_THAT(unhandled, IsEmpty()) << "before the main thread has run";
  Tick();

  const auto answers = client.TakePlain();
  ASSERT_THAT(CommandsOf(answers), ElementsAre(9, 25));
  EXPECT_EQ(ToHex(answers[1].Payload()), "01 02 03 04 05 06 07 08");
  EXPECT_EQ(client.UID, 10000);
  EXPECT_EQ(client.Identify, "A");
  EXPECT_EQ(peer, "10.0.0.5:50000");
  EXPECT_TRUE(log.Has("[Error] 可靠传输被清洗"));
  // Only 1 and 200 are left to the handler; the client takes the other six itself.
  ASSERT_THAT(CommandsOf(unhandled), ElementsAre(1, 200));
  EXPECT_EQ(unhandled[0].Buffer(), Bytes{5});
  EXPECT_THAT(events, ElementsAre(State::ExceededNumber));
}

TEST_F(Dispatch, APingReplySetsTheTimeOut) {
  clock.Advance(1h);
  client.clock = &clock;
  double halfMs = 0;
  client.Ping([&](double delay) { halfMs = delay; });
  // The stamp comes from the client's own clock, and the reply brings it back unchanged. With 40
  // ms gone by, the callback gets half the round trip, 20, and currRto becomes 140.
  const auto stamp = IntegerAt<std::int64_t>(client.TakePlain().at(0).Payload(), 0);
  clock.Advance(40ms);
  client.Receive(RecordOf(25, Pack(stamp)));
  Tick();
  EXPECT_DOUBLE_EQ(halfMs, 20);
  EXPECT_DOUBLE_EQ(client.currRto, 140);

  client.RTOMode = Share::RTOMode::Fixed;
  // In Fixed mode the measured value does not last: the next sending pass replaces it.
  client.SendDirect();
  EXPECT_EQ(client.currRto, 20);
}

// Passes 1 to 5 send a ping alone, and passes 6 to 9 a ping and an 8. The tenth finds four probes
// unanswered and declares the loss.
TEST_F(Dispatch, SilenceIsProbedFourTimesAndThenCountsAsALoss) {
  for (int pass = 1; pass <= 9; ++pass) {
    client.HeartPass();
    EXPECT_EQ(CommandsOf(client.TakePlain()), (pass <= 5 ? std::vector{24} : std::vector{24, 8})) << pass;
  }
  client.SendRT(Bytes{1});
  client.HeartPass();
  EXPECT_EQ(client.NetworkState(), State::ConnectLost);
  // Both records must be gone: the one queued before the loss is dropped, and the one sent after
  // it is not queued.
  client.SendRT(Bytes{2});
  EXPECT_THAT(client.TakeReliable(), IsEmpty());
}

TEST_F(Dispatch, TheHeartbeatKeepsTheClientsTime) {
  client.clock = &clock;
  client.StartHeartHandle();
  std::vector<int> commands;
  const auto collect = [&] { std::ranges::copy(CommandsOf(client.TakePlain()), std::back_inserter(commands)); };
  // Each poll turns the clock on by a tenth of a pass, so ten passes take a tenth of a second or so; far less than the
  // limit, which is half of what they would take on the machine's own clock. The loss drops what its own pass queued.
  ASSERT_TRUE(Testing::WaitUntil(
      [&] {
        clock.Advance(100ms);
        collect();
        return log.Has("[Error] 连接中断！");
      },
      5s));
  collect();
  ASSERT_GE(commands.size(), 13u);
  // Five pings alone and then four pairs of 24 and 8 make thirteen.
  EXPECT_THAT(std::vector(commands.begin(), commands.begin() + 13),
              ElementsAre(24, 24, 24, 24, 24, 24, 8, 24, 8, 24, 8, 24, 8));
  // A fourteenth is the tenth pass's ping, if a poll takes it before the loss drops it.
  EXPECT_LE(commands.size(), 14u);
}

TEST_F(Dispatch, TheTrafficFiguresAndTheSweepKeepTheClientsTimeToo) {
  client.clock = &clock;
  std::atomic<int> figures = 0;
  std::atomic<int> sweeps = 0;
  client.OnNetworkDataTraffic.Add([&](int, int, int, int, int, int, int) { ++figures; });
  client.OnCheckRpcUpdate = [&] { ++sweeps; };
  client.StartThread("NetworkFlowHandle", [this] { client.NetworkFlowHandle(); });
  client.StartThread("CheckRpcHandle", [this] { client.CheckRpcHandle(); });
  // Ten seconds of this clock take a tenth of a second or so; on the machine's own they would outlast the limit.
  EXPECT_TRUE(Testing::WaitUntil(
      [&] {
        clock.Advance(100ms);
        return figures >= 10 && sweeps >= 10;
      },
      5s));
}

using Sending = Bench;

TEST_F(Sending, EachFormQueuesItsModelOnItsChannel) {
  // The type matters: a 16-bit first argument selects the method mask, where a plain number such
  // as 40 is a command.
  const std::uint16_t mask = 7;
  client.Send(Bytes{1});
  client.Send(40, Operation(3));
  client.Send("A", 1, "two");
  client.Send(NetCmd::Scene, "B");
  client.Send(mask, "text");
  client.Send(NetCmd::Local, mask, {});
  client.CallRpc("C", {});
  client.Request(NetCmd::SafeCall, "D", {1});
  client.SendRT(Bytes(32767));
  client.SendRT(41, Bytes(32768));
  client.SendRT(30, Operation(3));
  // The byte array counts as one parameter of the call, not as two.
  client.SendRT("E", Bytes{1, 2});
  client.SendRT(mask, 1, nullptr);
  // An operation may go out as command 30 but not as 29, which throws and queues nothing, as the
  // list below shows.
  EXPECT_THROW(client.SendRT(29, Operation(3)), ArgumentError);

  // A call reads "command name#mask(parameters)" and another record "command length", with "big"
  // from 32768 bytes on.
  const auto summaries = [](const std::vector<RPCModel>& models) {
    std::vector<std::string> lines;
    for (const RPCModel& m : models) {
      lines.push_back(m.kernel ? fmt::format("{} {}#{}({})", m.cmd, m.func, m.methodMask, m.pars.size())
                               : fmt::format("{} {}{}", m.cmd, m.count, m.bigData ? " big" : ""));
    }
    return lines;
  };
  EXPECT_THAT(summaries(client.TakePlain()), ElementsAre("12 1", testing::StartsWith("40 "), "1 A#0(2)", "4 B#0(0)",
                                                         "1 #7(1)", "3 #7(0)", "1 C#0(0)", "2 D#0(1)"));
  const auto reliable = client.TakeReliable();
  EXPECT_THAT(summaries(reliable),
              ElementsAre("12 32767", "41 32768 big", testing::StartsWith("30 "), "1 E#0(1)", "1 #7(2)"));
  EXPECT_EQ(Codec::Protobuf::Decode<Operation>(reliable.at(2).Payload()).Cmd, 3);
  // For raw bytes command 4 is replaced by 12, the default, while 5 is kept.
  EXPECT_EQ(SendBuffer(4, Bytes()).cmd, 12);
  EXPECT_EQ(SendBuffer(5, Bytes()).cmd, 5);
}

TEST_F(Sending, RefusesWhatIsTooLargeOrFindsTheQueueFull) {
  client.MTU = 2;
  // A frame has at most 65535 chunks. At 2 bytes each that is 131,070 bytes, 6 of which go to the
  // record's head, so the first record just fits and the second is refused.
  for (const std::size_t extra : {0, 1}) client.SendRT(Bytes(2 * 65535 - 6 + extra));
  EXPECT_EQ(client.TakeReliable().size(), 1u);
  EXPECT_EQ(log.Count("[Error] 数据太大，请分段发送!"), 1);

  // A plain record has to leave room in its datagram for the heads of the packet and of the record.
  for (const std::size_t bytes : {65495, 65496, 65507, 65508}) client.Send(Bytes(bytes));
  EXPECT_EQ(log.Count("[Error] 数据过大, 请使用SendRT发送..."), 2);
  EXPECT_EQ(log.Count("[Error] 数据太大，请分段发送!"), 2);
  client.SendDirect();
  ASSERT_FALSE(client.datagrams.empty());
  EXPECT_EQ(client.datagrams.back().size(), 65507u);
  EXPECT_THAT(client.TakePlain(), IsEmpty());

  // The queue holds 65535 records; the last of these is refused and logged.
  for (int i = 0; i < 65536; ++i) client.Send(Bytes());
  EXPECT_EQ(client.TakePlain().size(), 65535u);
  EXPECT_EQ(log.Count("[Error] 数据缓存列表超出限制!"), 1);
}

// Zeros up to 65,507 bytes shrink and are taken, although without compression the limit is 65,495.
// Noise of 65,496 bytes is refused, and 65,508 is too long whatever it would shrink to.
TEST_F(Sending, WithCompressionAPlainRecordIsJudgedByTheDatagramThatCarriesIt) {
  client.ByteCompression = true;
  const std::vector<std::size_t> zeros = {60000, 65495, 65496, 65500, 65507};
  for (const std::size_t bytes : zeros) client.Send(Bytes(bytes));
  Bytes noise(65496);
  std::uint32_t seed = 1;
  // The top byte of a generator with a fixed seed is the same noise on each run.
  for (std::uint8_t& byte : noise) byte = static_cast<std::uint8_t>((seed = seed * 1664525 + 1013904223) >> 24);
  client.Send(noise);  // Gzip makes it longer still.
  client.Send(Bytes(65508));
  EXPECT_EQ(log.Count("[Error] 数据过大, 请使用SendRT发送..."), 1);
  EXPECT_EQ(log.Count("[Error] 数据太大，请分段发送!"), 1);

  // Each record is large enough to end its packet, and so takes a pass of its own.
  for (std::size_t pass = 0; pass < zeros.size(); ++pass) client.SendDirect();
  std::vector<std::size_t> carried;
  for (const Bytes& datagram : client.datagrams) {
    ASSERT_LE(datagram.size(), 65507u);
    if (datagram.size() == 6) continue;  // The flush ahead of a record that would bring a packet past 50000 bytes.
    const Bytes body = Share::UnZipHelper::Decompress(ByteView(datagram).subspan(6));
    // The head gives the length of the compressed body, not of what it unpacks to.
    EXPECT_EQ(IntegerAt<std::int32_t>(datagram, 0), static_cast<std::int32_t>(datagram.size() - 6));
    EXPECT_EQ(body, RecordOf(NetCmd::OtherCmd, Bytes(body.size() - 6)));
    carried.push_back(body.size() - 6);
  }
  EXPECT_EQ(carried, zeros);
}

TEST_F(Sending, APassSendsThePlainQueueThenOneChunkAndReportsItsProgress) {
  std::vector<float> progress;
  client.OnSendRTProgress.Add([&](Share::RTProgress report) { progress.push_back(report.progress); });
  client.SendRT(40, Bytes(3000));
  client.Send(41, Bytes{7});
  client.SendDirect();
  ASSERT_EQ(client.datagrams.size(), 2u);
  EXPECT_EQ(Bytes(client.datagrams[0].begin() + 6, client.datagrams[0].end()), RecordOf(41, {7}));
  // Packet head, record head, chunk head and 1300 bytes of data. The plain record went first
  // although it was queued second.
  EXPECT_EQ(client.datagrams[1].size(), 6u + 6 + 16 + 1300);

  // Acknowledges chunk 0 of frame 0. The record has 3006 bytes with its head and so takes three
  // chunks, and one of three is 33.3 percent.
  client.Receive(RecordOf(16, Pack(0, std::uint16_t{0})));
  client.SendDirect();
  Tick();
  EXPECT_THAT(progress, ElementsAre(33.333336f));
}

class Lockstep : public Bench {
 protected:
  // The lists are all received before the single tick, so the main thread meets them together and
  // in this order.
  void Arrive(std::initializer_list<std::uint16_t> frames) {
    for (const auto frame : frames) client.Receive(RecordOf(19, Codec::Protobuf::Encode(OperationList(frame))));
    Tick();
  }

  [[nodiscard]] std::vector<int> Kept() const {
    std::vector<int> frames;
    for (const OperationList& list : client.Snapshots) frames.push_back(list.frame);
    return frames;
  }
};

TEST_F(Lockstep, PacksOperationsFiveHundredToAListAndLosesNone) {
  // With nothing to send no list may go out; an empty one would show up among the sizes below,
  // with the wrong frame.
  client.SendOperations();
  client.Frame = 9;
  client.AddOperations(std::vector<Operation>(1200, Operation(3)));
  client.AddOperation("Cheer", {1});
  client.SendOperations();
  std::vector<std::size_t> sizes;
  OperationList last;
  for (const RPCModel& model : client.TakeReliable()) {
    last = Codec::Protobuf::Decode<OperationList>(model.Payload());
    EXPECT_EQ(last.frame, 9);
    sizes.push_back(last.Entries().size());
  }
  EXPECT_THAT(sizes, ElementsAre(500, 500, 201));
  EXPECT_EQ(Share::NetConvert::Deserialize(*last.Entries().back().buffer).name, "Cheer");

  client.SendOperationReliable = false;
  // The shorter operation goes out plain as asked. The longer one exceeds what a datagram can
  // carry and takes the reliable channel all the same.
  for (const std::size_t size : {10, 100'000}) {
    client.AddOperation(Operation(3, Bytes(size)));
    client.SendOperations();
  }
  EXPECT_THAT(CommandsOf(client.TakePlain()), ElementsAre(19));
  EXPECT_GT(client.TakeReliable().at(0).count, 100'000);
}

TEST_F(Lockstep, AGapAsksOnceAndOnlyTheListsInTurnFillIt) {
  int raised = 0;
  client.OnOperationSync.Add([&](const OperationList&) { ++raised; });
  // List 2 is due when 4 arrives, so 4 and 5 are not kept, and only one request, from 2 on, is
  // sent for both. The event is still raised for each of the four.
  Arrive({0, 1, 4, 5});
  EXPECT_EQ(raised, 4);
  EXPECT_THAT(Kept(), ElementsAre(0, 1));
  EXPECT_TRUE(log.Has("[Log] 帧错误:2 - 5"));
  const auto requests = client.TakeReliable();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].func, "FillFrame");
  EXPECT_EQ(requests[0].pars.at(0).Get<std::uint16_t>(), 2);

  // The answer holds lists 1, 2, 4, 3, 4 and 6. List 1 is past and the first 4 comes too early; 2,
  // 3 and the second 4 are each in turn, and 6 is not, as 5 is missing.
  client.Receive(RecordOf(30, Hex("0A 02 08 01  0A 02 08 02  0A 02 08 04  0A 02 08 03  0A 02 08 04  0A 02 08 06")));
  Tick();
  EXPECT_THAT(Kept(), ElementsAre(0, 1, 2, 3, 4));
  EXPECT_TRUE(Until(client, [&] { return client.IsFillFrame.load(); }));
}

TEST_F(Lockstep, ListZeroRestartsAtOnceAndAListFromThePastAfterAPause) {
  // List 9 leaves a gap open, and the two assignments add stale state. The new list 0 has to clear
  // all of it, or 0, 1 and 2 would not be the only lists kept.
  Arrive({0, 1, 2, 9});
  client.StartBattle = true;
  client.CurrentViewFrame = 70'000;
  Arrive({0, 1, 2});
  EXPECT_THAT(Kept(), ElementsAre(0, 1, 2));
  EXPECT_TRUE(client.IsFillFrame && !client.StartBattle && client.CurrentViewFrame == 0);

  // List 3 is due, so 1 lies in the past. The client stops updating at first and empties its lists
  // only after a pause, which is why the checks after this one wait.
  Arrive({1, 3});
  EXPECT_TRUE(log.Has("[Log] 客户端帧大于服务器帧 3 1"));
  EXPECT_FALSE(client.StartUpdateFrame);
  EXPECT_TRUE(Until(client, [&] { return log.Has("清空帧缓存"); }));
  EXPECT_THAT(Kept(), IsEmpty());
  EXPECT_TRUE(client.StartUpdateFrame && client.Frame == 0);
}

TEST_F(Lockstep, OnTheReceiveThreadListsAreOnlyAnnounced) {
  int raised = 0;
  client.OnOperationSync.Add([&](const OperationList&) { ++raised; });
  client.OperationSyncInThread = true;
  // The event is raised inside Receive, before any tick, and the list is not kept even after one.
  client.Receive(RecordOf(19));
  EXPECT_EQ(raised, 1);
  Tick();
  EXPECT_THAT(Kept(), IsEmpty());
}

}  // namespace
}  // namespace Net::Client
