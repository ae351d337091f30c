// The default and the byte-id form of a remote call, and the lookup of the types that a peer names.

#include <gmock/gmock.h>

#include <thread>

#include "net/protocol/Color.h"
#include "net/protocol/Models.h"
#include "net/protocol/Operation.h"
#include "net/protocol/Quaternion.h"
#include "net/protocol/Rect.h"
#include "platform/codec/Protobuf.h"
#include "serialization/converters/Data.h"
#include "serialization/converters/NetConvert.h"
#include "serialization/converters/NetConvertFast.h"
#include "serialization/converters/NetConvertOld.h"
#include "support/Hex.h"
#include "support/LogCapture.h"
#include "support/Protoc.h"

namespace Net::Share {
namespace {

using Reflect::TypeOf;
using testing::ElementsAre;
using Testing::Hex;
using Testing::LogCapture;
using testing::StartsWith;
using testing::StrEq;
using testing::ThrowsMessage;
using Testing::ToHex;
using namespace TolkServer::Models;

/// Travels as JSON, with a getter, a setter and a reference that can each make that fail.
template <char kName>
struct Guild {
  int level = 0;
  // Not described as a field: it travels only through the property Gold, whose getter throws at 13
  // and whose setter throws below 0.
  int gold = 0;
  std::shared_ptr<Guild> ally;

  int Gold() const { return gold != 13 ? gold : throw InvalidOperationError("unlucky"); }
  void SetGold(int value) { gold = value >= 0 ? value : throw ArgumentError("negative"); }

