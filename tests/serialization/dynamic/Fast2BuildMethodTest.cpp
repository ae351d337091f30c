#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

#include "platform/math/Vector.h"
#include "serialization/binders/NetConvertFast2.h"
#include "serialization/dynamic/Fast2BuildMethod.h"
#include "serialization/samples/Samples.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace Net::Share {
namespace {

using Build = Fast2BuildMethod;
using Reflect::TypeOf;
using Shop::Loadout;
using testing::HasSubstr;
using testing::Not;

class Fast2BuildMethodTest : public testing::Test {
 protected:
  Fast2BuildMethodTest() {
    Build::Settings().headers = {"serialization/samples/Samples.h"};
    Build::Settings().includeFolders.emplace_back(TESTS_FOLDER);
  }
  ~Fast2BuildMethodTest() override {
    Build::Settings() = initial_;
    NetConvertFast2::Init();
  }

  /// Gives the id 96 to a type, to show afterwards that the converter was left alone.
  static const Reflect::Type* MarkConverter() {
    NetConvertFast2::AddSerializeType<Dictionary<int, bool>>();
    return NetConvertFast2::IndexToType(96);
  }

  const Build::Options initial_ = Build::Settings();
  Testing::LogCapture log_;
};

TEST_F(Fast2BuildMethodTest, WrapsTheTextUnlessNothingAsksForANamespace) {
  EXPECT_THAT(Build::Build(TypeOf<Token>(), false),
              AllOf(HasSubstr("\nstruct TokenBind"), Not(HasSubstr("namespace"))));
  EXPECT_THAT(Build::BuildArray(TypeOf<Token>(), true), HasSubstr("namespace Binding {\n\tstruct TokenArrayBind"));
  EXPECT_THAT(Build::BuildGeneric(TypeOf<Loadout::Slot>(), false),
              HasSubstr("namespace Binding {\n\tstruct ShopLoadoutSlotGenericBind"));
  EXPECT_THAT(Build::Build(TypeOf<Loadout>(), false), HasSubstr("// 请定义这个字典结构类来实现字典反序列化"));
}

TEST_F(Fast2BuildMethodTest, TheThreeBindersOfATypeEndInOneFile) {
  const Testing::TempFolder folder;
  const Reflect::Type& gem = TypeOf<Shop::Gem>();
  Build::BuildArray(gem, true, folder.Path());
  Build::Build(gem, folder.Path().c_str());
  Build::BuildArray(gem, true, folder.Path());
  Build::BuildGeneric(gem, true, folder.Path());

  std::ostringstream text;
  text << std::ifstream(folder / "ShopGemBind.h").rdbuf();
  EXPECT_EQ(text.str(), Build::Build(gem, false) + Build::BuildArray(gem, true) + Build::BuildGeneric(gem, true));
  EXPECT_THROW(Build::Build(gem, folder / "missing"), IoError);
}

TEST_F(Fast2BuildMethodTest, CompiledBindersServeAtOnceAndBuildOnEarlierOnes) {
  ASSERT_TRUE(Build::DynamicBuild(std::array{&TypeOf<Shop::Gem>()})) << testing::PrintToString(log_.Lines());
  EXPECT_EQ(NetConvertFast2::TypeToIndex(TypeOf<List<Shop::Gem>>()), 98);

  ASSERT_TRUE(Build::DynamicBuild(2, std::array{&TypeOf<Loadout>(), &TypeOf<Loadout::Slot>(), &TypeOf<Token>()}))
      << testing::PrintToString(log_.Lines());
  EXPECT_EQ(log_.Count("编译成功"), 2);
  EXPECT_EQ(NetConvertFast2::TypeToIndex(TypeOf<Loadout>()), 96);
  EXPECT_THROW((void)NetConvertFast2::TypeToIndex(TypeOf<Shop::Gem>()), KeyNotFoundError);
  EXPECT_EQ(NetConvertFast2::SerializeObject(Token()).ToArray(), Bytes{0});

  Segment call(NetConvertFast2::SerializeModel({0, "Equip", BoxAll(Shop::FullLoadout())}));
  EXPECT_EQ(Shop::Dump(NetConvertFast2::DeserializeModel(call).pars.at(0)), Shop::Dump(Shop::FullLoadout()));
}

TEST_F(Fast2BuildMethodTest, ATypeThatHasBindersIsRefused) {
  const Reflect::Type* mark = MarkConverter();
  Build::Settings().headers = {"platform/math/Vector.h"};
  EXPECT_THAT([] { Build::DynamicBuild(std::array{&TypeOf<Host::Vector2>()}); },
              testing::ThrowsMessage<Error>(HasSubstr("已经有Host.Vector2键存在!, 添加失败!")));
  EXPECT_EQ(NetConvertFast2::IndexToType(96), mark);
}

TEST_F(Fast2BuildMethodTest, CompileErrorsAreLogged) {
  const Reflect::Type* mark = MarkConverter();
  const std::array types = {&TypeOf<Token>()};
  EXPECT_THROW(Build::DynamicBuild(9, types), IndexOutOfRangeError);

  Build::Settings().headers = {"Missing.h"};
  EXPECT_FALSE(Build::DynamicBuild(types));
  Build::Settings().compiler = "no such compiler; true";
  EXPECT_FALSE(Build::DynamicBuild(types));

  EXPECT_THAT(log_.Lines(), testing::ElementsAre("[Error] 编译错误：", HasSubstr("Missing.h"), "[Error] 编译错误：",
                                                 HasSubstr("Could not run no such compiler; true")));
  EXPECT_EQ(NetConvertFast2::IndexToType(96), mark);
}

}  // namespace
}  // namespace Net::Share
