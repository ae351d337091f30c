#include "Raises.h"
#include "containers/ContainerTypes.h"
#include "containers/DescribedDictionary.h"
#include "containers/NetConvertBase.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"
#include "platform/reflect/Registry.h"
#include "support/LogCapture.h"

namespace Net::Share {
namespace {

using Reflect::TypeOf;

enum class Buttons : std::uint8_t { Jump = 1, Kick = 4 };

void Describe(Reflect::TypeBuilder<Buttons>& type) {
  type.Enum("Test.Buttons").Enumerator("Jump", Buttons::Jump).Enumerator("Kick", Buttons::Kick);
}

template <class T>
T Read(std::string_view text) {
  return NetConvertBase::StringToValue(TypeOf<T>(), text).template Get<T>();
}

TEST(StringToValue, ReadsBasicTypesAndEnumerations) {
  EXPECT_EQ(Read<std::int16_t>("-7"), -7);
  EXPECT_EQ(Read<std::string>(" (a) "), " (a) ");
  EXPECT_EQ(Read<Buttons>("Kick"), Buttons::Kick);
  EXPECT_EQ(Read<Buttons>("Kick, Jump"), Buttons{5});
  EXPECT_EQ(Read<Buttons>(" 200"), Buttons{200});
  EXPECT_THROW(Read<Buttons>("256"), OverflowError);
  EXPECT_THROW(Read<Buttons>("kick"), ArgumentError);
  Reflect::Register<Buttons>("Test");
  EXPECT_FALSE(NetConvertBase::StringToValue("Test.Buttons", "Kick"));
  EXPECT_FALSE(NetConvertBase::StringToValue(TypeOf<Decimal>(), "1"));
}

TEST(StringToValue, ReadsTheHostsValueTypes) {
  const auto [x, y, z] = Read<Host::Vector3>("  (1.5, -2, 3) ");
  EXPECT_EQ(std::tuple(x, y, z), std::tuple(1.5F, -2.0F, 3.0F));
  EXPECT_FALSE(NetConvertBase::StringToValue(TypeOf<Host::Vector2>(), "(1.5, -2, 3)"));
  EXPECT_EQ(Read<Host::Rect>("(x:1, y:2, width:3.5, height:4)").width, 3.5F);
  EXPECT_EQ(Read<Host::Color>("RGBA(1.000, 0.500, 0.000, 1.000)").g, 0.5F);
  EXPECT_EQ(Read<Host::Color32>("RGBA(255, 128, 0, 1)").r, 255);
  EXPECT_THROW(Read<Host::Color32>("RGBA(1.000, 0.500, 0.000, 1.000)"), FormatError);
}

TEST(MyDictionary, IsADictionaryToTheTypeRegistry) {
  using Names = MyDictionary<std::uint16_t, std::string>;
  const Reflect::Type& type = TypeOf<Names>();
  EXPECT_EQ(type.FullName(), "Net.Share.MyDictionary`2[System.UInt16,System.String]");
  const Boxed names = type.Create();
  type.AsMap()->Add(names.Open().data, std::uint16_t{7}, "Login");
  EXPECT_EQ(names.Get<Names>()[7], "Login");
}

TEST(UntypedDictionary, FindsNothingForAKeyOfAnotherTypeAndRefusesToStoreOne) {
  MyDictionary<std::string, int> typed;
  const UntypedDictionary untyped(typed);
  untyped.Add("a", 1);
  untyped.SetItem("a", 2);
  untyped.Remove(5);
  EXPECT_EQ(untyped.Item("a"), Boxed(2));
  EXPECT_FALSE(untyped.Item(5));
  EXPECT_THAT([&] { (void)untyped.Item(nullptr); }, RaisesFor<ArgumentNullError>("key"));
  EXPECT_THAT([&] { untyped.Add(5, nullptr); }, RaisesFor<ArgumentNullError>("value"));
  EXPECT_THAT([&] { untyped.Add(5, 1); }, Raises<ArgumentError>("Arg_WrongType"));
  EXPECT_THAT([&] { untyped.Add("b", std::int16_t{1}); }, Raises<ArgumentError>("Arg_WrongType"));

  std::vector<KeyValuePair<Boxed, Boxed>> entries(1);
  untyped.CopyTo(entries, 0);
  EXPECT_EQ(entries[0].Key, Boxed("a"));
  std::vector<Boxed> objects(2);
  untyped.CopyKeysTo(objects, 0);
  untyped.CopyValuesTo(objects, 1);
  EXPECT_EQ(objects, BoxAll("a", 2));
}

TEST(NDebug, LogsAnyValueForTheScript) {
  RegisterContainerTypes();
  const Testing::LogCapture log;
  Reflect::FindType("Net.Event.NDebug")->FindMethod("LogError")->Invoke(nullptr, BoxAll(42));
  EXPECT_TRUE(log.Has("[Error] 42"));
}

}  // namespace
}  // namespace Net::Share
