/*
 * Pins the binary form byte by byte, since peers have to agree on it, and checks that reading
 * restores what was written. The fixture's Write and Read go straight to WriteObject and
 * ReadObject, while the later tests use the wrappers for calls and whole objects, which log
 * failures instead of throwing. Type ids live in a static table that tests extend, so Init has to
 * restore it after each test. Values are compared through Dump, as the boxed types need not offer
 * equality of content.
 */
#include <gmock/gmock.h>

#include <thread>

#include "net/protocol/Models.h"
#include "net/protocol/Operation.h"
#include "serialization/BufferPool.h"
#include "serialization/NetConvertBinary.h"
#include "serialization/samples/Samples.h"
#include "support/Hex.h"
#include "support/LogCapture.h"

namespace Net::Share {
namespace {

using Binary = NetConvertBinary;
using Reflect::TypeOf;
using Shop::Dump;
using Shop::Loadout;
using testing::ElementsAre;
using testing::HasSubstr;
using Testing::Hex;
using testing::ThrowsMessage;
using Testing::ToHex;

// An empty tag attached to Animal's pin. It changes nothing until MakeNonSerializedAttribute names
// it.
struct Secret {};

struct Service {
  static void Describe(Reflect::TypeBuilder<Service>& type) { type.LiveClass("Service"); }
};

// The members anything and service are there to be left out: neither a Boxed nor a live class is
// listed by GetMembers. The virtual destructor lets a test find the class of an element by
// dynamic_cast.
struct Animal {
  virtual ~Animal() = default;
  std::int32_t legs = 0;
  std::int32_t pin = 0;
  Boxed anything;
  std::shared_ptr<Service> service;

  static void Describe(Reflect::TypeBuilder<Animal>& type) {
    type.Class("Zoo.Animal")
        .Field("legs", &Animal::legs)
        .Field("pin", &Animal::pin, Secret())
        .Field("anything", &Animal::anything)
        .Field("service", &Animal::service);
  }
};

struct Bird : Animal {
  bool sings = false;

  static void Describe(Reflect::TypeBuilder<Bird>& type) {
    type.Class("Zoo.Bird").Base<Animal>().Field("sings", &Bird::sings);
  }
};

// The constructor fills both collections, so a reader that merely skipped an empty collection
// would leave 1 and 2 in items.
struct StarterKit {
  List<std::int32_t> items = {1, 2};
  Dictionary<std::int32_t, bool> unlocked = {{1, true}};

  static void Describe(Reflect::TypeBuilder<StarterKit>& type) {
    type.Record("StarterKit").Field("items", &StarterKit::items).Field("unlocked", &StarterKit::unlocked);
  }
};

// 256 names share one integer, which makes a type with very many members out of a tiny object;
// writing it has to overflow.
struct Sprawl {
  std::int32_t value = 0;

  static void Describe(Reflect::TypeBuilder<Sprawl>& type) {
    type.Record("Sprawl");
    for (int i = 0; i < 256; ++i) type.Field(std::to_string(i), &Sprawl::value);
  }
};

class NetConvertBinaryTest : public testing::Test {
 protected:
  // Runs after a failed test too, so types added by one test do not shift the ids that the next
  // one expects.
  ~NetConvertBinaryTest() override { Binary::Init(); }

  // The type comes from the value itself, so a boxed shared pointer is written as the class the
  // pointer is declared with unless recordType asks for more.
  static Bytes Write(const Boxed& value, bool recordType = false, bool ignore = true) {
    Segment segment = BufferPool::Take();
    Binary::WriteObject(segment, *value.GetType(), value.Peek(), recordType, ignore);
    return segment.ToArray(true);
  }

  static Boxed Read(const Reflect::Type& type, const Bytes& bytes, bool recordType = false, bool ignore = true) {
    Segment view(bytes);
    return Binary::ReadObject(view, type, recordType, ignore);
  }

  static std::vector<std::string> MemberNames(const Reflect::Type& type) {
    std::vector<std::string> names;
    for (const auto& member : *Binary::GetMembers(type)) names.push_back(member->name);
    return names;
  }

