#include <gtest/gtest.h>

#include "net/protocol/Color.h"
#include "net/protocol/Models.h"
#include "net/protocol/Operation.h"
#include "net/protocol/Rect.h"
#include "platform/base/Text.h"
#include "platform/codec/Json.h"
#include "serialization/converters/NetConvertOld.h"

namespace Net::Share {
namespace {

using namespace TolkServer::Models;
using Texts = List<std::optional<std::string>>;

struct Club {
  std::optional<std::string> motto = "none";
  Dictionary<std::string, int> goals;
  std::shared_ptr<Club> parent;

  static void Describe(Reflect::TypeBuilder<Club>& type) {
    type.Class("Test.Club").Field("motto", &Club::motto).Field("goals", &Club::goals).Field("parent", &Club::parent);
  }
};

/// Spells out a text in which "|" is the separator, and "<has>", "<null>" and "<end>" are the markers.
std::string Text(std::string text) {
  const auto marker = [](const char* word) { return std::string("\n----------") + word + "----------\n"; };
  text = ReplaceAll(text, "|", "\n" + std::string(33, '-') + "\n");
  text = ReplaceAll(text, "<has>", marker("Dornacle"));
  text = ReplaceAll(text, "<null>", marker("Pellwist"));
  return ReplaceAll(text, "<end>", marker("Orvex:19.11.6"));
}

/// Classes are equal only to themselves, so values are compared by what they hold.
std::string Contents(const std::vector<Boxed>& pars) {
  std::string contents;
  for (const Boxed& value : pars) contents += value.GetType()->FullName() + Codec::Json::Write(value);
  return contents;
}

TEST(TextForm, MatchesWorkedTexts) {
  NetConvertOld::AddSerializeType<Club>();
  const std::pair<std::vector<Boxed>, const char*> cases[] = {
      {BoxAll(), "X|"},
      {BoxAll(5, "a"), "X|基本类型|System.Int32|5|字符串类型|System.String|a|"},
      {BoxAll(true, PlayerState::战斗, ""),
       "X|基本类型|System.Boolean|True|枚举类型|TolkServer.Models.PlayerState|战斗|字符串类型|System.String||"},
      {BoxAll(Texts{"a", std::nullopt}),
       "X|泛型|System.Collections.Generic.List`1[System.String]|2|<has>|{System.String}*{a}|<null>|"},
      {BoxAll(std::vector<std::vector<float>>{{0.1f}}),
       "X|数组类型|System.Single[][]|1|<has>|{System.Single[]}*{1}|1|<has>|{System.Single}*{0.1}|"},
      {BoxAll(OperationList(9, {})),
       "X|自定义类型|Net.Share.OperationList|{frame}*{9}|{operations}*{Net.Share.Operation[]}|0|<end>|"},
      {BoxAll(std::vector{Vector2(1, 2)}), "X|数组类型|Net.Vector2[]|1|<has>|Net.Vector2|{x}*{1}|{y}*{2}|<end>|"},
      {BoxAll(Club{std::nullopt, {{"a", 1}}}),
       "X|自定义类型|Test.Club|goals|1|<has>|{System.String}*{a}|1|<has>|{System.Int32}*{1}|<end>|"},
  };
  for (const auto& [pars, text] : cases) {
    EXPECT_EQ(NetConvertOld::Serialize("X", pars), Text(text));
    const FuncData call = NetConvertOld::Deserialize(Text(text));
    EXPECT_EQ(call.name, "X");
    EXPECT_EQ(Contents(call.pars), Contents(pars));
  }
}

TEST(TextForm, ReadsBackAwkwardValues) {
  NetConvertOld::AddSerializeType<Club>();
  const std::vector<Boxed> pars = BoxAll(
      Texts{"{a}", "}*{", "", Text("<end>"), Text("<null>")}, u' ', static_cast<PlayerState>(9), 1e-45f,
      OperationList(1, {Operation(53, Bytes{1, 2}), Operation(3)}), Color(1, 0, 0),
      Club{"}", {}, std::make_shared<Club>()}, SkinInfo{List<int>(40'000, 1)}, Dictionary<int, Vector2>{{1, {2, 3}}});
  EXPECT_EQ(Contents(NetConvertOld::Deserialize(NetConvertOld::Serialize(pars)).pars), Contents(pars));
}

TEST(TextForm, RefusesWhatWouldNotReadBack) {
  const auto loop = std::make_shared<Club>();
  loop->parent = loop;
  const Boxed refused[] = {nullptr,          Text("a|b"),          "a\n" + std::string(33, '-'),
                           char16_t{0xD800}, PlayerInfo(),         Rect(1, 2, 3, 4),
                           DateTime(),       List<List<int>>{{1}}, loop};
  for (const Boxed& value : refused)
    EXPECT_THROW((void)NetConvertOld::Serialize({&value, 1}), Error) << value.ToString();
  loop->parent.reset();
}

TEST(TextForm, SkipsAnUnknownCategoryAndStopsAtAnUnknownType) {
  const std::string text =
      Text("junk|X|?|System.Int32|基本类型|System.Int32|5|基本类型|No.Such|6|基本类型|System.Int32|7|");
  const std::vector<std::string_view> pieces = SplitText(text, NetConvertOld::Split);
  FuncData call;
  NetConvertOld::Deserialize(pieces, 1, static_cast<int>(pieces.size()),
                             [&](const std::string& name, const std::vector<Boxed>& pars) {
                               call = {name, pars};
                             });
  EXPECT_EQ(call.name, "X");
  EXPECT_EQ(call.pars, BoxAll(5));
}

TEST(TextForm, RefusesMalformedText) {
  NetConvertOld::AddSerializeType<Club>();
  std::string bottomless = "X|自定义类型|Test.Club|";
  for (int i = 0; i < 50'000; ++i) bottomless += "parent|";
  for (const std::string& text : {bottomless,
                                  {"X|基本类型|System.Int32|five|"},
                                  {"X|字符串类型|System.String|cut sho"},
                                  {"X|基本类型|Test.Club|5|"},
                                  {"X|数组类型|System.Int32[]|2000000000|<null>|"},
                                  {"X|数组类型|System.Int32[]|-1|"},
                                  {"X|自定义类型|Test.Club|{size}*{1}|<end>|"},
                                  {"X|自定义类型|Test.Club|motto|<end>|"},
                                  {"X|自定义类型|Test.Club|goals|1|<null>|0|<end>|"}}) {
    EXPECT_THROW((void)NetConvertOld::Deserialize(Text(text)), FormatError) << text.substr(0, 80);
  }
}

}  // namespace
}  // namespace Net::Share
