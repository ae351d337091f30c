/*
 * Checks the gzip helper against the system's gzip program in both directions, then its handling
 * of joined, cut, altered and oversized streams. The text form of file sizes is checked by a
 * table. The output limit is a static shared by the whole process, so the test that lowers it also
 * has to put it back.
 */
#include <fmt/core.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/base/Errors.h"
#include "serialization/ByteHelper.h"
#include "serialization/UnZipHelper.h"
#include "support/TempFolder.h"

namespace Net::Share {
namespace {

// The low byte of i * i / 128: i = 12 gives 1, and i = 200 gives 312, kept as 56. The largest
// square, 49999 * 49999, still fits in 32 bits.
Bytes Body() {
  Bytes body;
  for (std::uint32_t i = 0; i < 50000; ++i) body.push_back(static_cast<std::uint8_t>(i * i >> 7));
  return body;
}

Bytes RunGzip(std::string_view options, ByteView input) {
  const Testing::TempFolder folder;
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // gzip opens the file.
  std::ofstream(folder / "in", std::ios::binary) << AsText(input);
  EXPECT_EQ(std::system(fmt::format("cd '{}' && gzip {} < in > out", folder.Path().string(), options).c_str()), 0);
  std::ifstream output(folder / "out", std::ios::binary);
  return {std::istreambuf_iterator<char>(output), {}};
}

TEST(UnZipHelper, AgreesWithTheGzipProgram) {
  for (const Bytes& body : {Body(), Bytes()}) {
    EXPECT_EQ(RunGzip("-d", UnZipHelper::Compress(body)), body);
    EXPECT_EQ(UnZipHelper::Decompress(RunGzip("-9", body)), body);
  }
}

TEST(UnZipHelper, JoinsTheMembersOfAStream) {
  Bytes stream = UnZipHelper::Compress(AsBytes("ab"));
  std::ranges::copy(UnZipHelper::Compress(AsBytes("cd")), std::back_inserter(stream));
  EXPECT_EQ(AsText(UnZipHelper::Decompress(stream)), "abcd");
}

TEST(UnZipHelper, RefusesTruncatedAndDamagedStreams) {
  Bytes stream = UnZipHelper::Compress(AsBytes("the quick brown fox"));
  // The loop starts at size 0: an empty input is refused too, although compressing an empty body
  // is valid.
  for (std::size_t size = 0; size < stream.size(); ++size) {
    EXPECT_THROW((void)UnZipHelper::Decompress(ByteView(stream).first(size)), FormatError);
  }
  // A gzip stream ends in a four-byte checksum and a four-byte length, so the fifth byte from the
  // end belongs to the checksum.
  stream[stream.size() - 5] ^= 1;
  EXPECT_THROW((void)UnZipHelper::Decompress(stream), FormatError);
}

TEST(UnZipHelper, StopsAtTheOutputLimit) {
  const std::size_t limit = 100000;
  const std::size_t initialLimit = UnZipHelper::MaxOutputBytes.exchange(limit);
  EXPECT_EQ(initialLimit, 16U << 20);
  // The limit is inclusive: exactly 100000 bytes pass, and one more throws.
  EXPECT_EQ(UnZipHelper::Decompress(UnZipHelper::Compress(Bytes(limit))).size(), limit);
  EXPECT_THROW((void)UnZipHelper::Decompress(UnZipHelper::Compress(Bytes(limit + 1))), OverflowError);
  UnZipHelper::MaxOutputBytes = initialLimit;
}

// 1152 / 1024 is 1.125, shown as 1.12. 1023.999 is below 1024, so it stays in bytes even though it
// is rounded to 1024B, and beyond P the number itself grows.
TEST(ByteHelper, NamesTheLargestUnitThatIsFilled) {
  const std::pair<double, const char*> cases[] = {
      {0, "0B"},      {-5, "-5B"},     {1023, "1023B"}, {1023.999, "1024B"}, {1024, "1K"},
      {1536, "1.5K"}, {1152, "1.12K"}, {1048576, "1M"}, {0x1p50, "1P"},      {0x1p60, "1024P"}};
  for (const auto& [size, text] : cases) EXPECT_EQ(ByteHelper::HumanReadableFilesize(size), text);
}

}  // namespace
}  // namespace Net::Share
