/*
 * Checks Sha256 against known digests, and SecretDigest against right and wrong secrets. Digests
 * are compared as hex text, so a failure prints something that can be set beside the output of
 * other tools.
 */
#include <fmt/core.h>
#include <gmock/gmock.h>

#include "platform/codec/Sha256.h"

namespace Codec {
namespace {

// Two digits a byte, with a leading zero where needed; without it 0x0a would shorten the text and
// shift the rest.
std::string HexOf(const Sha256Digest& digest) {
  std::string text;
  for (const std::uint8_t byte : digest) text += fmt::format("{:02x}", byte);
  return text;
}

// From the standard's examples, and the rest from the system's sha256sum: each length near a block's end pads
// differently.
TEST(Sha256, MatchesTheKnownDigests) {
  // A block has 64 bytes, and the padding needs at least 9: one marker byte and 8 for the length.
  // So 55 bytes still fit in one block (55 + 9 = 64) while 56 need a second; 119 and 120 are the
  // same edge one block later.
  const struct {
    std::string input;
    const char* digest;
  } kCases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
      {std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
      {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
      {std::string(65, 'a'), "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
      {std::string(119, 'a'), "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
      {std::string(120, 'a'), "2f3d335432c70b580af0e8e1b3674a7c020d683aa5f73aaaedfdc55af904c21c"},
      {std::string(128, 'a'), "6836cf13bac400e9105071cd6af47084dfacad4e5e302c94bfed24e013afb73e"},
  };
  for (const auto& [input, digest] : kCases) {
    EXPECT_EQ(HexOf(Sha256(AsBytes(input))), digest) << input.size() << " bytes";
  }
}

TEST(SecretDigest, KnowsOnlyItsOwnSecret) {
  const SecretDigest digest("hunter2");
  EXPECT_TRUE(digest.Matches("hunter2"));
  // The wrong secrets differ in length, case or last character, which would expose a comparison of
  // prefixes or one that ignores case.
  for (const char* other : {"", "hunter", "hunter22", "Hunter2", "hunter3"}) EXPECT_FALSE(digest.Matches(other));
  EXPECT_TRUE(SecretDigest("").Matches(""));
  EXPECT_FALSE(SecretDigest().Matches(""));
}

}  // namespace
}  // namespace Codec
