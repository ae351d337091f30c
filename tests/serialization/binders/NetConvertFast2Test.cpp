/*
 * Checks the binder form of objects and calls, in which a mask tells which members follow, and the
 * table of type ids behind it. That table is shared by the whole process, so the fixture resets it
 * after each test and a test adds what it needs. Write, Read, RoundTrip and ReadCall wrap the
 * static calls of NetConvertFast2. The tests go from ids and registration through exact bytes and
 * omitted defaults to nesting, refused input and logged failures.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <mutex>

#include "ShopBinders.h"
#include "net/protocol/Operation.h"
#include "platform/reflect/Registry.h"
#include "serialization/DBNull.h"
#include "serialization/ValueTypes.h"
#include "serialization/binders/DictionaryBinders.h"
#include "serialization/binders/NetConvertFast2.h"
#include "support/Hex.h"
#include "support/LogCapture.h"

namespace Net::Share {
namespace {

using Fast2 = NetConvertFast2;
using Reflect::TypeOf;
using Shop::Dump;
using Shop::Loadout;
using testing::HasSubstr;
using Testing::Hex;
using testing::ThrowsMessage;
using Testing::ToHex;
using Presets = Dictionary<std::string, List<int>>;
using Unlocks = Dictionary<int, bool>;

class NetConvertFast2Test : public testing::Test {
 protected:
  // Drops the types that a test has added; otherwise their ids would reach the next test, where 96
  // is expected to be free.
  ~NetConvertFast2Test() override { Fast2::Init(); }

  static void AddShopTypes() {
    static std::once_flag once;
    // Binders outlast Init and adding them twice throws, so this runs once in the process. The
    // types are gone after each Init and have to be added on every call.
    std::call_once(once, [] { Fast2::AddBinders(::Binding::ShopBinders()); });
    for (const Reflect::Type* type : Shop::BoundTypes()) Fast2::AddSerializeType3(*type);
  }

  static Bytes Write(const Boxed& value) {
    Segment segment = BufferPool::Take();
    Fast2::WriteObject(segment, value);
    return segment.ToArray(true);
  }

  static Boxed Read(const Reflect::Type& type, const Bytes& bytes) {
    Segment view(bytes);
    return Fast2::DeserializeObject(type, view);
  }

  template <class T>
  static T RoundTrip(const T& value) {
    // The returned segment is read as it is, without a Rewind in between.
    Segment segment = Fast2::SerializeObject(value);
    return Fast2::DeserializeObject<T>(segment);
  }

  static FuncData ReadCall(const std::string& hex) {
    Segment segment(Hex(hex));
    return Fast2::DeserializeModel(segment);
  }

  Testing::LogCapture log_;
};

Operation Moving(Vector2 direction) {
  Operation operation(0, 3);
  operation.MovingDir = direction;
  return operation;
}

TEST_F(NetConvertFast2Test, BuiltInIdsAreThoseOfPeers) {
  const std::pair<std::uint16_t, const char*> ids[] = {
      {3, "System.Int32"},
      {4, "System.Int32[]"},
      {30, "System.String"},
      {45, "System.DBNull"},
      {48, "Net.Vector2"},
      {60, "Net.Rect"},
      {78, "Host.Quaternion"},
      {90, "Net.Share.Operation"},
      {93, "Net.Share.OperationList"},
      {95, "System.Collections.Generic.List`1[Net.Share.OperationList]"},
  };
  for (const auto& [id, name] : ids) EXPECT_EQ(Fast2::IndexToType(id)->FullName(), name);
  // The built-in ids end at 95, so the first type that an application adds gets 96.
  EXPECT_EQ(Fast2::IndexToType(96), nullptr);
}

TEST_F(NetConvertFast2Test, RegistrationNeedsOneBinderAndHappensOnce) {
  EXPECT_THAT([] { Fast2::AddSerializeType3<Operation>(); },
              ThrowsMessage<Error>(HasSubstr("已经添加Net.Share.Operation键，不需要添加了!")));
  EXPECT_THAT([] { Fast2::AddSerializeType<Token>(); },
              ThrowsMessage<Error>(HasSubstr("类型Token尚未实现绑定类型,请使用工具生成绑定类型!")));
  EXPECT_THROW((void)Fast2::TypeToIndex(TypeOf<Unlocks>()), KeyNotFoundError);

  AddShopTypes();
  EXPECT_THAT([] { Fast2::AddBinders(::Binding::ShopBinders()); },
              ThrowsMessage<Error>(HasSubstr("已经有Shop.Gem键存在!, 添加失败!")));
  EXPECT_EQ(Fast2::TypeToIndex(TypeOf<Shop::Gem>()), 96);
  // A type's list has the id two above the type itself, 96 and 98 here, like 93 and 95 among the
  // built-in ones. Both ends must therefore add their types in the same order.
  EXPECT_EQ(Fast2::TypeToIndex(TypeOf<List<Shop::Gem>>()), 98);
  Fast2::Init();
  EXPECT_EQ(Fast2::IndexToType(96), nullptr);
}

TEST_F(NetConvertFast2Test, ObjectsHaveTheirForms) {
  // Neither dictionary is built in; without this line writing them would fail.
  Fast2::AddSerializeType(std::array{&TypeOf<Unlocks>(), &TypeOf<Presets>()});
  Color32 named;
  named.g = 2;
  named.hex = "a";
  // Each object starts with a mask of the members that follow, lowest bit first. Moving({1, 0})
  // has bits 1 and 3 set, 0A: the 03, then the direction with its own mask 01 for x alone and 1.0F
  // as 0C 80 3F. A missing operation list clears its bit while an empty one is sent as 00, so the
  // two stay apart. The w of a default quaternion is 1 and is sent: zero is what gets left out.
  const std::pair<Boxed, const char*> cases[] = {
      {Operation(), "00"},
      {Moving({1, 0}), "0A 03 01 0C 80 3F"},
      {Operation(50, Bytes{9}), "21 32 01 01 09"},
      {OperationList(5, {Moving({1, 0})}), "03 01 05 01 01 0A 03 01 0C 80 3F"},
      {OperationList(), "00"},
      {OperationList(std::vector<Operation>()), "02 00"},
      {std::vector<Vector2>(), "00"},
      {List<Host::Vector3>{{0, 0, 1}}, "01 01 04 0C 80 3F"},
      {named, "12 02 01 01 61"},
      {Host::Quaternion(), "08 0C 80 3F"},
      {Rect(0, 0, 2, 2), "E8 19 03 0C 80 3F 0C 80 3F 03 08 40 08 40 08 40 08 40 03 08 40 08 40 08 40 08 40"},
      {Rect(1, 2, 3, 4),
       "FF 1F 0C 80 3F 08 40 03 0C 80 3F 08 40 03 0C 20 40 0C 80 40 03 0C 80 3F 08 40 03 0C 80 40 0C C0 40 0C 40 40 "
       "0C 80 40 03 0C 40 40 0C 80 40 0C 80 3F 08 40 0C 80 40 0C C0 40"},
      {Unlocks{{-1, true}}, "01 01 05 FF FF FF FF 00 01"},
      {Presets{{"a", {2}}}, "01 01 01 01 61 01 01 02 00 00 00"},
  };
  for (const auto& [value, hex] : cases) {
    SCOPED_TRACE(Dump(value));
    EXPECT_EQ(ToHex(Write(value)), hex);
    EXPECT_EQ(Dump(Read(*value.GetType(), Hex(hex))), Dump(value));
  }
  // Two entries follow, 7 with true and 7 with false; the second must not silently replace the
  // first.
  EXPECT_ANY_THROW(Read(TypeOf<Unlocks>(), Hex("01 02 01 07 01 01 07 00"))) << "a key twice";
}

TEST_F(NetConvertFast2Test, LeavesOutWhatCountsAsDefault) {
  // A component this close to zero is left out and reads as 0, while one ten times larger is kept
  // exactly. NaN is kept too, but negative zero loses its sign.
  EXPECT_EQ(RoundTrip(Moving({0.000001F, 0})).MovingDir.x, 0);
  EXPECT_EQ(RoundTrip(Moving({0.00001F, 0})).MovingDir.x, 0.00001F);
  EXPECT_TRUE(std::isnan(RoundTrip(Moving({NAN, 0})).MovingDir.x));
  EXPECT_FALSE(std::signbit(RoundTrip(Vector2(-0.0F, 1)).x));
  EXPECT_EQ(RoundTrip(Operation(50, Bytes())).buffer, std::nullopt);
  EXPECT_EQ(RoundTrip(Color(1, 0, 0)).hex, std::nullopt);
}

TEST_F(NetConvertFast2Test, RectanglesComeBackWhereverAnEdgeIsZero) {
  // A rectangle also sends values derived from the others, and a zero among them is left out like
  // any other. In Rect(-4, -6, 4, 6) the far edges are 0, in Rect(-1, -1, 2, 2) the centre is;
  // reading the rest must still give the same rectangle.
  for (const Rect rect :
       {Rect(1, 2, 3, 4), Rect(0, 0, 10, 10), Rect(-4, -6, 4, 6), Rect(-1, -1, 2, 2), Rect(0, 5, 2, 0)}) {
    EXPECT_EQ(RoundTrip(rect), rect) << rect.ToString();
    EXPECT_EQ(RoundTrip(rect.ToHost()), rect.ToHost()) << rect.ToString();
    EXPECT_EQ(Write(rect), Write(rect.ToHost()));
  }
}

TEST_F(NetConvertFast2Test, AnEngineQuaternionComesBackAsTheRotationOfItsAngles) {
  const Host::Quaternion halfTurn{0, 1, 0, 0};
  // Compared by what the rotation does to a vector, since going through angles need not give back
  // the same components.
  EXPECT_TRUE(Host::Near(RoundTrip(halfTurn) * Host::kForward, -Host::kForward));
  EXPECT_EQ(RoundTrip(Host::Quaternion{0, 0, 0, -1}), (Host::Quaternion{0, 0, 0, -1}));
}

TEST_F(NetConvertFast2Test, GeneratedBindersCarryAnApplicationsTypes) {
  AddShopTypes();
  const auto loadout = Shop::FullLoadout();
  EXPECT_EQ(Dump(RoundTrip(loadout)), Dump(loadout));
  EXPECT_EQ(Dump(RoundTrip(std::vector{loadout, loadout})), Dump(std::vector{loadout, loadout}));

  // Two presence bytes: health and tags; unlocked, presets, slots, and the property after all the fields.
  EXPECT_EQ(ToHex(Write(Shop::Chain(1))), "82 2B 01 64 00 00 00 00 0C 80 3F");
  // A list has no form for a null object, so writing one throws instead of leaving a gap.
  EXPECT_THROW(Write(List<std::shared_ptr<Loadout>>{nullptr}), NullReferenceError);
}

TEST_F(NetConvertFast2Test, RefusesHostileCountsAndNesting) {
  AddShopTypes();
  EXPECT_THROW(Read(TypeOf<OperationList>(), Hex("02 04 FE FF FF 7F 00")), IndexOutOfRangeError);
  EXPECT_THROW(Read(TypeOf<List<Vector2>>(), Hex("04 FF FF FF FF")), OverflowError);

  std::string onlyNext;
  // Each 00 04 is a two-byte mask with only the bit of the next loadout set, so 40000 bytes ask
  // for 20000 nested objects. The depth limit has to stop this before the stack runs out.
  for (int i = 0; i < 20000; ++i) onlyNext += "00 04 ";
  EXPECT_THROW(Read(TypeOf<Loadout>(), Hex(onlyNext)), FormatError);
  EXPECT_NO_THROW(RoundTrip(Shop::Chain(Segment::kMaxDepth)));
  EXPECT_THROW(Write(Shop::Chain(Segment::kMaxDepth + 1)), FormatError);
}

TEST_F(NetConvertFast2Test, ABinderTakesOnlyItsOwnType) {
  Segment segment = BufferPool::Take();
  EXPECT_THROW(::Binding::ShopGemBind().WriteValue(Token(), segment), InvalidCastError);
  EXPECT_THROW(::Binding::ShopGemArrayBind().WriteValue(Boxed(), segment), NullReferenceError);
  // Both refusals came before the first byte was written, so the segment is still at its start.
  EXPECT_EQ(segment.Position, 0);

  const Boxed madeUp = Reflect::ArrayOf(TypeOf<Shop::Gem>()).Create();
  ::Binding::ShopGemArrayBind().WriteValue(madeUp, segment);
  EXPECT_EQ(ToHex(segment.Flush()), "00");
}

TEST_F(NetConvertFast2Test, CallsHaveTheirForms) {
  // The first byte has bit 0 for a name and bit 1 for a method mask. Parameters follow as type id
  // and value: 01 03 01 07 is id 3, an int, with the value 7. No parameter count is sent; reading
  // goes on to the end of the bytes, as the last case shows with two zeros of different types.
  const std::pair<RPCModel, const char*> cases[] = {
      {{0, "Login", BoxAll(7)}, "01 01 05 4C 6F 67 69 6E 01 03 01 07"},
      {{0, std::uint16_t{5}, BoxAll("ab")}, "02 01 05 01 1E 01 02 61 62"},
      {{0, "", {}}, "00"},
      {{0, "", BoxAll(std::int16_t{0}, 0.0F)}, "00 00 00 01 12 00"},
  };
  for (const auto& [model, hex] : cases) {
    EXPECT_EQ(ToHex(Fast2::SerializeModel(model)), hex);
    const FuncData call = ReadCall(hex);
    EXPECT_EQ(std::tie(call.name, call.mask, call.pars), std::tie(model.func, model.methodMask, model.pars)) << hex;
  }
  EXPECT_EQ(ReadCall("00 01 04 00 01 2D").pars, BoxAll(Boxed(), Boxed())) << "an empty array and a DBNull";
}

TEST_F(NetConvertFast2Test, FailuresAreLogged) {
  // An unregistered type, a null and a type that has an id but no form: each gives an empty record
  // and one log line instead of an exception.
  for (const Boxed& parameter : BoxAll(Unlocks(), Boxed(), DBNull())) {
    EXPECT_THAT(Fast2::SerializeModel({0, "Buy", {parameter}}), testing::IsEmpty());
  }
  EXPECT_EQ(log_.Count("序列化:Buy方法出错 详细信息:"), 3);
  EXPECT_TRUE(log_.Has("错误!基类不能序列化这个类:System.DBNull"));

  EXPECT_EQ(Fast2::SerializeObject(Token()).Count, 0);
  // Writing an unbound type logs and returns an empty segment, while reading one throws.
  EXPECT_TRUE(log_.Has("序列化:Token出错 详细信息:请注册或绑定:Token类型后才能序列化!"));
  EXPECT_THAT([] { Read(TypeOf<Token>(), {0}); },
              ThrowsMessage<Error>(HasSubstr("请注册或绑定:Token类型后才能反序列化!")));

  // The call is named ab, has mask 5 and holds an int 7, followed by the unused id 0x60 = 96. Name
  // and mask survive the failure, but the 7 that was already read is dropped with the rest.
  const FuncData call = ReadCall("03 01 02 61 62 01 05 01 03 01 07 01 60");
  EXPECT_EQ(std::tuple(call.error, call.name, call.mask, call.pars.size()), std::tuple(true, "ab", 5, 0U));
  EXPECT_TRUE(log_.Has("解析[ab]出错 详细信息:"));
}

TEST_F(NetConvertFast2Test, APooledSegmentGoesBackOnlyAfterItsLastParameter) {
  Segment segment = BufferPool::Take();
  segment.Write(Fast2::SerializeModel({0, "Add", BoxAll(1, 2)}));
  // Write leaves the position behind the call, so reading must go back to the start. With two
  // parameters, a segment given up after the first would spoil the second.
  segment.Rewind();
  EXPECT_EQ(Fast2::DeserializeModel(segment).pars, BoxAll(1, 2));
  EXPECT_FALSE(segment.IsRecovery());
}

}  // namespace
}  // namespace Net::Share