  static void Describe(Reflect::TypeBuilder<Guild>& type) {
    // The letter makes each Guild a type with its own name, such as Test.GuildA. What a converter
    // learns about one in a test therefore does not reach a test that uses another letter.
    type.Class(std::string("Test.Guild") + kName)
        .Field("level", &Guild::level)
        .Field("ally", &Guild::ally)
        .Property("Gold", &Guild::Gold, &Guild::SetGold);
  }
};

RPCModel Call(std::string name, std::vector<Boxed> pars, std::uint16_t mask = 0) {
  return {1, std::move(name), std::move(pars), true, true, mask};
}

Bytes Utf16(std::string_view ascii) {
  Bytes bytes(2 * ascii.size());
  // Sets the low byte of each unit and leaves the high byte zero, which is little-endian UTF-16
  // for ASCII only; other characters would come out wrong.
  for (std::size_t i = 0; i < ascii.size(); ++i) bytes[2 * i] = static_cast<std::uint8_t>(ascii[i]);
  return bytes;
}

/// A call without a name, as a peer might send it.
Bytes Record(const List<Data>& parameters) {
  Bytes record = Codec::Protobuf::Encode(parameters);
  // The leading 0 has neither the bit for a name nor the one for a mask, so the parameters start
  // right after it.
  record.insert(record.begin(), 0);
  return record;
}

TEST(CallForms, MatchWorkedBytes) {
  const RPCModel fill = Call("FillFrame", BoxAll(std::uint16_t{300}));
  const std::string head = "01 09 46 69 6C 6C 46 72 61 6D 65 ";
  // The first byte has bit 0 for a name and bit 1 for a mask. The name has a one-byte length, and
  // the mask is two bytes, low byte first: 0x1234 is 34 12. In the parameter, AC 02 is the varint
  // 300, 44 + 2 * 128. The fast form replaces the type name with a number, 10 03, and Protobuf
  // leaves that number out when it is 0, as for the int16.
  const std::pair<Bytes, std::string> cases[] = {
      {NetConvert::Serialize(fill), head + "0A 14 0A 03 08 AC 02 12 0D " + ToHex(AsBytes("System.UInt16"))},
      {NetConvert::Serialize(Call("", {})), "00"},
      {NetConvert::Serialize(Call("a", {}, 0x1234), Bytes{0xEE}), "EE 03 01 61 34 12"},
      {NetConvertFast::Serialize(fill), head + "0A 07 0A 03 08 AC 02 10 03"},
      {NetConvertFast::Serialize(Call("", BoxAll(std::int16_t{5}, Vector2()), 1)),
       "02 01 00 0A 04 0A 02 08 05 0A 04 0A 00 10 27"},
  };
  for (const auto& [bytes, hex] : cases) EXPECT_EQ(ToHex(bytes), hex);
}

TEST(CallForms, BodiesAreWhatProtocReads) {
  const RPCModel call = Call("", BoxAll("hi", std::vector<int>{7}));
  // Drops the leading flag byte, which is not part of the Protobuf message.
  const auto body = [](const Bytes& record) { return CopyOf(ByteView(record).subspan(1)); };
  EXPECT_EQ(Testing::Protoc::Decode("CallBody", body(NetConvert::Serialize(call))),
            R"(parameters { buffer: "\n\002hi" type: "System.String" } )"
            R"(parameters { buffer: "[\0007\000]\000" type: "System.Int32[]" })");
  EXPECT_EQ(Testing::Protoc::Decode("FastCallBody", body(NetConvertFast::Serialize(call))),
            R"(parameters { buffer: "\n\002hi" type: 10 } parameters { buffer: "[\0007\000]\000" type: 14 })");
}

TEST(NetConvert, TheTypeChoosesProtobufOrJson) {
  // Whether a type goes as Protobuf or as UTF-16 JSON depends on its type and not on its content:
  // a List of ints is Protobuf, while a List of optional strings is JSON. A lone Vector2 is
  // Protobuf, but an array of them is JSON and shows its computed members too. A negative int16 is
  // extended to 64 bits and so takes ten bytes.
  const std::pair<Boxed, Data> cases[] = {
      {List<int>{5}, {"System.Collections.Generic.List`1[System.Int32]", Hex("08 05")}},
      {List<Vector2>(1), {"System.Collections.Generic.List`1[Net.Vector2]", Hex("0A 00")}},
      {Dictionary<int, bool>{{1, true}},
       {"System.Collections.Generic.Dictionary`2[System.Int32,System.Boolean]", Hex("0A 04 08 01 10 01")}},
      {Operation(53), {"Net.Share.Operation", Hex("10 35")}},
      {std::int16_t{-1}, {"System.Int16", Hex("08 FF FF FF FF FF FF FF FF FF 01")}},
      {std::string("hi"), {"System.String", Hex("0A 02 68 69")}},
      {1.0, {"System.Double", Hex("09 00 00 00 00 00 00 F0 3F")}},
      {List<std::optional<std::string>>{"a"}, {"System.Collections.Generic.List`1[System.String]", Utf16(R"(["a"])")}},
      {Dictionary<std::string, int>{{"a", 1}},
       {"System.Collections.Generic.Dictionary`2[System.String,System.Int32]", Utf16(R"({"a":1})")}},
      {AgainstType::Null, {"TolkServer.Models.AgainstType", Utf16("4")}},
      {Bytes{0x66}, {"System.Byte[]", Utf16(R"("Zg==")")}},
      {ChatData{.Content = "hi"}, {"TolkServer.Models.ChatData", Utf16(R"({"Content":"hi","TimeStamp":0})")}},
      {Vector2(3, 4), {"Net.Vector2", Hex("0D 00 00 40 40 15 00 00 80 40")}},
      {std::vector{Vector2(3, 4)},
       {"Net.Vector2[]", Utf16(R"([{"x":3.0,"y":4.0,"magnitude":5.0,"sqrMagnitude":25.0}])")}},
  };
  for (const auto& [value, data] : cases) {
    SCOPED_TRACE(data.type);
    // The expected record is built from Data directly, so writing and reading are each checked
    // against it and not merely against each other.
    EXPECT_EQ(ToHex(NetConvert::Serialize(Call("", {value}))), ToHex(Record({data})));
    EXPECT_EQ(NetConvert::Deserialize(Record({data})).pars.at(0), value);
  }
}

TEST(NetConvert, ReadsOnlyItsOwnRange) {
  const Bytes packet = Hex("FF FF 03 01 61 34 12 FF");
  // The call takes bytes 2 to 6; the FF bytes around it must not be touched.
  const FuncData call = NetConvert::Deserialize(packet, 2, 5);
  EXPECT_TRUE(!call.error && call.name == "a" && call.mask == 0x1234 && call.pars.empty());

  // An empty, negative or far too long range is turned down through the error flag, before a name
  // is read.
  for (const auto& [index, count] : {std::pair(0, 0), {-1, 5}, {2, 9}}) {
    const FuncData refused = NetConvert::Deserialize(packet, index, count);
    EXPECT_TRUE(refused.error && refused.name.empty());
  }
  // Seven bytes from index 2 reach one past the end of the packet. The name and mask that are
  // there still arrive, together with the error flag.
  const FuncData overlong = NetConvert::Deserialize(packet, 2, 7);
  EXPECT_TRUE(overlong.error && overlong.name == "a" && overlong.mask == 0x1234);

  // These ranges end after the flags, after the name's length and in the middle of the mask; the
  // fourth takes in the trailing FF, which is no valid Protobuf. The last starts outside the
  // packet. All throw instead of setting the flag.
  for (const auto& [index, count] : {std::pair(2, 1), {2, 2}, {2, 4}, {2, 6}, {100, 1}}) {
    EXPECT_THROW((void)NetConvert::Deserialize(packet, index, count), FormatError) << index << " " << count;
  }
}

TEST(NetConvert, AParameterThatCannotBeReadArrivesAsNullInItsPlaceAndACallLogsOnce) {
  const LogCapture log;
  // An unknown type, broken JSON and half of a UTF-16 unit each become a null, so the 7 keeps its
  // fourth place.
  const FuncData call = NetConvert::Deserialize(Record({{"No.Such", Hex("08 01")},
                                                        {"System.Int32[]", Utf16("[1,")},
                                                        {"System.Int32[]", Bytes{0x5B}},
                                                        {"System.Int32", Hex("08 07")}}));
  EXPECT_EQ(call.pars, BoxAll(nullptr, nullptr, nullptr, 7));
  EXPECT_THAT(log.Lines(), ElementsAre(StartsWith("[Error] 找不到类型:No.Such, ")));

  const List<Data> unreadable(1000, {"System.Int32[]", Utf16("[1,")});
  EXPECT_EQ(NetConvert::Deserialize(Record(unreadable)).pars.size(), 1000u);
  const List<Data> unknown(1000, {"No.Such", {}});
  EXPECT_EQ(NetConvert::Deserialize(Record(unknown)).pars.size(), 1000u);
  // The three calls so far have logged one line each, though two of them had 1000 bad parameters.
  // A peer can therefore not flood the log with a single call.
  EXPECT_EQ(log.Lines().size(), 3u) << "one line for each call, however many of its parameters fail";
  // Broken Protobuf is different from broken JSON: a tag without its value makes the whole call
  // throw.
  EXPECT_THROW((void)NetConvert::Deserialize(Record({{"System.Int32", Hex("08")}})), FormatError);
}

TEST(NetConvert, ACallThatCannotBeEncodedIsLoggedAndNotSent) {
  // What cannot be encoded: a null, a name of 256 bytes, a text of 65536 characters, a function
  // and a pointer to a type.
  const RPCModel calls[] = {
      Call("Null", BoxAll(1, nullptr)),
      Call(std::string(256, 'n'), {}),
      Call("Large", BoxAll(std::string(65536, 'x'))),
      Call("Callback", BoxAll(std::function<void()>([] {}))),
      Call("Live", BoxAll(&TypeOf<int>())),
  };
  for (const RPCModel& call : calls) {
    const LogCapture log;
    EXPECT_TRUE(NetConvert::Serialize(call).empty());
    EXPECT_TRUE(log.Has("序列化:" + call.func + "方法出错 详细信息:")) << call.func;
  }
  // The longest name that fits its one-byte length: 255 bytes plus the flag byte and the length
  // make 257.
  EXPECT_EQ(NetConvert::Serialize(Call(std::string(255, 'n'), {})).size(), 257u);
}

TEST(NetConvert, LearnsOnceWhichMembersToLeaveOut) {
  using Ours = Guild<'A'>;
  const auto guild = std::make_shared<Ours>(Ours{2, 13});
  // The guild is its own ally, so writing it would never end, and its gold of 13 makes the getter
  // throw. Both members have to be left out.
  guild->ally = guild;
  const LogCapture log;
  for (int i = 0; i < 2; ++i) EXPECT_EQ(NetConvert::SerializeComplex(TypeOf<Ours>(), guild), Utf16(R"({"level":2})"));
  // One line for each of the two members, both from the first pass; the second pass already knows
  // what to skip.
  EXPECT_EQ(log.Lines().size(), 2u);
  // Breaks the cycle of shared pointers, which would otherwise keep the guild alive for good.
  guild->ally.reset();

  // NetConvertFast does not share what NetConvert has learnt, so it still writes Gold. The empty
  // ally is left out.
  EXPECT_EQ(NetConvertFast::SerializeComplex(TypeOf<Ours>(), Ours{2, 5}), Utf16(R"({"level":2,"Gold":5})"));
}

TEST(NetConvert, APeersBytesTeachNothingThatLasts) {
  using Ours = Guild<'B'>;
  const auto read = [](const char* json) {
    return NetConvert::DeserializeComplex(TypeOf<Ours>(), Utf16(json)).As<Ours>();
  };
  // The setter rejects -1, yet the rest of the object is read.
  EXPECT_EQ(read(R"({"Gold":-1,"level":2})").level, 2);
  EXPECT_EQ(read(R"({"Gold":5})").gold, 5);
  // Gold is still written after the peer's bad value. If a failed read were remembered like a
  // failed write, one message could remove the member from all later ones.
  EXPECT_EQ(NetConvert::SerializeComplex(TypeOf<Ours>(), Ours{2, 5}), Utf16(R"({"level":2,"Gold":5})"));
}

TEST(CallForms, ServeSeveralThreadsAtOnce) {
  using Ours = Guild<'C'>;
  // Done before the threads start, so that each of them can find the type by the name it reads.
  NetConvertOld::AddSerializeType<Ours>();
  std::vector<std::jthread> threads;
  for (int level = 0; level < 4; ++level) {
    // Takes level by value, because the loop changes it while the threads run. The gold of 13
    // makes the getter fail in all four, so they also meet where the converter learns what to
    // leave out. The jthreads join when the vector goes out of scope.
    threads.emplace_back([level] {
      const Bytes named = NetConvert::Serialize(Call("", BoxAll(Ours{level, 13})));
      EXPECT_EQ(NetConvert::Deserialize(named).pars.at(0).As<Ours>().level, level);
      EXPECT_EQ(NetConvertFast::Deserialize(NetConvertFast::Serialize(Call("", BoxAll(level)))).pars, BoxAll(level));
    });
  }
}

class ByteIds : public testing::Test {
 protected:
  // Ids are shared by the whole process; this puts back the built-in table so that the next test
  // again gets 56 as its first free id.
  ~ByteIds() override { NetConvertFast::Init(); }
};

TEST_F(ByteIds, StartWithTheBuiltInTypes) {
  const std::pair<int, const Reflect::Type*> ids[] = {
      {0, &TypeOf<std::int16_t>()},   {9, &TypeOf<char16_t>()},
      {12, &TypeOf<std::int8_t>()},   {23, &TypeOf<std::vector<std::string>>()},
      {24, &TypeOf<Bytes>()},         {36, &TypeOf<List<std::string>>()},
      {39, &TypeOf<Vector2>()},       {45, &TypeOf<Color32>()},
      {50, &TypeOf<Host::Rect>()},    {53, &TypeOf<Operation>()},
      {55, &TypeOf<OperationList>()},
  };
  for (const auto& [id, type] : ids) {
    EXPECT_EQ(NetConvertFast::GetTypeHash(*type), id);
    // The cast selects the overload that goes from an id to a type; a plain int would not match it
    // exactly.
    EXPECT_TRUE(*NetConvertFast::GetTypeHash(static_cast<std::uint8_t>(id)) == *type);
  }
  EXPECT_THAT(NetConvertFast::AddNetworkType<Operation>,
              ThrowsMessage<Error>(StrEq("已经添加Net.Share.Operation键，不需要添加了!")));
  EXPECT_EQ((FastData{53, Bytes(3)}).ToString(), "类型:Net.Share.Operation|字节大小:3");
}

TEST_F(ByteIds, CarryTheEnginesTypesUnchanged) {
  // The squares of this quaternion add up to 0.95 and not to 1, so normalizing it on the way would
  // show.
  const RPCModel call = Call("", BoxAll(Host::Vector3{1, 2, 3}, Host::Quaternion{0.1f, 0.2f, 0.3f, -0.9f},
                                        Host::Rect{0, 0, 10, 10}, Host::Color32{1, 2, 3, 4}));
  EXPECT_EQ(NetConvertFast::Deserialize(NetConvertFast::Serialize(call)).pars, call.pars);
}

TEST_F(ByteIds, BothEndsMustHaveAddedAType) {
  const LogCapture log;
  const RPCModel call = Call("Chat", BoxAll(ChatData{.TimeStamp = 9}, 1));
  EXPECT_TRUE(NetConvertFast::Serialize(call).empty());
  EXPECT_TRUE(log.Has("序列化:Chat方法出错 详细信息:参数类型:[TolkServer.Models.ChatData]没有被注册!"));

  // Only types within the given namespace are added: ChatData gets 56, and the Guild of the same
  // module is passed over.
  NetConvertFast::AddNameSpaceTypes({"Test", {&TypeOf<Guild<'D'>>(), &TypeOf<ChatData>()}}, "TolkServer.Models");
  const Bytes record = NetConvertFast::Serialize(call);
  EXPECT_EQ(NetConvertFast::Deserialize(record).pars, call.pars);

  NetConvertFast::Init();
  // With the table reset, 56 means nothing to the reader. The parameter becomes a null in its
  // place, and the 1 behind it still arrives.
  EXPECT_EQ(NetConvertFast::Deserialize(record).pars, BoxAll(nullptr, 1));
  EXPECT_TRUE(log.Has("找不到哈希代码类型:56, "));
  Bytes unknown = Codec::Protobuf::Encode(List<FastData>(1000, {.type = 56}));
  unknown.insert(unknown.begin(), 0);
  EXPECT_EQ(NetConvertFast::Deserialize(unknown).pars.size(), 1000u);
  EXPECT_EQ(log.Count("找不到哈希代码类型:56, "), 2) << "once for each call";
}

/// Shared, and never sent.
struct Speaker {
  static void Describe(Reflect::TypeBuilder<Speaker>& type) { type.LiveClass("Test.Speaker"); }
};

struct Listener {
  virtual ~Listener() = default;
  virtual void Hear() = 0;
  static void Describe(Reflect::TypeBuilder<Listener>& type) { type.LiveClass("Test.Listener"); }
};

TEST_F(ByteIds, NumberEveryTypeOfAnAssemblyThatIsNotAbstract) {
  using Ours = Guild<'F'>;
  const Reflect::Module assembly{"Test",
                                 {&TypeOf<ChatData>(), &TypeOf<Listener>(), &TypeOf<Speaker>(), &TypeOf<Ours>()}};
  const auto idOf = [](const Reflect::Type& type) -> int {
    // Turns the exception for an unregistered type into -1, so that the ids can be compared as one
    // row.
    try {
      return NetConvertFast::GetTypeHash(type);
    } catch (const KeyNotFoundError&) {
      return -1;
    }
  };

  // Ids are given in the order of the module's list. ChatData lies outside the namespace and
  // Listener is abstract, so neither uses one up, and Speaker gets 56 although it cannot be
  // created.
  NetConvertFast::AddNameSpaceTypes(assembly, "Test");
  EXPECT_EQ(
      std::vector({idOf(TypeOf<ChatData>()), idOf(TypeOf<Listener>()), idOf(TypeOf<Speaker>()), idOf(TypeOf<Ours>())}),
      std::vector({-1, -1, 56, 57}));
  const Bytes record = NetConvertFast::Serialize(Call("", BoxAll(Ours{.level = 3}, 1)));

  NetConvertFast::Init();
  // Without a namespace ChatData comes first and moves the others up by one. The 57 in the record,
  // written for the guild, now stands for Speaker.
  NetConvertFast::AddAssembly(assembly);
  EXPECT_EQ(
      std::vector({idOf(TypeOf<ChatData>()), idOf(TypeOf<Listener>()), idOf(TypeOf<Speaker>()), idOf(TypeOf<Ours>())}),
      std::vector({56, -1, 57, 58}));

  // A peer that numbered otherwise names the speaker where it meant its guild: nothing is made of that.
  const LogCapture log;
  EXPECT_EQ(NetConvertFast::Deserialize(record).pars, BoxAll(nullptr, 1));
  EXPECT_TRUE(log.Has("Test.Speaker cannot be created."));
}

TEST_F(ByteIds, RunOutAt256) {
  Reflect::Module lists;
  for (std::uint8_t id = 39; id < 53; ++id) {
    const Reflect::Type* type = NetConvertFast::GetTypeHash(id);
    // Each step wraps the type of the step before, giving a list, a list of lists and so on. The
    // 14 starting types give 14 * 15 = 210 types, more than the 200 ids left from 56 to 255.
    for (int depth = 0; depth < 15; ++depth) lists.types.push_back(type = &Reflect::ListOf(*type));
  }
  // The id after 255 wraps around to 0, which is taken, so the error names key 0. The 200 types
  // added before it stay registered, the last of them with 255.
  EXPECT_THAT([&] { NetConvertFast::AddAssembly(lists); }, ThrowsMessage<Error>(StrEq("已经有0键存在!, 添加失败!")));
  EXPECT_EQ(NetConvertFast::GetTypeHash(*lists.types[199]), 255);
  EXPECT_THROW((void)NetConvertFast::GetTypeHash(*lists.types[200]), KeyNotFoundError);
}

TEST(TypeLookup, ResolvesOnlyExactNamesOfPlainData) {
  EXPECT_TRUE(*NetConvertOld::GetTypeAll("TolkServer.Models.ChatData[]") == TypeOf<std::vector<ChatData>>());
  EXPECT_EQ(NetConvertOld::GetTypeAll(2243), &TypeOf<OperationList>());
  EXPECT_EQ(NetConvertOld::GetTypeAll(-1), nullptr);
  // A by-reference name, wrong case, an unknown generic and arrays nested six deep are all turned
  // down, and so is a type that exists but is not plain data, even as an array element.
  for (const char* name : {"", "System.Int32&", "system.int32", "Other`1[System.Int32]", "System.Int32[][][][][][]",
                           "Net.Share.RPCMethod", "Net.Share.RPCMethod[]"}) {
    const LogCapture log;
    for (int i = 0; i < 2; ++i) EXPECT_EQ(NetConvertOld::GetTypeAll(name), nullptr) << name;
    // Each failed lookup writes its own line here; only the converters reduce them to one for each
    // call.
    EXPECT_EQ(log.Count("找不到类型:"), 2);
  }
}

TEST(TypeLookup, FindsAnAddedTypeEvenAfterItWasMissed) {
  const char* listName = "System.Collections.Generic.List`1[Test.GuildE]";
  // This lookup fails first on purpose: if the miss were remembered, the last one would fail too.
  // Only the element type is added in between, and the list is then made from it.
  EXPECT_EQ(NetConvertOld::GetTypeAll(listName), nullptr);
  NetConvertOld::AddSerializeType<Guild<'E'>>();
  EXPECT_EQ(NetConvertOld::GetType("Test.GuildE"), &TypeOf<Guild<'E'>>());
  EXPECT_NE(NetConvertOld::GetTypeAll(listName), nullptr);
}

}  // namespace
}  // namespace Net::Share
