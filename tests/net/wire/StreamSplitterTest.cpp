#include <gmock/gmock.h>

#include "net/wire/Channel.h"
#include "net/wire/Fields.h"
#include "net/wire/StreamSplitter.h"
#include "platform/base/Errors.h"
#include "support/Hex.h"
#include "support/LogCapture.h"

namespace Net::Wire {
namespace {

using testing::ElementsAre;

class Splitter : public testing::Test {
 protected:
  Splitter() { splitter.Spill().SetPath(folder / "spill"); }

  [[nodiscard]] Bytes Stream(const std::vector<Bytes>& bodies) const {
    Bytes stream;
    for (const Bytes& body : bodies) {
      Bytes packet;
      AppendHead(packet, kDefaultCheckTable);
      packet.resize(rules.headBytes);
      AppendBytes(packet, body);
      AppendBytes(stream, SealPacket(packet, rules.headBytes, /*compress=*/false));
    }
    return stream;
  }

  void Feed(ByteView read) {
    splitter.Feed(read, rules,
                  {.check = kCheck,
                   .deliver =
                       [&](ByteView body) {
                         delivered.push_back(CopyOf(body));
                         if (AsText(body) == "throw") throw FormatError("bad call");
                       },
                   .progress = [&](int done, int total) { progress.emplace_back(done, total); },
                   .skipped = [&] { ++skipped; }});
  }

  void FeedInReadsOf(std::size_t size, ByteView stream) {
    for (std::size_t at = 0; at < stream.size(); at += size)
      Feed(stream.subspan(at, std::min(size, stream.size() - at)));
  }

  Testing::TempFolder folder;
  Testing::LogCapture log;
  StreamSplitter splitter;
  StreamSplitter::Rules rules{kHeadBytes, 1 << 20, /*maxFurtherReads=*/50, BadSizeAdviceText};
  std::vector<Bytes> delivered;
  std::vector<std::pair<int, int>> progress;
  int skipped = 0;
};

TEST_F(Splitter, SurvivesEveryPairOfCutsWithEitherHead) {
  const std::vector<Bytes> bodies = {Pattern(9, 1), {}, Pattern(1, 2), Pattern(14, 3), {}};
  for (const std::size_t headBytes : {kHeadBytes, kMixedHeadBytes}) {
    rules.headBytes = headBytes;
    const Bytes bytes = Stream(bodies);
    const ByteView stream = bytes;
    for (std::size_t first = 0; first <= stream.size(); ++first) {
      for (std::size_t second = first; second <= stream.size(); ++second) {
        Feed(stream.first(first));
        Feed(stream.subspan(first, second - first));
        Feed(stream.subspan(second));
        ASSERT_EQ(std::exchange(delivered, {}), bodies) << headBytes << ": " << first << ", " << second;
      }
    }
  }
}

TEST_F(Splitter, CollectsTheLargestBodyAndReportsProgress) {
  const Bytes body = Pattern(1 << 20);
  FeedInReadsOf(400'000, Stream({body}));
  EXPECT_TRUE(delivered.size() == 1 && delivered[0] == body);
  EXPECT_THAT(progress, ElementsAre(std::pair(800'000, (1 << 20) + 6)));
}

TEST_F(Splitter, SkipsExactlyThePacketThatTakesTooManyReads) {
  // The head is one read, then one for each six bytes of the body.
  const std::vector<Bytes> bodies = {Pattern(6 * 50), Pattern(6 * 51), Pattern(6 * 70 + 2), Pattern(5)};
  FeedInReadsOf(6, Stream(bodies));
  EXPECT_THAT(delivered, ElementsAre(bodies[0], bodies[3]));
  EXPECT_EQ(skipped, 2);
  EXPECT_EQ(log.Count("[Error] 请设置StackNumberMax属性, 叠包次数过高, 叠包数量达到50次以上..."), 2);
}

TEST_F(Splitter, ABadHeadEndsTheStream) {
  struct Case {
    std::size_t headBytes;
    BadHeadText text;
    const char* head;
    const char* logged;
  };
  for (const Case& row :
       {Case{6, BadSizeAdviceText, "01 00 10 00 00 0D",
             "[Error] 数据错乱或数据量太大: size:1048577， 如果想传输大数据，请设置StackBufferSize属性"},
        Case{6, BadSizeText, "FF FF FF FF 00 0D", "[Error] 数据错乱: size:-1"},
        Case{10, BadMixedHeadText, "00 00 00 00 00 0D FE FF FF FF", "[Error] 数据错乱:uid:-2 size:0"},
        Case{6, BadSizeText, "00 00 00 00 00 0E", "[Error] CRC校验失败:"}}) {
    rules.headBytes = row.headBytes;
    rules.badHeadText = row.text;
    splitter.Reset();
    Bytes stream = Stream({Pattern(3)});
    AppendBytes(stream, Testing::Hex(row.head));
    AppendBytes(stream, Stream({Pattern(4)}));
    Feed(stream);
    Feed(Stream({Pattern(5)}));
    EXPECT_TRUE(splitter.IsBroken());
    EXPECT_THAT(std::exchange(delivered, {}), ElementsAre(Pattern(3)));
    EXPECT_EQ(log.Lines().back(), row.logged);
  }
}

TEST_F(Splitter, AFailingHandlerDoesNotPutItOutOfStep) {
  const std::vector<Bytes> bodies = {CopyOf(AsBytes("throw")), Pattern(3), Pattern(8)};
  const Bytes stream = Stream(bodies);
  EXPECT_THROW(Feed(ByteView(stream).first(stream.size() - 2)), FormatError);
  Feed(ByteView(stream).last(2));
  EXPECT_EQ(delivered, bodies);
}

}  // namespace
}  // namespace Net::Wire
