#include <gmock/gmock.h>

#include <map>

#include "net/wire/Channel.h"
#include "net/wire/Fields.h"
#include "net/wire/Models.h"
#include "platform/base/Errors.h"
#include "support/Hex.h"
#include "support/LogCapture.h"

namespace Net::Wire {
namespace {

using namespace std::chrono_literals;
using Share::NetCmd;
using testing::ElementsAre;
using Testing::Hex;
using testing::IsEmpty;
using testing::Not;
using Testing::ToHex;

/// Seals a chunk's packet by leaving it as it is.
const auto kAsItIs = [](Bytes packet) { return packet; };

class ReliableChannel : public testing::TestWithParam<Testing::Link> {};
INSTANTIATE_TEST_SUITE_P(Links, ReliableChannel, testing::ValuesIn(Testing::kLinks), testing::PrintToStringParamName());

/// Sends a body of each size both ways, one a step, and expects each end to deliver them all once and in order.
void ExpectDeliveredBothWays(Simulation& net, std::initializer_list<int> sizes) {
  std::vector<Bytes> sent;
  for (const int size : sizes) {
    sent.push_back(Pattern(size, size));
    net.client.Queue(sent.back());
    net.server.Queue(sent.back());
    net.Step();
  }
  ASSERT_TRUE(net.RunUntilIdle());
  EXPECT_TRUE(net.server.delivered == sent);
  EXPECT_TRUE(net.client.delivered == sent);
}

TEST_P(ReliableChannel, DeliversEverySizeOnceAndInOrderBothWays) {
  Simulation net(GetParam(), /*seed=*/7);
  net.server.compress = true;
  ExpectDeliveredBothWays(net, {1, kMtu - 6, kMtu - 5, 5 * kMtu, 1 << 20, 2, 40 * kMtu, 3});
}

TEST_P(ReliableChannel, CarriesAMinuteOfLockstepTraffic) {
  Simulation net(GetParam(), /*seed=*/11);
  std::vector<Bytes> sent;
  for (std::uint32_t ms = 0; ms < 60'000; ++ms, net.Step()) {
    if (ms % 33 != 0) continue;
    sent.push_back(Pattern(20 + ms % 200, ms));
    net.client.Queue(sent.back());
    net.server.Queue(sent.back());
  }
  EXPECT_GT(net.client.delivered.size() + 100, sent.size()) << "the channel has fallen behind";
  ASSERT_TRUE(net.RunUntilIdle());
  EXPECT_TRUE(net.server.delivered == sent);
  EXPECT_TRUE(net.client.delivered == sent);
  if (GetParam().lossPercent + GetParam().jitterMs == 0) {
    EXPECT_TRUE(std::filesystem::is_empty(net.folder.Path())) << "frames that come in order need no spill file";
  }
}

// Frames that the sender makes one after another, each far longer than what may wait, with small ones between them
// that a lost datagram lets the long ones overtake.
TEST_P(ReliableChannel, TakesEachNextFrameHoweverLongAndLetsLaterOnesWaitForRoom) {
  Simulation net(GetParam(), /*seed=*/13);
  net.client.settings.MaxPendingBytes = net.server.settings.MaxPendingBytes = 64 << 10;
  ExpectDeliveredBothWays(net, {1, 300'000, 2, 100'000, 3, 5 * kMtu, 200'000, 4});
}

class Sender : public testing::Test {
 protected:
  void Add(ByteView body, int mtu = kMtu) { sender.AddFrame(body, mtu, {}); }

  /// The chunks that one pass sends, as "frame.index".
  std::vector<std::string> Pass(Duration at, SendBudget budget = SendBudget::OfServer(kMtps)) {
    std::vector<std::string> sent;
    sender.ApplyFeedback([&](int done, int total) { progress.emplace_back(done, total); });
    sender.SendDue(TimePoint(at), /*rtoMs=*/50, budget, kAsItIs, [&](ByteView packet) {
      const Chunk chunk = ParseChunk(packet.subspan(kRecordHeadBytes), kMtu).value();
      sent.push_back(fmt::format("{}.{}", chunk.frame, chunk.index));
    });
    return sent;
  }

  void Acknowledge(std::uint32_t frame, std::uint16_t index) {
    sender.TakeFeedback(NetCmd::ReliableCallback, PackChunkId(frame, index));
  }

  ReliableSender sender;
  std::vector<std::pair<int, int>> progress;
};

TEST_F(Sender, WritesChunksInTheirKnownForm) {
  std::vector<std::string> packets;
  sender.AddFrame(Hex("0A 0B 0C"), /*mtu=*/2, Hex("00 00 00 00 00 0D"));
  sender.SendDue(
      {}, 50, SendBudget::OfServer(kMtps),
      [](Bytes packet) { return SealPacket(std::move(packet), kHeadBytes, false); },
      [&](ByteView packet) { packets.push_back(ToHex(packet)); });
  EXPECT_THAT(packets,
              ElementsAre("18 00 00 00 00 0D 4A 0F 12 00 00 00 00 00 02 00 02 00 00 00 03 00 00 00 00 00 00 00 0A 0B",
                          "17 00 00 00 00 0D 4A 0F 11 00 00 00 01 00 02 00 01 00 00 00 03 00 00 00 00 00 00 00 0C"));
}

// Sealing may gzip each chunk, which for the longest frame takes far longer than a pass should: the rest of the
// channel, pings included, waits for the pass.
TEST_F(Sender, AChunkIsSealedOnceAndOnlyAsItFirstGoes) {
  Add(Bytes(100 * kMtu));
  int sealed = 0;
  const auto counting = [&](Bytes packet) {
    ++sealed;
    return packet;
  };
  int sent = 0;
  sender.SendDue(TimePoint(0ms), 50, SendBudget::OfServer(kMtps), counting, [&](ByteView) { ++sent; });
  EXPECT_GT(sent, 0);
  EXPECT_LT(sent, 100) << "the window holds the rest back";
  EXPECT_EQ(sealed, sent);
  sender.SendDue(TimePoint(50ms), 50, SendBudget::OfServer(kMtps), counting, [&](ByteView) { ++sent; });
  EXPECT_EQ(sent, 2 * sealed) << "resent as they went";
}

TEST_F(Sender, ResendsOnTimeOutAndOnRequestUntilAcknowledged) {
  Add(Bytes(2 * kMtu + 1));
  Add({});
  Add(Bytes(kMtu));
  EXPECT_THAT(Pass(0ms), ElementsAre("0.0", "0.1", "0.2", "1.0"));
  EXPECT_THAT(Pass(49ms), IsEmpty());
  EXPECT_EQ(sender.NextDue(), TimePoint(50ms));

  for (const auto& [frame, index] : {std::pair{0, 1}, {0, 1}, {0, 3}, {7, 0}}) Acknowledge(frame, index);
  EXPECT_THAT(Pass(50ms), ElementsAre("0.0", "0.2", "1.0"));
  EXPECT_THAT(progress, ElementsAre(std::pair(1, 3))) << "measured against its own frame, and only once";

  sender.TakeFeedback(NetCmd::TakeFrame, PackChunkId(0, 2));
  EXPECT_THAT(Pass(51ms), ElementsAre("0.2"));
  sender.TakeFeedback(NetCmd::TakeFrameList, PackFields(std::uint32_t{0}));
  EXPECT_THAT(Pass(52ms), ElementsAre("0.0", "0.2"));

  for (const auto& [frame, index] : {std::pair{1, 0}, {0, 0}, {0, 2}}) Acknowledge(frame, index);
  EXPECT_THAT(Pass(1s), IsEmpty());
  EXPECT_TRUE(sender.IsIdle());
}

// Each time-out in a row through which nothing is acknowledged doubles a chunk's wait, up to a second, and the oldest
// chunk's up to a fifth of a second; a peer heard again after a silence has what waited through it sent at once.
TEST_F(Sender, RepeatedTimeOutsBackOffUntilThePeerIsHeardAgain) {
  Add(Bytes(1));
  Add(Bytes(1));
  // The times, in milliseconds, at which each chunk goes, in passes made whenever the sender is next due, until
  // `chunk` has gone `times` times more.
  const auto sendTimes = [&](const std::string& chunk, int times) {
    std::map<std::string, std::vector<std::int64_t>> sent;
    while (std::ssize(sent[chunk]) < times) {
      const Duration at = std::max(sender.NextDue(), TimePoint()).time_since_epoch();
      for (const std::string& name : Pass(at)) {
        sent[name].push_back(std::chrono::duration_cast<std::chrono::milliseconds>(at).count());
      }
    }
    return sent;
  };
  auto sent = sendTimes("1.0", 7);
  EXPECT_THAT(sent["1.0"], ElementsAre(0, 50, 150, 350, 750, 1550, 2550));
  EXPECT_THAT(sent["0.0"], testing::IsSupersetOf({0, 50, 150, 350, 550, 750, 950, 2550}));

  EXPECT_FALSE(sender.NoteHeard(TimePoint(2500ms)) && sender.NoteHeard(TimePoint(2600ms)));
  EXPECT_TRUE(sender.NoteHeard(TimePoint(3200ms))) << "after more than half a second";
  EXPECT_THAT(Pass(3200ms), ElementsAre("0.0", "1.0"));
  EXPECT_THAT(sendTimes("1.0", 2)["1.0"], ElementsAre(3250, 3350));

  // A peer that acknowledges one chunk hears: the next time-out of the other starts a new row.
  Acknowledge(1, 0);
  EXPECT_THAT(sendTimes("0.0", 3)["0.0"], ElementsAre(3550, 3600, 3700));
}

// Four chunks of the largest size go at first; each acknowledgement frees its chunk and opens the window by as much,
// and a resend takes no more of it. A chunk that three later ones have overtaken goes again at once, and only once
// for that.
TEST_F(Sender, TheWindowBoundsWhatIsInFlightAndAnOvertakenChunkGoesAgainAtOnce) {
  Add(Bytes(10 * kMtu));
  EXPECT_THAT(Pass(0ms), ElementsAre("0.0", "0.1", "0.2", "0.3"));
  EXPECT_THAT(Pass(1ms), IsEmpty());
  EXPECT_THAT(Pass(50ms), ElementsAre("0.0", "0.1", "0.2", "0.3")) << "resends, and still no room";
  Acknowledge(0, 0);
  EXPECT_THAT(Pass(51ms), ElementsAre("0.4", "0.5"));
  Acknowledge(0, 4);
  Acknowledge(0, 5);
  // Of the resends at 50 ms, 0.1 has three later sends acknowledged (0.0 came before it), which cost the window an
  // eighth: room for three new chunks beside the three in flight.
  EXPECT_THAT(Pass(52ms), ElementsAre("0.1", "0.6", "0.7", "0.8"));
  EXPECT_THAT(Pass(53ms), IsEmpty());
  for (const int index : {1, 2, 3, 6, 7, 8}) Acknowledge(0, index);
  EXPECT_THAT(Pass(54ms), ElementsAre("0.9"));
  Acknowledge(0, 9);
  EXPECT_THAT(Pass(55ms), IsEmpty());
  EXPECT_TRUE(sender.IsIdle());
}

TEST_F(Sender, OnlyAnAcknowledgementOfWhatWentOutCounts) {
  Add(Bytes(1));
  Acknowledge(0, 0);
  EXPECT_FALSE(sender.HasBeenAcknowledged()) << "a guess";
  EXPECT_THAT(Pass(0ms), ElementsAre("0.0")) << "which takes nothing off";
  Add(Bytes(1));
  Acknowledge(1, 0);
  EXPECT_FALSE(sender.HasBeenAcknowledged());
  Acknowledge(0, 0);
  EXPECT_TRUE(sender.HasBeenAcknowledged());
  sender.Reset();
  EXPECT_TRUE(sender.HasBeenAcknowledged());
}

TEST_F(Sender, WhatTheAllowanceCannotCoverStaysDueUntilItGrows) {
  Add(Bytes(kMtu));
  Add(Bytes(kMtu));
  constexpr int kChunkPacketBytes = kMtu + 22;  // With the heads of record and chunk.
  SendBudget budget = SendBudget::OfServer(kMtps);
  budget.allowance = kChunkPacketBytes + 100;
  EXPECT_THAT(Pass(0ms, budget), ElementsAre("0.0"));
  EXPECT_TRUE(sender.IsHeld());
  budget.allowance = 100;
  EXPECT_THAT(Pass(1ms, budget), IsEmpty());
  budget.allowance = kChunkPacketBytes;
  EXPECT_THAT(Pass(2ms, budget), ElementsAre("1.0")) << "at once, rather than after a time-out";
  EXPECT_FALSE(sender.IsHeld());
  EXPECT_EQ(sender.NextDue(), TimePoint(50ms));
}

TEST_F(Sender, IgnoresFeedbackThatIsCutShort) {
  Add(Bytes(1));
  EXPECT_THAT(Pass(0ms), ElementsAre("0.0"));
  const Bytes id = PackChunkId(0, 0);
  for (const std::uint8_t cmd : {NetCmd::ReliableCallback, NetCmd::TakeFrame, NetCmd::TakeFrameList}) {
    sender.TakeFeedback(cmd, ByteView(id).first(cmd == NetCmd::TakeFrameList ? 3 : 5));
  }
  EXPECT_THAT(Pass(1ms), IsEmpty());
  EXPECT_THAT(Pass(50ms), ElementsAre("0.0")) << "still unacknowledged";
  EXPECT_THAT(progress, IsEmpty());
}

// Were each request to walk the frame, this would take the test past its time limit.
TEST_F(Sender, AFloodOfRequestsForALargeFrameCostsNoMoreThanOne) {
  sender.AddFrame(Bytes(kMaxChunksPerFrame), /*mtu=*/1, {});
  for (int pass = 0; pass < 20; ++pass) {
    for (int i = 0; i < 100'000; ++i) sender.TakeFeedback(NetCmd::TakeFrameList, PackFields(std::uint32_t{0}));
    sender.ApplyFeedback([](int, int) {});
  }
  EXPECT_EQ(sender.NextDue(), TimePoint::min());
}

TEST_F(Sender, EachEndKeepsItsOwnBudget) {
  Add(Bytes(4 * kMtu));
  EXPECT_THAT(Pass(0ms, SendBudget::OfClient(kMtps)), ElementsAre("0.0"));
  EXPECT_THAT(Pass(1ms, SendBudget::OfServer(2000)), ElementsAre("0.1"));
  EXPECT_THAT(Pass(2ms, SendBudget::OfServer(2000)), ElementsAre("0.3")) << "0.2 waits for its time-out";
}

TEST_F(Sender, TheWindowClosesAtEachLimitAndAResetOpensIt) {
  Add(Bytes(5 * kMtu));
  EXPECT_TRUE(sender.MayAddFrame(/*oneAtATime=*/false));
  EXPECT_FALSE(sender.MayAddFrame(/*oneAtATime=*/true));
  Add(Bytes(5 * kMtu + 1));
  EXPECT_FALSE(sender.MayAddFrame(false));

  Acknowledge(0, 0);
  sender.Reset();
  Add(Bytes(1));
  EXPECT_THAT(Pass(0ms), ElementsAre("0.0")) << "the old acknowledgement must not count for the new frame";
  while (sender.MayAddFrame(false)) Add(Bytes(1));
  EXPECT_EQ(sender.FramesInFlight(), 101u);
}

TEST_F(Sender, AFrameNeverExceedsItsChunkCount) {
  const Testing::LogCapture log;
  Bytes body;
  for (const int size : {40000, 25523, 1, 65530, 65529}) AppendRecord(body, {false, 40, Bytes(size)});
  std::vector<int> frameBytes;
  sender.AddFrame(body, /*mtu=*/1, {});
  for (bool isSending = true; isSending;) {
    isSending = false;
    sender.ApplyFeedback([](int, int) {});
    sender.SendDue({}, 50, SendBudget::OfServer(1 << 30), kAsItIs, [&](ByteView packet) {
      const Chunk chunk = ParseChunk(packet.subspan(kRecordHeadBytes), 1).value();
      if (chunk.index == 0) frameBytes.push_back(chunk.frameBytes);
      Acknowledge(chunk.frame, chunk.index);
      isSending = true;
    });
  }
  EXPECT_THAT(frameBytes, ElementsAre(65535, 7, 65535));
  EXPECT_THAT(log.Lines(), ElementsAre("[Error] 数据太大，请分段发送!"));
}

class SendPass : public testing::Test {
 protected:
  /// The datagrams of one pass, in hex.
  std::vector<std::string> Pass(End end = End::Server) {
    std::vector<std::string> sent;
    SendReliable(sender, models, rtoMs, {settings, clock, end, /*fixedRtoMs=*/20},
                 {.writeHead = [](Bytes& head) { head = Hex("00 00 00 00 00 0D"); },
                  .writeBody = [&](Bytes& body, int count) { WriteBody(body, models, count, serialize); },
                  .seal = [](Bytes packet) { return SealPacket(std::move(packet), kHeadBytes, false); },
                  .progress = [](int, int) {},
                  .isBacklogged = [&] { return backlogged; },
                  .send = [&](ByteView packet) { sent.push_back(ToHex(packet)); }});
    return sent;
  }

  static constexpr auto serialize = [](const Share::RPCModel&) { return Bytes(); };
  ChannelSettings settings;
  ManualClock clock;
  ModelQueue models;
  ReliableSender sender;
  std::atomic<double> rtoMs = 50;
  bool backlogged = false;
};

TEST_F(SendPass, CutsQueuedRecordsIntoChunksOfTheirKnownForm) {
  settings.MTU = 4;
  models.Enqueue(RawModel(40, Hex("0A 0B")));
  EXPECT_THAT(Pass(), ElementsAre("1A 00 00 00 00 0D 4A 0F 14 00 00 00 00 00 02 00 04 00 00 00 08 00 00 00 00 00 00 00 "
                                  "4A 28 02 00",
                                  "1A 00 00 00 00 0D 4A 0F 14 00 00 00 01 00 02 00 04 00 00 00 08 00 00 00 00 00 00 00 "
                                  "00 00 0A 0B"));
  EXPECT_EQ(models.Count(), 0);
}

TEST_F(SendPass, SendsByItsOwnClockAndNotWhileBacklogged) {
  for (int i = 0; i < 3; ++i) models.Enqueue(RawModel(40, Bytes(1000)));
  backlogged = true;
  EXPECT_THAT(Pass(), IsEmpty());
  EXPECT_EQ(sender.FramesInFlight(), 1u);

  backlogged = false;
  EXPECT_EQ(Pass(End::Client).size(), 1u) << "a client's share of its budget";
  EXPECT_EQ(Pass().size(), 2u) << "held back, so still due";
  clock.Advance(49ms);
  EXPECT_THAT(Pass(), IsEmpty());
  clock.Advance(1ms);
  EXPECT_EQ(Pass().size(), 3u) << "50 ms after they went";
  clock.Advance(99ms);
  EXPECT_THAT(Pass(), IsEmpty());
  clock.Advance(1ms);
  EXPECT_EQ(Pass().size(), 3u) << "then twice as long";

  settings.RTOMode = Share::RTOMode::Fixed;
  clock.Advance(199ms);
  EXPECT_THAT(Pass(), IsEmpty());
  EXPECT_EQ(rtoMs, 20);
  clock.Advance(1ms);
  EXPECT_EQ(Pass().size(), 3u) << "as planned when they went";
  clock.Advance(159ms);
  EXPECT_THAT(Pass(), IsEmpty());
  clock.Advance(1ms);
  EXPECT_EQ(Pass().size(), 3u) << "the fixed 20 ms, doubled three times";
}

// A client sends each chunk again after `RTO` under `RTOMode::Fixed`, and after the measured round trip plus 100 ms
// otherwise, and twice as long after each time-out in a row, up to a second; the oldest chunk up to a fifth of one.
TEST_F(SendPass, AClientBacksOffFromItsTimeOutInEitherMode) {
  struct Case {
    Share::RTOMode mode;
    std::int64_t rtoMs;  // The fixed 20 ms, or the 140 ms that a round trip of 40 ms gives.
  };
  for (const auto& [mode, rto] : {Case{Share::RTOMode::Fixed, 20}, Case{Share::RTOMode::Variable, 140}}) {
    SCOPED_TRACE(rto);
    settings.RTOMode = mode;
    rtoMs = 140;
    sender.Reset();
    const TimePoint start = clock.Now();
    std::map<char, std::vector<std::int64_t>> sent;  // By frame.
    for (int ms = 0; ms <= 3000; ++ms, clock.Advance(1ms)) {
      if (ms <= 1) models.Enqueue(RawModel(40, Bytes(10)));
      for (const std::string& packet : Pass(End::Client)) {
        sent[packet.at(73)].push_back(
            std::chrono::duration_cast<std::chrono::milliseconds>(clock.Now() - start).count());
      }
    }
    const auto expected = [&](std::int64_t first, std::int64_t ceiling) {
      std::vector<std::int64_t> times;
      for (std::int64_t at = first, wait = rto; at <= 3000; at += wait, wait = std::min(2 * wait, ceiling)) {
        times.push_back(at);
      }
      return times;
    };
    EXPECT_EQ(sent['0'], expected(0, std::max<std::int64_t>(rto, 200)));
    EXPECT_EQ(sent['1'], expected(1, 1000));
  }
}

class Receiver : public testing::Test {
 protected:
  static constexpr int kTinyMtu = 2;

  Receiver() { receiver.Spill().SetPath(folder / "sub" / "spill"); }

  static Bytes Payload(const Chunk& chunk) {
    Bytes record;
    AppendChunkRecord(record, chunk);
    return CopyOf(ByteView(record).subspan(kRecordHeadBytes));
  }

  /// Returns the replies, as "command:payload".
  std::vector<std::string> Feed(ByteView payload, Duration at = 0ms) {
    std::vector<std::string> replies;
    receiver.Receive(
        payload, TimePoint(at), {kTinyMtu, /*rtoMs=*/50, maxPendingBytes, nextFrameMayFillTheChannel},
        {.reply = [&](std::uint8_t cmd, Bytes reply) { replies.push_back(fmt::format("{}:{}", cmd, ToHex(reply))); },
         .progress = [&](int, int) { ++reports; },
         .deliver =
             [&](ByteView body) {
               delivered.emplace_back(AsText(body));
               onDeliver();
             }});
    return replies;
  }

  std::vector<std::string> Feed(std::uint32_t frame, std::uint16_t index, std::string_view body, Duration at = 0ms) {
    const auto count = static_cast<std::uint16_t>((body.size() + 1) / kTinyMtu);
    const auto size = static_cast<std::int32_t>(body.size());
    return Feed(Payload({frame, index, count, size, AsBytes(body.substr(index * kTinyMtu, kTinyMtu))}), at);
  }

  Testing::TempFolder folder;
  ReliableReceiver receiver;
  std::int64_t maxPendingBytes = kDefaultMaxPendingBytes;
  bool nextFrameMayFillTheChannel = false;
  std::function<void()> onDeliver = [] {};
  std::vector<std::string> delivered;
  int reports = 0;
};

TEST_F(Receiver, AcknowledgesAsksForGapsAndDeliversInOrder) {
  EXPECT_THAT(Feed(1, 0, "z"), ElementsAre("16:01 00 00 00 00 00", "27:00 00 00 00"));
  EXPECT_THAT(Feed(0, 2, "abcde"), ElementsAre("16:00 00 00 00 02 00", "26:00 00 00 00 00 00"));
  EXPECT_THAT(Feed(0, 0, "abcde", 49ms), ElementsAre("16:00 00 00 00 00 00"));
  EXPECT_THAT(Feed(0, 0, "abcde", 50ms), ElementsAre("16:00 00 00 00 00 00", "26:00 00 00 00 01 00"));
  EXPECT_THAT(delivered, IsEmpty());
  EXPECT_THAT(Feed(0, 1, "abcde"), ElementsAre("16:00 00 00 00 01 00"));
  EXPECT_THAT(Feed(1, 0, "z"), ElementsAre("16:01 00 00 00 00 00"));
  EXPECT_THAT(delivered, ElementsAre("abcde", "z"));
  EXPECT_EQ(reports, 4);

  using std::filesystem::perms;
  EXPECT_EQ(status(folder / "sub" / "spill").permissions(), perms::owner_read | perms::owner_write);
}

TEST_F(Receiver, DropsChunksThatContradictThemselvesOrTheirFrame) {
  Feed(0, 0, "abcde");
  const ByteView two = AsBytes("xx");
  Bytes falseLength = Payload({0, 1, 3, 5, two});
  falseLength[4] = 200;
  for (const Bytes& bad :
       {falseLength, Payload({0, 3, 3, 5, two}), Payload({0, 1, 3, 5, two.first(1)}), Payload({0, 2, 3, 5, two}),
        Payload({0, 1, 3, 6, two}), Payload({0, 0, 1, 2, two}), Payload({1, 0, 1, INT32_MAX, two}),
        Payload({1, 0, 1, -2, two}), Payload({1, 0, 0, 0, {}})}) {
    EXPECT_THAT(Feed(bad), IsEmpty()) << ToHex(bad);
  }
  Feed(0, 1, "abcde");
  Feed(0, 2, "abcde");
  EXPECT_THAT(delivered, ElementsAre("abcde"));
}

TEST_F(Receiver, AboveItsLimitTakesOnlyTheNextFrame) {
  maxPendingBytes = 10'000;
  for (std::uint32_t frame = 1; frame < 1000; ++frame) Feed(frame, 0, "x");
  const std::size_t waiting = receiver.FramesWaiting();
  EXPECT_THAT(waiting, testing::AllOf(testing::Gt(0u), testing::Lt(100u)));
  EXPECT_THAT(Feed(1000, 0, "x"), IsEmpty());

  Feed(0, 1, "abc");
  Feed(0, 0, "abc");
  EXPECT_EQ(delivered.size(), waiting + 1);
  EXPECT_THAT(Feed(1000, 0, "x"), testing::Not(IsEmpty())) << "delivery makes room again";
}

TEST_F(Receiver, CountsTheNextFrameAgainstItsLimitToo) {
  maxPendingBytes = 2'000;
  const auto chunk = [](std::uint32_t frame, std::uint16_t count) {
    return Payload({frame, 0, count, count * kTinyMtu, AsBytes("xx")});
  };
  // The next frame, declaring more than the whole limit: no chunk of it is taken, and the peer has to go.
  EXPECT_THAT(Feed(chunk(0, 65535)), IsEmpty());
  EXPECT_TRUE(receiver.IsOverBudget());
  EXPECT_EQ(receiver.FramesWaiting(), 0u);

  receiver.Reset();
  EXPECT_FALSE(receiver.IsOverBudget());
  // Later frames take at most half, so that a next frame of up to half the limit always finds room.
  std::uint32_t later = 1;
  while (!Feed(chunk(later, 100)).empty()) ++later;
  EXPECT_FALSE(receiver.IsOverBudget()) << "a later frame waits for room";
  EXPECT_EQ(later, 2u) << "712 of 2000 bytes per frame";
  EXPECT_THAT(Feed(chunk(0, 250)), Not(IsEmpty()));
  EXPECT_THAT(Feed(chunk(2, 1)), IsEmpty()) << "the next frame's room counts";
  EXPECT_FALSE(receiver.IsOverBudget());
}

TEST_F(Receiver, ThenTheNextFrameMayBeTheLargestWhileLaterOnesWaitForRoom) {
  maxPendingBytes = 2'000;
  nextFrameMayFillTheChannel = true;
  const std::string largest(kTinyMtu * kMaxChunksPerFrame, 'n');
  const std::string later(200, 'l');  // 712 bytes counted, so that a second one finds no room.
  const auto feedWhole = [&](std::uint32_t frame, const std::string& body) {
    for (std::uint16_t index = 0; index * kTinyMtu < body.size(); ++index) {
      ASSERT_THAT(Feed(frame, index, body), Not(IsEmpty())) << frame << "." << index;
    }
  };
  EXPECT_THAT(Feed(1, 0, later), Not(IsEmpty()));
  EXPECT_THAT(Feed(2, 0, later), IsEmpty());
  EXPECT_THAT(Feed(3, 0, largest), IsEmpty());

  feedWhole(0, largest);
  EXPECT_THAT(delivered, ElementsAre(largest));
  feedWhole(1, later);
  feedWhole(2, later);
  feedWhole(3, largest);
  EXPECT_EQ(delivered, (std::vector{largest, later, later, largest}));
  EXPECT_FALSE(receiver.IsOverBudget());
  EXPECT_EQ(receiver.SpillBytes(), 0);
}

// As when a login's datagram is lost and a large frame after it comes first: once the peer is trusted, that frame fits.
TEST_F(Receiver, AFrameThatWaitsBehindTheNextIsJudgedByTheRulesOfWhenItIsNext) {
  maxPendingBytes = 2'000;
  const std::string large(3'000, 'n');
  EXPECT_THAT(Feed(1, 0, large), IsEmpty());
  EXPECT_FALSE(receiver.IsOverBudget());
  Feed(0, 1, "login");
  EXPECT_THAT(Feed(1, 1, large), IsEmpty()) << "nor beside a next frame that has begun";
  EXPECT_FALSE(receiver.IsOverBudget());
  Feed(0, 0, "login");
  Feed(0, 2, "login");
  EXPECT_THAT(delivered, ElementsAre("login"));

  nextFrameMayFillTheChannel = true;
  for (std::uint16_t index = 0; index < 1'500; ++index) Feed(1, index, large);
  EXPECT_THAT(delivered, ElementsAre("login", large));
  EXPECT_FALSE(receiver.IsOverBudget());
}

TEST_F(Receiver, AFrameThatIsNeverDeliveredDoesNotLetTheFileGrow) {
  maxPendingBytes = 2'000;
  Feed(1'000'000, 0, "x");
  const std::string body(100, 'b');
  for (std::uint32_t frame = 0; frame < 100; ++frame) {
    Feed(frame + 1, 0, body);  // So that the frame that is delivered is not the last in the file.
    for (std::uint16_t index = 0; index < 50; ++index) Feed(frame, index, body);
  }
  EXPECT_EQ(delivered, std::vector(100, body));
  EXPECT_LE(file_size(folder / "sub" / "spill"), 2'100U);
}

TEST_F(Receiver, AHandlerCannotNestChunksOrHoldUpLaterFrames) {
  Feed(1, 0, "b");
  onDeliver = [&] {
    EXPECT_THAT(Feed(2, 0, "nested"), IsEmpty());
    throw FormatError("bad call");
  };
  EXPECT_THROW(Feed(0, 0, "a"), FormatError);
  EXPECT_THAT(delivered, ElementsAre("a", "b"));
}

TEST_F(Receiver, AResetForgetsPartialFrames) {
  Feed(0, 0, "x");
  Feed(1, 0, "old!");
  receiver.Reset();
  Feed(0, 0, "y");
  Feed(1, 1, "new?");
  Feed(1, 0, "new?");
  EXPECT_THAT(delivered, ElementsAre("x", "y", "new?"));
}

TEST_F(Receiver, DoesNotAcknowledgeWhatItCouldNotStore) {
  std::filesystem::create_symlink(folder / "victim", folder / "link");
  receiver.Spill().SetPath(folder / "link");
  EXPECT_THROW(Feed(0, 0, "abc"), IoError);
  EXPECT_FALSE(exists(folder / "victim"));

  std::filesystem::remove(folder / "link");
  Feed(0, 1, "abc");
  Feed(0, 0, "abc");
  EXPECT_THAT(delivered, ElementsAre("abc"));
}

}  // namespace
}  // namespace Net::Wire
