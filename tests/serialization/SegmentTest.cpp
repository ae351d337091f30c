/*
 * Pins the bytes that Segment writes for values, texts and arrays, and checks that they read back.
 * ExpectForm and ExpectArrayForm send a value through typed and boxed or list calls, which must
 * agree on one form. The other tests drive a segment by hand to reach odd input, failed writes,
 * windows into a larger array and the lag of Count. Calls on one segment build on the position
 * left by the call before, so their order matters.
 */
#include <gmock/gmock.h>

#include "platform/base/Errors.h"
#include "platform/reflect/Boxed.h"
#include "serialization/BufferPool.h"
#include "serialization/Segment.h"
#include "support/Hex.h"

namespace Net::Share {
namespace {

using Testing::Hex;
using Testing::ToHex;

enum class Wide : std::int32_t {};
enum class Narrow : std::uint8_t {};

void Describe(Reflect::TypeBuilder<Wide>& type) { type.Enum("Wide"); }
void Describe(Reflect::TypeBuilder<Narrow>& type) { type.Enum("Narrow"); }

/// An enumeration as its integer.
template <class T>
auto Plain(const T& value) {
  // ExpectForm loads the boxed value it has read as this type, so for Wide{3} an int32 is loaded
  // and both sides compare as 3.
  if constexpr (std::is_enum_v<T>) {
    return static_cast<std::underlying_type_t<T>>(value);
  } else {
    return value;
  }
}

/// `value` is written as `hex` and reads back, and no shorter window reads at all, although the array goes on.
template <class T>
void ExpectForm(const T& value, const std::string& hex) {
  SCOPED_TRACE(hex);
  Segment written = BufferPool::Take(256);
  written.WriteValue(value);
  const Bytes bytes = written.ToArray(true);
  EXPECT_EQ(ToHex(bytes), hex);

  Segment boxed = BufferPool::Take(256);
  boxed.WriteValue(Boxed(value));
  EXPECT_EQ(ToHex(boxed.Flush()), hex);
  boxed.Rewind();
  const Boxed read = boxed.ReadValue(Reflect::TypeOf<T>());
  EXPECT_EQ(read.Peek().Load<decltype(Plain(value))>(), Plain(value));

  Segment whole(bytes);
  EXPECT_EQ(whole.ReadValue<T>(), value);
  EXPECT_EQ(whole.Remaining(), 0);
  // The bytes cut off still lie behind the window, so only the window's own count can cause the
  // throw. A count of 0 must fail too, since even a zero takes one byte.
  for (int count = 0; count < whole.Count; ++count) {
    EXPECT_THROW(Segment(bytes, 0, count).ReadValue<T>(), IndexOutOfRangeError);
  }
}

TEST(Segment, CompactFormChangesWidthAtItsThresholds) {
  // The first byte tells how many little-endian bytes follow. One byte reaches 254, two 65534,
  // three 16777215 and four 2147483646; from 2147483647 on there are at least five.
  const std::pair<std::uint64_t, const char*> cases[] = {
      {0, "00"},
      {254, "01 FE"},
      {255, "02 FF 00"},
      {300, "02 2C 01"},
      {65534, "02 FE FF"},
      {65535, "03 FF FF 00"},
      {16777215, "03 FF FF FF"},
      {16777216, "04 00 00 00 01"},
      {2147483646, "04 FE FF FF 7F"},
      {2147483647, "05 FF FF FF 7F 00"},
      {(1ULL << 40) - 1, "05 FF FF FF FF FF"},
      {1ULL << 40, "06 00 00 00 00 00 01"},
      {(1ULL << 48) - 1, "06 FF FF FF FF FF FF"},
      {1ULL << 48, "07 00 00 00 00 00 00 01"},
      {(1ULL << 56) - 1, "07 FF FF FF FF FF FF FF"},
      {1ULL << 56, "08 00 00 00 00 00 00 00 01"},
      {~0ULL, "08 FF FF FF FF FF FF FF FF"},
  };
  for (const auto& [value, hex] : cases) ExpectForm(value, hex);
}

TEST(Segment, EachTypeHasItsForm) {
  ExpectForm(true, "01");
  ExpectForm(std::int8_t{-2}, "FE");
  // A negative number counts as its unsigned pattern: here 65535, which needs three bytes by the
  // thresholds above, and 4294967295 for the int below, which needs five.
  ExpectForm(std::int16_t{-1}, "03 FF FF 00");
  ExpectForm(-1, "05 FF FF FF FF 00");
  ExpectForm(u'球', "02 03 74");
  ExpectForm(Wide{3}, "01 03");
  ExpectForm(Narrow{2}, "01 02");
  ExpectForm(0.0F, "00");
  // A float starts with a mask of its non-zero bytes, lowest byte first, and only those follow.
  // -2.5F is 00 00 20 C0, so bits 2 and 3 give 0C and then 20 C0. A double does the same over
  // eight bytes.
  ExpectForm(-0.0F, "08 80");
  ExpectForm(0.5F, "08 3F");
  ExpectForm(-2.5F, "0C 20 C0");
  ExpectForm(0.1F, "0F CD CC CC 3D");
  ExpectForm(std::bit_cast<float>(0x3F000180U), "0B 80 01 3F");
  ExpectForm(0.1, "FF 9A 99 99 99 99 99 B9 3F");
  ExpectForm(1.0, "C0 F0 3F");
  ExpectForm(-0.0, "80 80");
  ExpectForm(Decimal::FromInteger(15, 1), "10 00 00 01 00 00 00 00 00 0F 00 00 00 00 00 00 00");
  ExpectForm(Decimal::FromInteger(-1), "10 00 00 00 80 00 00 00 00 01 00 00 00 00 00 00 00");
  ExpectForm(Decimal::FromInteger(0, 2), "00");
  ExpectForm(DateTime::FromCivil({.year = 2000}, DateTimeKind::Utc), "08 00 40 E4 47 02 22 C1 48");
  ExpectForm(DateTime::FromTicks(0, DateTimeKind::Utc), "00");
  ExpectForm(std::string(), "00");
  ExpectForm(std::string("a球"), "01 04 61 E7 90 83");

  // NaN is unequal to itself, so ExpectForm would fail on it; the bits are compared instead.
  Segment nan = BufferPool::Take(256);
  nan.WriteValue(std::bit_cast<float>(0x7FC00000U));
  EXPECT_EQ(ToHex(nan.Flush()), "0C C0 7F");
  nan.Rewind();
  EXPECT_EQ(std::bit_cast<std::uint32_t>(nan.ReadFloat()), 0x7FC00000U);
}

TEST(Segment, TextLengthIsAsWideAsThreeBytesPerUtf16Unit) {
  const auto head = [](std::string_view character, int times) {
    std::string text;
    while (times-- > 0) text += character;
    Segment segment = BufferPool::Take();
    const int width = segment.WriteValue(text);
    return ToHex(segment.Flush().first(1U + width));
  };
  // The width is chosen from three times the UTF-16 units, not from the real length: 84 units make
  // 252 and fit one byte, 85 make 255 and need two. The 43 emoji are 86 units, hence two bytes for
  // a length of only 172.
  EXPECT_EQ(head("a", 84), "01 54");
  EXPECT_EQ(head("a", 85), "02 55 00");
  EXPECT_EQ(head("球", 84), "01 FC");
  EXPECT_EQ(head("😀", 43), "02 AC 00");
  EXPECT_EQ(head("a", 21845), "03 55 55 00");
  EXPECT_EQ(head("\xFF", 1), "01 03") << "a stray byte travels as the replacement character";
}

TEST(Segment, ReadsWiderAndUnknownCountBytes) {
  // In order: a 5 spread over two bytes; a count of 9, whose nine bytes are skipped and read as 0;
  // a lone bool byte 02, which is false; and an array whose element 02 is true.
  Segment segment(Hex("02 05 00  09 01 02 03 04 05 06 07 08 09  02  01 01 02"));
  EXPECT_EQ(segment.ReadUInt64(), 5U);
  EXPECT_EQ(segment.ReadUInt64(), 0U);
  EXPECT_FALSE(segment.ReadValue<bool>());
  EXPECT_THAT(*segment.ReadArray<bool>(), testing::ElementsAre(true));
}

template <class T>
void ExpectArrayForm(const std::vector<T>& array, const std::string& hex) {
  Segment segment = BufferPool::Take(256);
  segment.WriteArray(array);
  EXPECT_EQ(ToHex(segment.Flush()), hex);
  segment.WriteList(Boxed(List<T>(array)));
  EXPECT_EQ(ToHex(segment.Flush()), hex + " " + hex);
  segment.Rewind();
  // An empty array comes back as no array, an empty list as an empty list.
  EXPECT_EQ(segment.ReadArray<T>(), array.empty() ? std::nullopt : std::optional(array));
  EXPECT_EQ(segment.ReadList<T>(), array);
}

TEST(Segment, ArraysHoldTheirElementsAtFixedWidth) {
  ExpectArrayForm<int>({}, "00");
  ExpectArrayForm<int>({1, -1}, "01 02 01 00 00 00 FF FF FF FF");
  ExpectArrayForm<float>({1}, "01 01 00 00 80 3F");
  ExpectArrayForm<bool>({true, false}, "01 02 01 00");
  ExpectArrayForm<std::string>({"a", "", ""}, "01 03 01 01 61 00 00");
  ExpectArrayForm<DateTime>({DateTime::FromTicks(5, DateTimeKind::Utc)}, "01 01 05 00 00 00 00 00 00 40");
}

TEST(Segment, NamesWhatHasNoForm) {
  using testing::StrEq, testing::ThrowsMessage;
  Segment segment = BufferPool::Take(256);
  EXPECT_THAT([&] { segment.WriteValue(Boxed()); }, ThrowsMessage<Error>(StrEq("错误!基类不能序列化这个类:")));
  EXPECT_THAT([&] { segment.WriteArray(Boxed(5)); }, ThrowsMessage<Error>(StrEq("错误!5类转换数组失败!")));
  segment.WriteArray(std::vector<Wide>());
  EXPECT_THAT([&] { segment.WriteArray(std::vector<Wide>(1)); },
              ThrowsMessage<Error>(StrEq("错误!基类不能序列化这个类:Wide[]")));
  segment.WriteArray(std::vector<std::optional<std::string>>{"a", std::nullopt});
  // The refused Wide array has already left its count 01 01 behind the 00 of the empty one. Then
  // come 01 02 for two elements, 01 01 61 for the text and 00 for the null.
  EXPECT_EQ(ToHex(segment.Flush()), "00 01 01 01 02 01 01 61 00");

  segment.Rewind();
  EXPECT_EQ(segment.ReadArray<Wide>(), std::nullopt);
  EXPECT_THAT([&] { segment.ReadArray<Wide>(); }, ThrowsMessage<Error>(StrEq("错误!")));
  EXPECT_FALSE(segment.ReadValue(Reflect::TypeOf<Bytes>()));
}

TEST(Segment, RefusesACountThatTheBytesCannotHold) {
  // The count claims 2147483646 elements with a single byte left. The 4294967295 further down does
  // not even fit an int.
  EXPECT_THROW(Segment(Hex("04 FE FF FF 7F 00")).ReadArray<Decimal>(), IndexOutOfRangeError);
  EXPECT_THROW(Segment(Hex("04 FE FF FF 7F 00")).ReadArray<std::string>(), IndexOutOfRangeError);
  EXPECT_THROW(Segment(Hex("04 FF FF FF FF 00")).ReadArray<int>(), OverflowError);
  EXPECT_THROW(Segment(Hex("04 FF FF FF FF 00")).ReadString(), IndexOutOfRangeError);
}

TEST(Segment, CountLagsBehindZerosAndFloatsUntilFlushed) {
  Segment segment = BufferPool::Take(256);
  segment.WriteValue(0);
  // The zero has moved the position but not Count. Writing 1 raises Count to 3, the float leaves
  // it there, and ToArray still returns all six bytes.
  EXPECT_EQ(segment.Count, 0);
  segment.WriteValue(1);
  segment.WriteValue(1.0F);
  EXPECT_EQ(segment.Count, 3);
  EXPECT_EQ(ToHex(segment.ToArray()), "00 01 01 0C 80 3F");
  segment.SetLength(2);
  EXPECT_EQ(segment.Position, 2);
  segment.SetPositionLength(4);
  EXPECT_EQ(segment.ToString(), "byte[256] index:0 count:4 size:4");
  segment.Close();
  EXPECT_EQ(segment.ToString(), "byte[0] index:0 count:4 size:4");
}

TEST(Segment, AViewAtAnOffsetSeesOnlyItsWindow) {
  const Bytes bytes = Hex("AA BB 01 07 CC DD");
  Segment view(bytes, 2, 2);
  EXPECT_EQ(view.ReadValue<int>(), 7);
  EXPECT_THROW(view.ReadByte(), IndexOutOfRangeError);
  EXPECT_EQ(ToHex(view.ToArray()), "01 07");
  // The index counts from the start of the array, not of the window.
  EXPECT_EQ(view[0], 0xAA);
  EXPECT_THROW(view.WriteByte(0), IndexOutOfRangeError);
  EXPECT_THROW(Segment(bytes, 5, 2), ArgumentOutOfRangeError);
}

TEST(Segment, NeverGrows) {
  // The text needs five bytes, 01 03 61 62 63, and the array has four, so the write throws with
  // its head already in place.
  Segment segment(Bytes(4), 0, 0);
  EXPECT_THROW(segment.WriteValue("abc"), IndexOutOfRangeError);
  EXPECT_EQ(ToHex(segment.Flush()), "01 03");
}

}  // namespace
}  // namespace Net::Share
