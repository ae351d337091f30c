#include <gmock/gmock.h>

#include "net/wire/Channel.h"
#include "net/wire/Fields.h"
#include "net/wire/Payloads.h"
#include "net/wire/RawHeaders.h"
#include "platform/base/Errors.h"
#include "serialization/UnZipHelper.h"
#include "support/Hex.h"
#include "support/LogCapture.h"

namespace Net::Wire {
namespace {

using namespace std::chrono_literals;
using Share::RPCModel;
using testing::ElementsAre;
using Testing::Hex;
using Testing::ToHex;

std::vector<int> CommandsOf(ByteView body, End reader = End::Client) {
  std::vector<int> commands;
  ReadBody(body, reader, [&](const Record& record) {
    commands.push_back(record.cmd);
    return record.cmd != 99;
  });
  return commands;
}

TEST(Packet, FixedFramesHaveTheirKnownBytes) {
  EXPECT_EQ(ToHex(FixedFrame(21, kDefaultCheckTable)), "06 00 00 00 00 0D 4A 15 00 00 00 00");
  EXPECT_EQ(ToHex(FixedFrame(20, kDefaultCheckTable, kMixedHeadBytes)),
            "06 00 00 00 00 0D 00 00 00 00 4A 14 00 00 00 00");
}

TEST(Packet, OnlyAWholePacketWithAGoodCheckPairIsOpened) {
  const Testing::LogCapture log;
  EXPECT_EQ(ToHex(OpenDatagram(Hex("01 00 00 00 FF 66 AA"), kHeadBytes, kCheck).value()), "AA");
  EXPECT_EQ(ToHex(OpenDatagram(Hex("01 00 00 00 01 B4 10 27 00 00 AA"), kMixedHeadBytes, kCheck).value()), "AA");
  EXPECT_TRUE(OpenDatagram(Hex("00 00 00 00 00 0D"), kHeadBytes, kCheck));
  for (const char* bad : {"", "00 00 00 00 00", "02 00 00 00 00 0D AA", "00 00 00 00 00 0D AA", "FF FF FF FF 00 0D",
                          "01 00 00 00 00 0E AA"}) {
    EXPECT_FALSE(OpenDatagram(Hex(bad), kHeadBytes, kCheck)) << bad;
  }
  EXPECT_THAT(log.Lines(), ElementsAre("[Error] CRC校验失败:"));
}

TEST(Packet, IsGzippedOnlyAboveAThousandBytes) {
  const auto sealed = [](std::size_t packetBytes) {
    Bytes packet;
    AppendHead(packet, kDefaultCheckTable);
    AppendRecord(packet, {false, 40, Bytes(packetBytes - 12)});
    return SealPacket(packet, kHeadBytes, /*compress=*/true);
  };
  EXPECT_EQ(sealed(1000).size(), 1000u);

  Bytes packet = sealed(1001);
  const ByteView body = OpenDatagram(packet, kHeadBytes, kCheck).value();
  EXPECT_EQ(ToHex(body.first(3)), "1F 8B 08");
  EXPECT_THAT(CommandsOf(body), ElementsAre(40));
  EXPECT_THROW(CommandsOf(body.first(body.size() - 9)), FormatError);
}

TEST(Record, AMalformedRecordEndsTheBody) {
  const std::string before = "4A 28 01 00 00 00 07 ";
  const std::string after = " 44 29 00 00 00 00";
  EXPECT_THAT(CommandsOf(Hex(before + after)), ElementsAre(40, 41));
  EXPECT_THAT(CommandsOf(Hex(before + "4A 63 00 00 00 00" + after)), ElementsAre(40, 99)) << "the handler said stop";
  EXPECT_THAT(CommandsOf(Hex(before + "4A 2A 00")), ElementsAre(40)) << "half a head";

  const Testing::LogCapture log;
  for (const char* bad : {"4B 2A 00 00 00 00", "4A 2A FA FF FF FF", "4A 2A FF FF FF 7F", "4A 2A 07 00 00 00"}) {
    EXPECT_THAT(CommandsOf(Hex(before + bad + after)), ElementsAre(40)) << bad;
  }
  EXPECT_THAT(log.Lines(), ElementsAre("[Error] [忽略]协议出错!"));
}

TEST(Record, AGzippedBodyCarriesNoMoreThanASenderCouldHavePacked) {
  Bytes records;
  for (int i = 0; i < 70'000; ++i) AppendRecord(records, {.cmd = 40});
  EXPECT_EQ(CommandsOf(Share::UnZipHelper::Compress(records)).size(), 65535U);

  Bytes chunks;
  for (const std::uint8_t cmd : {40, 15, 15}) AppendRecord(chunks, {false, cmd, Bytes(17)});
  EXPECT_THAT(CommandsOf(chunks), ElementsAre(40, 15, 15));
  EXPECT_THAT(CommandsOf(Share::UnZipHelper::Compress(chunks)), ElementsAre(40, 15));
}

TEST(Record, TheServerReadsNoBodyShorterThanARecordHead) {
  EXPECT_THAT(CommandsOf(Hex("4A 28 00 00 00 00"), End::Server), ElementsAre(40));
  EXPECT_THAT(CommandsOf(Hex("4A 28 00 00 00"), End::Server), ElementsAre());
  EXPECT_THAT(CommandsOf(Hex("4A 28 00"), End::Client), ElementsAre());
}

// A peer chooses every length, so each reader checks its own; none may abort.
TEST(Payloads, EachReaderRefusesBytesThatAreCutShort) {
  const Bytes five = Hex("01 02 03 04 05");
  EXPECT_FALSE(ParseChunkId(five));
  EXPECT_FALSE(ParseIdentity(Hex("10 27 00")));
  EXPECT_FALSE(IsPing(Hex("01 02 03 04 05 06 07")));
  EXPECT_FALSE(RoundTripMs(Hex("01 02 03 04 05 06 07"), TimePoint(1h), 10s));
  EXPECT_FALSE(ParseChunk(Hex("00 00 01 00 00 00 00 00 01 00 00 00 00 00 00"), kMtu));
  EXPECT_FALSE(ParseHead(five, kHeadBytes));
  EXPECT_FALSE(ParseHead(Hex("01 00 00 00 00 0D 10 27 00"), kMixedHeadBytes));
  EXPECT_FALSE(ReadField<std::int32_t>(five, 2));
  EXPECT_FALSE(ReadField<std::uint8_t>(five, SIZE_MAX));
  EXPECT_FALSE((ReadFields<std::uint32_t, std::uint16_t>(five)));

  const Share::AckQueue id = ParseChunkId(Hex("01 02 03 04 05 06")).value();
  EXPECT_EQ(id.frame, 0x04030201u);
  EXPECT_EQ(id.index, 0x0605);
  EXPECT_TRUE(IsPing(PackPing(TimePoint(1h))));
  EXPECT_EQ(ParseIdentity(Hex("10 27 00 00")).value().uid, 10000);
  EXPECT_EQ(ParseHead(Hex("01 00 00 00 00 0D 10 27 00 00"), kMixedHeadBytes).value().uid, 10000);
}

/// How many records each packet of one pass holds.
std::vector<std::size_t> RecordsPerPacket(ModelQueue& queue, const PacketLimits& limits) {
  const Bytes head = Pattern(limits.headBytes);
  std::vector<std::size_t> counts;
  const auto flush = [&](Bytes packet) {
    EXPECT_TRUE(std::equal(head.begin(), head.end(), packet.begin()));
    counts.push_back(CommandsOf(ByteView(packet).subspan(head.size())).size());
  };
  const auto serialize = [](const RPCModel& model) {
    if (model.func == "Throws") throw Error("no");
    return model.func == "Empty" ? Bytes() : Bytes(1);
  };
  Bytes packet = head;
  WriteBody(packet, queue, queue.Count(), serialize, limits, flush);
  flush(packet);
  return counts;
}

TEST(BodyWriter, CutsPacketsAtEachLimit) {
  struct Case {
    int records;
    std::size_t payloadBytes;
    PacketLimits limits;
    std::vector<std::size_t> expected;
  };
  for (const Case& row : {Case{2500, 1, PacketLimits::Plain(kHeadBytes, false, kMtu, 1000), {999, 1000, 501}},
                          Case{1, 60000, PacketLimits::Plain(kHeadBytes, false, kMtu, 1000), {0, 1}},
                          Case{3, 640, PacketLimits::Plain(kHeadBytes, true, kMtu, 1000), {2, 1}},
                          Case{3, 641, PacketLimits::Plain(kHeadBytes, true, kMtu, 1000), {1, 1, 1}},
                          Case{5, 20000, PacketLimits::Stream(kMixedHeadBytes), {2, 2, 1}}}) {
    ModelQueue queue;
    for (int i = 0; i < row.records; ++i) queue.Enqueue(RPCModel(40, Bytes(row.payloadBytes)));
    EXPECT_EQ(RecordsPerPacket(queue, row.limits), row.expected) << row.payloadBytes;
  }
}

TEST(BodyWriter, SkipsCallsThatDoNotSerializeAndStopsAfterBigData) {
  ModelQueue queue;
  for (const char* name : {"Good", "Empty", "Throws", "Good"}) queue.Enqueue(RPCModel(1, name, {}));
  RPCModel big(40, Bytes(1));
  big.bigData = true;
  queue.Enqueue(big);
  queue.Enqueue(RPCModel(41, Bytes(1)));

  EXPECT_THAT(RecordsPerPacket(queue, PacketLimits::Stream(kHeadBytes)), ElementsAre(3));
  EXPECT_EQ(queue.Count(), 1);
}

TEST(Payloads, ARoundTripMustBeOurOwn) {
  const TimePoint now(1h);
  EXPECT_EQ(RoundTripMs(PackPing(now - 40500us), now, 10s), 40.5);
  EXPECT_EQ(RoundTripMs(PackPing(now - 10s), now, 10s), 10000);
  for (const Bytes& stamp :
       {PackPing(now + 1ms), PackPing(now - 10001ms), PackFields(INT64_MIN), PackFields(INT64_MAX)}) {
    EXPECT_FALSE(RoundTripMs(stamp, now, 10s));
  }
}

TEST(Payloads, IdentitiesAndEndPointsHaveTheirKnownBytes) {
  EXPECT_EQ(ToHex(PackIdentity({10000, "a红"})), "10 27 00 00 61 00 A2 7E");
  EXPECT_EQ(ParseIdentity(Hex("10 27 00 00 61 00 A2 7E 01")).value().text, "a红\uFFFD");

  const Os::EndPoint point{Os::IpAddress::Loopback(), 6666};
  EXPECT_EQ(ToHex(PackEndPoint(point)), "04 7F 00 00 01 02 0A 1A");
  EXPECT_EQ(ParseEndPoint(Hex("04 7F 00 00 01 02 0A 1A")), point);
  EXPECT_THROW((void)ParseEndPoint(Hex("04 7F 00 00 01 03 00 00 01")), ArgumentOutOfRangeError);
  EXPECT_THROW((void)ParseEndPoint(Hex("04 7F 00")), Error);
}

TEST(RawHeaders, CarryTrueLengthsAndChecksums) {
  const RawDatagram datagram{{{0x0A000002}, 6666}, {{0x0A000005}, 50000}, AsBytes("abc")};
  const Bytes packet = PackRawDatagram(datagram);
  EXPECT_EQ(ToHex(packet),
            "45 00 00 1F 00 00 00 00 40 11 66 C8 0A 00 00 02 0A 00 00 05 1A 0A C3 50 00 0B 4A 14 61 62 63");

  const RawDatagram parsed = ParseRawDatagram(packet).value();
  EXPECT_EQ(parsed.source, datagram.source);
  EXPECT_EQ(parsed.destination, datagram.destination);
  EXPECT_EQ(AsText(parsed.payload), "abc");

  EXPECT_FALSE(ParseRawDatagram(ByteView(packet).first(27)));
  for (const auto& [offset, value] : {std::pair{0, 0x46}, {3, 0x20}, {6, 0x20}, {9, 6}, {25, 0x0C}}) {
    Bytes bad = packet;
    bad[offset] = static_cast<std::uint8_t>(value);
    EXPECT_FALSE(ParseRawDatagram(bad)) << offset;
  }
}

}  // namespace
}  // namespace Net::Wire
