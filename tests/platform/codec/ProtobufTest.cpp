/*
 * Compares encoded Protobuf messages with bytes written out in hex, and decodes such bytes back.
 * The described types cover plain records, the choice of members by mark, defaults that are not
 * zero, and nesting. Further tests feed the decoder foreign but valid input, malformed input and
 * input at the depth limit. The last one encodes and decodes from several threads at once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/codec/Protobuf.h"
#include "platform/reflect/Registry.h"
#include "support/Hex.h"

namespace Codec::Protobuf {
namespace {

using Testing::Hex;
using Testing::ToHex;

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;

  static void Describe(Reflect::TypeBuilder<Point>& type) {
    type.Record("Test.Point", Reflect::Protobuf::AllFields).Field("x", &Point::x).Field("y", &Point::y);
  }
};

/// Has every sort of member, with names that sort differently by case than by code unit.
template <Reflect::Protobuf kForm>
struct Mixed {
  int a = 0;
  int hidden = 0;
  int viaProperty = 0;
  int skipped = 0;
  // An atomic can be neither copied nor moved, and so neither can Mixed. The tests therefore pass
  // it by reference and compare encoded bytes.
  std::atomic<int> Z = 0;

  static void Describe(Reflect::TypeBuilder<Mixed>& type) {
    type.Class(kForm == Reflect::Protobuf::AllFields ? "Test.AllFields" : "Test.PublicMembers", kForm)
        .Field("a", &Mixed::a)
        .Field("_hidden", &Mixed::hidden, Reflect::Private())
        .Field("A", &Mixed::skipped, Reflect::NonSerialized())
        .Field("Z", &Mixed::Z)
        .Property("b", &Mixed::viaProperty, [](Mixed& self, int value) { self.viaProperty = value; });
  }
};

// The defaults differ from zero and empty, so a member that the decoder fails to reset shows up as
// 100, "nobody" or a stray 7.
struct Hero {
  int health = 100;
  std::optional<std::string> name = "nobody";
  Point facing{1, 0};
  List<int> items{7};

  static void Describe(Reflect::TypeBuilder<Hero>& type) {
    type.Record("Test.Hero", Reflect::Protobuf::AllFields)
        .Field("health", &Hero::health)
        .Field("name", &Hero::name)
        .Field("facing", &Hero::facing)
        .Field("items", &Hero::items);
  }
};

struct Link {
  std::shared_ptr<Link> next;

  static void Describe(Reflect::TypeBuilder<Link>& type) {
    type.Class("Test.Link", Reflect::Protobuf::AllFields).Field("next", &Link::next);
  }
};

TEST(Protobuf, WrapsOtherValuesInFieldOne) {
  // A varint holds 7 bits a byte, lowest first: 300 is 2 * 128 + 44, giving AC (44 with the top
  // bit set) and 02. Negative numbers are extended to 64 bits and take ten bytes. A Point leaves
  // out a member at zero, so {0, 5} is just 10 05, but list elements and dictionary keys at zero
  // are written.
  const std::pair<Boxed, const char*> cases[] = {
      {false, "08 00"},
      {std::uint16_t{300}, "08 AC 02"},
      {std::int16_t{-1}, "08 FF FF FF FF FF FF FF FF FF 01"},
      {std::int8_t{-128}, "08 80 FF FF FF FF FF FF FF FF 01"},
      {std::uint32_t{0xFFFFFFFF}, "08 FF FF FF FF 0F"},
      {std::uint64_t{1} << 63, "08 80 80 80 80 80 80 80 80 80 01"},
      {u'红', "08 A2 FD 01"},
      {1.0f, "0D 00 00 80 3F"},
      {-2.0, "09 00 00 00 00 00 00 00 C0"},
      {"", "0A 00"},
      {"红", "0A 03 E7 BA A2"},
      {Decimal::FromInteger(150, 2), "0A 04 31 2E 35 30"},
      {Bytes{1, 2}, "0A 02 01 02"},
      {List<std::uint8_t>{1, 2}, "08 01 08 02"},
      {List<bool>{true, false}, "08 01 08 00"},
      {List<Point>{{0, 0}, {0, 5}}, "0A 00 0A 02 10 05"},
      {List<List<int>>{{}, {3, 4}}, "0A 00 0A 04 08 03 08 04"},
      {Dictionary<int, Point>{{0, {2, 0}}, {9, {}}}, "0A 06 08 00 12 02 08 02 0A 04 08 09 12 00"},
  };
  for (const auto& [value, hex] : cases) {
    EXPECT_EQ(ToHex(Encode(value)), hex);
    EXPECT_EQ(Decode(*value.GetType(), Hex(hex)), value) << hex;
  }
}

TEST(Protobuf, NumbersTheMembersThatTheMarkAdmits) {
  const auto check = []<Reflect::Protobuf kForm>(const Mixed<kForm>& value, const char* hex) {
    EXPECT_EQ(ToHex(Encode(value)), hex);
    EXPECT_EQ(ToHex(Encode(Decode(Reflect::TypeOf<Mixed<kForm>>(), Hex(hex)))), hex);
  };
  // Numbers follow the names by code unit: Z, _hidden, a. So Z = 5 is field 1, hidden = 2 is field
  // 2 and a = 1 is field 3; the property b is not admitted.
  check(Mixed<Reflect::Protobuf::AllFields>{1, 2, 3, 4, 5}, "08 05 10 02 18 01");
  // Here the private field gives way to the property: Z, a, b. The non-serialized A is absent from
  // both forms, or it would sort first and shift the other numbers.
  check(Mixed<Reflect::Protobuf::PublicMembers>{1, 2, 3, 4, 5}, "08 05 10 01 18 03");
}

TEST(Protobuf, AMemberAtZeroDoesNotComeBackAsTheConstructorsValue) {
  // Zeros are left out of the bytes, so the decoder must clear what the constructor set. This
  // holds for nested values too: facing {0, 1} must not come back as {1, 1}.
  for (const Hero& hero : {Hero{0, std::nullopt, {0, 0}, {}}, Hero{5, "", {0, 1}, {8}}, Hero{}}) {
    EXPECT_EQ(Boxed(Decode<Hero>(Encode(hero))), Boxed(hero));
  }
}

// The first input has y, then unknown fields 3 to 6 as varint, 8 bytes, length-prefixed and 4
// bytes, and x last.
TEST(Protobuf, ReadsWhatOtherWritersMayWrite) {
  // Out of order, among unknown fields of every wire type.
  EXPECT_EQ(Boxed(Decode<Point>(Hex("10 02 18 01 21 01 02 03 04 05 06 07 08 2A 01 FF 35 01 02 03 04 08 01"))),
            Boxed(Point{1, 2}));
  // Five bytes carry 0xFFFFFFFF, which is taken as the 32 bits of -1.
  EXPECT_EQ(Decode<std::int32_t>(Hex("08 FF FF FF FF 0F")), -1);
  // Single elements and a packed run may alternate: 1, then 2 and 300 from the run, then 4. Field
  // 2 in between is skipped.
  EXPECT_EQ(Decode<List<int>>(Hex("08 01 0A 03 02 AC 02 10 09 08 04")), (List<int>{1, 2, 300, 4}));
  EXPECT_EQ(Decode<List<float>>(Hex("0A 08 00 00 80 3F 00 00 00 C0")), (List<float>{1, -2}));
  // A byte that is not valid UTF-8 becomes the replacement character and is no error, unlike in
  // the JSON reader.
  EXPECT_EQ(Decode<std::string>(Hex("0A 02 61 FF")), "a\uFFFD");
}

TEST(Protobuf, FillsACollectionThatIsKnownOnlyByName) {
  Reflect::Register<Point>("Test");
  const Boxed points = Decode(*Reflect::ResolveType("Test.Point[]"), Hex("0A 02 08 01 0A 00"));
  EXPECT_EQ(points.As<std::vector<Point>>().at(0).x, 1);
  EXPECT_EQ(ToHex(Encode(points)), "0A 02 08 01 0A 00");
}

TEST(Protobuf, RefusesMalformedBytes) {
  // Among these are a tag without a value, field number 0, a group, and a known field with the
  // wrong wire type. The length 80 80 80 80 10 is 2 to the power of 32, which would pass as 0 if
  // cut to 32 bits. The last varint has eleven bytes, one more than 64 bits can need.
  for (const char* hex : {"08", "00 01", "0B", "0D 00 00 80 3F", "1A 05 01", "1A FF FF FF FF 0F 01",
                          "1A 80 80 80 80 10", "1D 00", "08 80 80 80 80 80 80 80 80 80 80 01"}) {
    EXPECT_THROW((void)Decode<Point>(Hex(hex)), FormatError) << hex;
  }
  EXPECT_THROW((void)Decode<List<float>>(Hex("0A 03 00 00 80")), FormatError);
  // Both entries have the key 1, and a repeated key is refused.
  EXPECT_THROW((void)(Decode<Dictionary<int, int>>(Hex("0A 02 08 01 0A 02 08 01"))), FormatError);
  // 80 02 is 256, one more than a byte holds; below, 80 80 02 is 32768, one more than an int16
  // holds.
  EXPECT_THROW((void)Decode<std::uint8_t>(Hex("08 80 02")), OverflowError);
  EXPECT_THROW((void)Decode<std::int16_t>(Hex("08 80 80 02")), OverflowError);
}

TEST(Protobuf, RefusesWhatItCannotCarry) {
  EXPECT_THROW((void)Encode(Boxed()), NullReferenceError);
  EXPECT_THROW((void)Encode(List<std::shared_ptr<Link>>{nullptr}), NullReferenceError);
  EXPECT_THROW((void)Encode(BoxAll(1)), NotSupportedError);
}

TEST(Protobuf, HasTheSameDepthLimitBothWays) {
  Link chain;
  // Each pass copies the chain so far into a new link, so the result has kMaxDepth links below the
  // outermost one.
  for (int i = 0; i < kMaxDepth; ++i) chain = {std::make_shared<Link>(chain)};
  Bytes bytes = Encode(chain);
  EXPECT_EQ(Encode(Decode<Link>(bytes)), bytes);

  EXPECT_THROW((void)Encode(Link{std::make_shared<Link>(chain)}), FormatError);
  // Encode puts the bytes into field 1, which is also the number of next. That makes a valid
  // message one link too deep, which Encode would refuse to build from a Link.
  EXPECT_THROW((void)Decode<Link>(Encode(bytes)), FormatError);
}

TEST(Protobuf, ThreadsMayMeetATypeForTheFirstTimeTogether) {
  std::vector<std::jthread> threads;
  for (int i = 0; i < 4; ++i) {
    // The index is captured by value because the loop goes on while the thread runs. The vector
    // joins its threads when it is destroyed.
    threads.emplace_back([i] { EXPECT_EQ(Decode<List<Hero>>(Encode(List<Hero>{{i}})).at(0).health, i); });
  }
}

}  // namespace
}  // namespace Codec::Protobuf