  // Being a member, it captures from before the test body until after the Init in the destructor.
  Testing::LogCapture log_;
};

TEST_F(NetConvertBinaryTest, BuiltInIdsAreThoseOfPeers) {
  const std::pair<std::uint16_t, const char*> ids[] = {
      {0, "System.Int16"},
      {10, "System.String"},
      {15, "System.DBNull"},
      {16, "System.Type"},
      {26, "System.Char[]"},
      {33, "System.Collections.Generic.List`1[System.Int32]"},
      {58, "System.Collections.Generic.List`1[System.Byte[]]"},
      {62, "Net.Vector2"},
      {75, "Host.Color32"},
      {76, "Net.Share.Operation"},
      {78, "Net.Share.OperationList"},
      {81, "TolkServer.Models.PlayerInfo"},
      {86, "TolkServer.Models.AgainstType"},
      {88, "TolkServer.Models.PlayerState"},
  };
  for (const auto& [id, name] : ids) EXPECT_EQ(Binary::IndexToType(id)->FullName(), name);
  // The built-in ids end at 88, so 89 is the first that an added type can take.
  EXPECT_EQ(Binary::IndexToType(89), nullptr);
}

TEST_F(NetConvertBinaryTest, AddedTypesTakeTheNextIdsUntilInit) {
  Binary::AddNetworkType<Loadout>();
  Binary::AddNetworkType<Loadout>();
  // The second call is refused with a log line and uses up no id.
  EXPECT_EQ(log_.Count("已经添加Shop.Loadout键，不需要添加了!"), 1);
  Reflect::Register<Shop::Gem, Loadout, List<Shop::Gem>, Shop::Rarity>("Shop");
  Binary::AddNetworkTypeAssembly(TypeOf<Shop::Gem>());
  EXPECT_EQ(Binary::TypeToIndex(TypeOf<Loadout>()), 89);
  // Loadout has 89, so Rarity at 91 leaves room for one type between them, though two others, Gem
  // and the list of gems, were registered under the same name.
  EXPECT_EQ(Binary::TypeToIndex(TypeOf<Shop::Rarity>()), 91);

  Binary::Init();
  EXPECT_THAT([] { (void)Binary::TypeToIndex(TypeOf<Loadout>()); },
              ThrowsMessage<KeyNotFoundError>(HasSubstr("没有注册[Shop.Loadout]类为序列化对象")));
}

TEST_F(NetConvertBinaryTest, MembersAreFieldsThenPropertiesThatCanTravel) {
  EXPECT_THAT(MemberNames(TypeOf<Loadout>()), ElementsAre("name", "health", "rarity", "bought", "price", "gem", "tags",
                                                          "unlocked", "presets", "next", "slots", "offset", "speed"));
  EXPECT_THAT(MemberNames(TypeOf<Animal>()), ElementsAre("legs", "pin"));
  Binary::MakeNonSerializedAttribute<Secret>();
  // Members of the base come before those of the derived class, and pin is now gone because its
  // tag counts as a non-serialized mark.
  EXPECT_THAT(MemberNames(TypeOf<Bird>()), ElementsAre("legs", "sings"));
}

TEST_F(NetConvertBinaryTest, ObjectsHaveTheirForms) {
  Operation ofPlayer;
  // Setting PID turns the first byte from 18 into 1A, one more bit in the mask of members present,
  // and puts 03 right behind it.
  ofPlayer.PID = 3;
  // A default number is the single byte 00. Others are 01, a width and the bytes in little-endian
  // order: 254 is 01 01 FE. The highest value of a width already moves to the next, so 255 takes
  // two bytes and 65535 three. Each type has its own widths: 2147483647 takes five bytes as
  // std::int64_t and six as std::uint64_t, and 65535 ticks take four.
  const std::pair<Boxed, const char*> cases[] = {
      {0, "00"},
      {254, "01 01 FE"},
      {255, "01 02 FF 00"},
      {65535, "01 03 FF FF 00"},
      {16777216, "01 04 00 00 00 01"},
      {-1, "01 04 FF FF FF FF"},
      {0xFFFFFFFFU, "01 04 FF FF FF FF"},
      {std::int16_t{-1}, "01 02 FF FF"},
      {std::int16_t{300}, "01 02 2C 01"},
      {std::int8_t{-1}, "01 FF"},
      {u'A', "01 01 41"},
      {true, "01 01"},
      {std::int64_t{2147483646}, "01 04 FE FF FF 7F"},
      {std::int64_t{2147483647}, "01 05 FF FF FF 7F 00"},
      {std::int64_t{-1}, "01 08 FF FF FF FF FF FF FF FF"},
      {std::int64_t{1} << 32, "01 05 00 00 00 00 01"},
      {std::uint64_t{1} << 32, "01 06 00 00 00 00 01 00"},
      {std::uint64_t{2147483647}, "01 06 FF FF FF 7F 00 00"},
      {std::uint64_t{1} << 48, "01 07 00 00 00 00 00 00 01"},
      {-2.5F, "01 04 00 00 20 C0"},
      {1.0, "01 08 00 00 00 00 00 00 F0 3F"},
      {Decimal::FromInteger(1), "01 00 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00"},
      {DateTime(), "01 08 00 00 00 00 00 00 00 00"},
      {DateTime::FromTicks(100), "01 01 64"},
      {DateTime::FromTicks(65535), "01 04 FF FF 00 00"},
      {"", "01 01 00"},
      {"ab", "01 01 02 61 62"},
      {TolkServer::Models::PlayerState::战斗, "01 02"},
      {Shop::Rarity::Epic, "01 01 03"},
      {Vector2(1, 0), "01 04 00 00 80 3F"},
      {Vector2(), "00"},
      {Operation(), "18 00 00"},
      {ofPlayer, "1A 03 00 00"},
      {OperationList(5), "01 01 05"},
      {OperationList(), "00"},
      {Token(), "00"},
      {List<int>{1, 2}, "01 01 02 01 00 00 00 02 00 00 00"},
      {List<int>(), "00"},
      {List<std::optional<std::string>>{"a", std::nullopt}, "01 01 02 01 01 01 01 61"},
      {Dictionary<int, bool>{{7, true}}, "01 01 01 07 00 00 00 01 01 01"},
  };
  // A list of 1 and 2 starts with 01, then its count as 01 02, then plain four-byte elements. With
  // optional strings a mask follows the count: 01 says that just the first element is present, and
  // the missing one takes no further byte.
  for (const auto& [value, hex] : cases) {
    SCOPED_TRACE(Dump(value));
    EXPECT_EQ(ToHex(Write(value)), hex);
    // The int -1 and the unsigned 0xFFFFFFFF share the same bytes, so the type handed to Read is
    // what tells them apart.
    EXPECT_EQ(Dump(Read(*value.GetType(), Hex(hex))), Dump(value));
  }
  // A length of 85 already takes two bytes, 55 00, where the number 254 still fits in one.
  EXPECT_THAT(ToHex(Write(std::string(85, 'a'))), testing::StartsWith("01 02 55 00 61"));
}

TEST_F(NetConvertBinaryTest, CarriesEveryKindOfMemberButArrays) {
  const auto loadout = Shop::FullLoadout();
  const Boxed read = Read(TypeOf<Loadout>(), Write(loadout));
  // The array member is not carried, so it is removed from the original after writing and before
  // the comparison.
  loadout->spare.reset();
  EXPECT_EQ(Dump(read), Dump(loadout));
}

TEST_F(NetConvertBinaryTest, AnEmptiedCollectionStaysEmptyWhateverTheConstructorPutsIn) {
  const Boxed spent = StarterKit{.items = {}, .unlocked = {}};
  EXPECT_EQ(Dump(Read(TypeOf<StarterKit>(), Write(spent))), Dump(spent));
}

TEST_F(NetConvertBinaryTest, AMemberOfAnUnregisteredTypeNeedsIgnore) {
  const auto refused = ThrowsMessage<Error>(HasSubstr("你没有标记此类[Shop.Gem]为可序列化!"));
  EXPECT_THAT([] { Write(Shop::Chain(1), false, /*ignore=*/false); }, refused);
  // The bytes are written with ignore left on, so the refusal comes from Read and not from Write.
  EXPECT_THAT([] { Read(TypeOf<Loadout>(), Write(Shop::Chain(1)), false, /*ignore=*/false); }, refused);
}

TEST_F(NetConvertBinaryTest, RecordTypeKeepsTheClassOfEachElement) {
  using Animals = List<std::shared_ptr<Animal>>;
  Binary::AddNetworkType<Bird>();
  Binary::AddNetworkType<Service>();
  const auto bird = std::make_shared<Bird>();
  bird->sings = true;
  const Bytes bytes = Write(Animals{nullptr, bird}, /*recordType=*/true);
  // After 01 and the count 01 02, the mask 02 marks the second element as present and the first as
  // null. 59 00 is id 89, given to Bird as the first type added. In 04 the third member is set,
  // sings after legs and pin, and 01 is its value.
  EXPECT_EQ(ToHex(bytes), "01 01 02 02 59 00 04 01");

  const Animals read = Read(TypeOf<Animals>(), bytes, true).As<Animals>();
  EXPECT_EQ(read.at(0), nullptr);
  EXPECT_TRUE(dynamic_cast<Bird&>(*read.at(1)).sings);

  EXPECT_THROW(Read(TypeOf<Animals>(), Hex("01 01 01 01 01 00 00"), true), InvalidCastError) << "an int";
  // 5A is 90, the id Service got by being added after Bird. Knowing an id is therefore not enough:
  // the type must also fit the element and be one that can be created.
  EXPECT_THROW(Read(TypeOf<Animals>(), Hex("01 01 01 01 5A 00 00"), true), NotSupportedError) << "a live object";
  EXPECT_THROW(Read(TypeOf<Animals>(), Hex("01 01 01 01 FF FF 00"), true), FormatError) << "no type";
}

TEST_F(NetConvertBinaryTest, RefusesToWriteWhatDoesNotFit) {
  const auto loadout = Shop::Chain(1);
  loadout->rarity = Shop::Rarity{257};
  EXPECT_THROW(Write(loadout), OverflowError);
  EXPECT_THROW(Write(Sprawl()), OverflowError);
  // A lone char16_t has a form, but a list of them has none.
  EXPECT_THAT([] { Write(List<char16_t>{u'a'}); }, ThrowsMessage<Error>(HasSubstr("无法识别的基础类型:System.Char!")));
  // One level below the limit passes and one above fails; the limit itself is left open here.
  EXPECT_NO_THROW(Write(Shop::Chain(Segment::kMaxDepth - 1)));
  EXPECT_THROW(Write(Shop::Chain(Segment::kMaxDepth + 1)), FormatError);
}

TEST_F(NetConvertBinaryTest, RefusesHostileCountsAndNesting) {
  // The count says two integers, but the bytes hold just one.
  EXPECT_THROW(Read(TypeOf<List<int>>(), Hex("01 01 02 01 00 00 00")), IndexOutOfRangeError);
  EXPECT_THROW(Read(TypeOf<List<std::string>>(), Hex("01 04 FF FF FF 7F 00")), IndexOutOfRangeError);
  // The count reads as -1, which must fail before it is used as a size.
  EXPECT_THROW(Read(TypeOf<std::vector<Operation>>(), Hex("01 04 FF FF FF FF 00")), OverflowError);
  // One key, 00, is followed by a count of two values, 01 02, and the two counts have to match.
  EXPECT_THROW(Read(TypeOf<Dictionary<bool, bool>>(), Hex("01 01 01 00 01 02 00 00")), FormatError);

  std::string onlyNext;
  // Loadout has 13 members and so a mask of two bytes. In 00 02 just the tenth bit is set, which
  // is next, so each pair of bytes opens one more nested object, 20000 deep.
  for (int i = 0; i < 20000; ++i) onlyNext += "00 02 ";
  EXPECT_THROW(Read(TypeOf<Loadout>(), Hex(onlyNext)), FormatError);
}

// The first byte tells what follows: 01 a name, 02 a method mask, 03 both. Each parameter is its
// type id and then its form, so 7 becomes 01 00 and 01 01 07, and an empty string starts with 0A
// 00, id 10.
TEST_F(NetConvertBinaryTest, CallsHaveTheirForms) {
  const std::pair<RPCModel, const char*> cases[] = {
      {{0, "Move", {}}, "01 01 04 4D 6F 76 65"},
      {{0, std::uint16_t{300}, {}}, "02 02 2C 01"},
      {{0, std::uint16_t{5}, {}}, "02 01 05"},
      {{0, "ab", BoxAll(0)}, "01 01 02 61 62 01 00 00"},
      {{0, "", {}}, "00"},
      {{0, "ab", BoxAll(7)}, "01 01 02 61 62 01 00 01 01 07"},
      {{0, "ab", BoxAll(0, ""), true, true, 5}, "03 01 02 61 62 01 05 01 00 00 0A 00 01 01 00"},
  };
  for (const auto& [model, hex] : cases) {
    EXPECT_EQ(ToHex(Binary::SerializeModel(model)), hex);
    const FuncData call = Binary::DeserializeModel(Hex(hex));
    EXPECT_EQ(std::tie(call.name, call.mask, call.pars), std::tie(model.func, model.methodMask, model.pars)) << hex;
  }

  const Bytes plain = Binary::Serialize("ab", BoxAll(Boxed(), 7));
  // This form has no leading flag byte. The null parameter is dropped without a trace, so 7 comes
  // back as the first parameter.
  EXPECT_EQ(ToHex(plain), "01 02 61 62 01 00 01 01 07");
  EXPECT_EQ(Binary::Deserialize(plain).pars, BoxAll(7));
}

TEST_F(NetConvertBinaryTest, AFailedCallIsLogged) {
  // Unlike Serialize with a name, SerializeModel fails on a null parameter and gives back no bytes
  // at all.
  EXPECT_THAT(Binary::SerializeModel({0, "Buy", BoxAll(1, Boxed())}), testing::IsEmpty());
  EXPECT_TRUE(log_.Has("序列化:函数:Buy 参数:[1][null]方法出错 详细信息:"));

  // The first parameter, 0, is complete; the second announces two bytes and has one. The call is
  // marked as failed and the good parameter is not kept either.
  const FuncData cut = Binary::DeserializeModel(Hex("01 01 02 61 62 01 00 00 01 00 01 02 07"));
  EXPECT_TRUE(cut.error);
  EXPECT_THAT(cut.pars, testing::IsEmpty());
  EXPECT_TRUE(log_.Has("解析[ab]出错 详细信息:"));

  EXPECT_FALSE(Binary::DeserializeModel(Hex("01 01 02 61 62 FF FF")).error) << "an unknown id only ends the parameters";
}

TEST_F(NetConvertBinaryTest, WholeObjectsGiveTheLastOneAndReturnTheSegment) {
  Segment segment = Binary::SerializeObject(OperationList(4));
  segment.Position = segment.End();
  Binary::SerializeObject(segment, OperationList(5));
  segment.Position = 0;
  EXPECT_EQ(Binary::DeserializeObject<OperationList>(segment).frame, 5);
  EXPECT_FALSE(segment.IsRecovery());

  const Bytes packet = Hex("AA BB 01 01 05 01 01 06");
  // The view covers 01 01 05 alone. Reading on past its end would meet 01 01 06 and return 6,
  // since the last object wins.
  Segment view(packet, 2, 3);
  EXPECT_EQ(Binary::DeserializeObject<OperationList>(view).frame, 5);

  std::optional<Segment> tagged = Binary::Serialize(Boxed(7));
  EXPECT_EQ(tagged->ToArray(), Binary::SerializeComplex(7));
  EXPECT_EQ(Binary::DeserializeComplex(tagged->Flush()), Boxed(7));
  // The segment is set back to its start so that the same bytes can be read from it again.
  tagged->Rewind();
  EXPECT_EQ(Binary::Deserialize(*tagged), Boxed(7));

  // A null gives no segment, without an exception; a type that is not registered gives empty bytes
  // and a log line.
  EXPECT_FALSE(Binary::Serialize(Boxed()));
  EXPECT_THAT(Binary::SerializeComplex(Token()), testing::IsEmpty());
  EXPECT_TRUE(log_.Has("序列化:Token出错 详细信息:没有注册[Token]"));
}

// Loadout is deliberately not registered, as ids vanish with each Init; the forms written here do
// not depend on one. The threads join when the vector is destroyed, before expected, which they
// hold by reference.
TEST_F(NetConvertBinaryTest, ThreadsMeetNewTypesWhileOthersRegister) {
  const Bytes expected = Write(Shop::FullLoadout());
  std::vector<std::jthread> threads;
  for (int i = 0; i < 3; ++i) {
    threads.emplace_back([&] {
      for (int round = 0; round < 50; ++round) EXPECT_EQ(Write(Read(TypeOf<Loadout>(), expected)), expected);
    });
  }
  for (int round = 0; round < 50; ++round) Binary::Init();
}

}  // namespace
}  // namespace Net::Share
