/*
 * Checks that values survive the trip into JSON text and back, and that failures say where they
 * happened. Team and Stadium describe themselves to the reflection layer, and the tests pass them
 * to Write, Read and ReadInto. An error inside an object is matched through Fails by its path and
 * culprit, while text that is malformed or nested too deeply has to give a FormatError. Base64
 * gets its own test at the end.
 */
#include <gmock/gmock.h>

#include <limits>

#include "platform/codec/Base64.h"
#include "platform/codec/Json.h"

namespace Codec::Json {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Property;
using testing::Throws;

enum class Camp : std::uint8_t { Red, Blue };

void Describe(Reflect::TypeBuilder<Camp>& type) {
  type.Enum("Test.Camp").Enumerator("Red", Camp::Red).Enumerator("Blue", Camp::Blue);
}

struct Stadium {
  static void Describe(Reflect::TypeBuilder<Stadium>& type) { type.LiveClass("Test.Stadium"); }
};

// The name "new" and the score 1 are there so that a test can tell a member left alone from one
// that was read.
struct Team {
  std::optional<std::string> name = "new";
  List<int> scores{1};
  List<std::shared_ptr<Team>> rivals;
  std::shared_ptr<Stadium> home;
  int secret = 0;
  int size = 0;

  // A size of 13 makes the getter throw, which gives the tests a failure while writing. A negative
  // value does the same in the setter while reading.
  int Size() const { return size != 13 ? size : throw InvalidOperationError("unlucky"); }
  void SetSize(int value) { size = value >= 0 ? value : throw ArgumentError("negative"); }

  static void Describe(Reflect::TypeBuilder<Team>& type) {
    type.Class("Test.Team")
        .Property("Size", &Team::Size, &Team::SetSize)
        .Property(
            "Rivalries", [](const Team& team) { return static_cast<int>(team.rivals.size()); }, nullptr)
        .Field("name", &Team::name)
        .Field("scores", &Team::scores)
        .Field("rivals", &Team::rivals)
        .Field("home", &Team::home)
        .Field("secret", &Team::secret, Reflect::Private());
  }
};

// The path may stand anywhere in the message, but the culprit must match exactly. An empty culprit
// means that the error blames no member.
auto Fails(const char* path, const char* culprit) {
  return Throws<MappingError>(
      AllOf(Property(&MappingError::what, HasSubstr(path)), Property(&MappingError::Culprit, culprit)));
}

TEST(Json, WritesAndReadsEverySortOfValue) {
  // The C++ type picks the form: Bytes become Base64 text, yet a list of the same element type
  // becomes an array. An enum is a number as a value but a name as a dictionary key. In the date,
  // 2'500'000 units come out as .25, so a unit is a ten-millionth of a second.
  const std::pair<Boxed, const char*> cases[] = {
      {true, "true"},
      {std::int8_t{-5}, "-5"},
      {std::numeric_limits<std::uint64_t>::max(), "18446744073709551615"},
      {0.1f, "0.1"},
      {150.0, "150.0"},
      {1e20, "1E+20"},
      {-std::numeric_limits<float>::infinity(), R"("-Infinity")"},
      {std::numeric_limits<double>::quiet_NaN(), R"("NaN")"},
      {*Decimal::TryParse("79228162514264337593543950.335"), "79228162514264337593543950.335"},
      {DateTime::FromCivil({2021, 3, 4, 5, 6, 7, 2'500'000}, DateTimeKind::Utc), R"("2021-03-04T05:06:07.25Z")"},
      {u' ', R"(" ")"},
      {"红\"\n", R"("红\"\n")"},
      {Camp::Blue, "1"},
      {Bytes{0xFB, 0xFF, 0x00, 0x61}, R"("+/8AYQ==")"},
      {List<std::uint8_t>{1, 2}, "[1,2]"},
      {std::vector<bool>{true, false}, "[true,false]"},
      {std::vector<std::optional<std::string>>{"a", std::nullopt}, R"(["a",null])"},
      {Dictionary<Camp, List<int>>{{Camp::Blue, {1}}, {Camp::Red, {}}}, R"({"Blue":[1],"Red":[]})"},
      {Boxed(BoxAll(std::int64_t{1}, 2.5, "a", nullptr, Dictionary<std::string, Boxed>{{"k", true}})),
       R"([1,2.5,"a",null,{"k":true}])"},
  };
  for (const auto& [value, json] : cases) {
    EXPECT_EQ(Write(value), json);
    // The text alone does not tell the type, as "1" could be a number or Camp::Blue, so the
    // value's own type guides the reading.
    EXPECT_EQ(Read(*value.GetType(), json), value) << json;
  }
}

TEST(Json, WritesPublicFieldsAndThenProperties) {
  const Team team{.name = std::nullopt, .secret = 9, .size = 5};
  // Fields come first although Team describes its properties ahead of them, and the private secret
  // is left out.
  EXPECT_EQ(Write(team), R"({"name":null,"scores":[1],"rivals":[],"home":null,"Size":5,"Rivalries":0})");
  const auto isField = [](const Reflect::Member& member) { return member.IsField(); };
  // Skipping nulls drops name and home; the filter drops Size and Rivalries.
  EXPECT_EQ(Write(team, {.skipNulls = true, .takes = isField}), R"({"scores":[1],"rivals":[]})");
}

TEST(Json, SetsOnlyWhatTheTextNamesAndMayBeSet) {
  // A byte order mark and a comment are accepted. Names are matched by case, so "size" is unknown
  // beside the property Size. Private secret and Rivalries, which has no setter, are passed over
  // without an error.
  const char* json =
      "\xEF\xBB\xBF"
      R"({"name":null, "scores":[4], /* unknown: */ "size":1, "secret":2, "Rivalries":3})";
  const Team team = Read<Team>(json);
  // The list read from the text replaces the default {1} and is not appended to it.
  EXPECT_TRUE(!team.name && team.scores == List<int>{4} && team.size == 0 && team.secret == 0);
  EXPECT_EQ(Read<Team>(json, {.skipNulls = true}).name, "new");
  EXPECT_THAT([&] { (void)Read<Team>(json, {.rejectUnknownKeys = true}); }, Fails("\"size\"", ""));
  EXPECT_EQ(Read<std::shared_ptr<Team>>("null"), nullptr);
}

TEST(Json, FillsAnObjectInPlaceAndResolvesReferences) {
  const auto stadium = std::make_shared<Stadium>();
  // Returning nullopt hands the node back to the ordinary reading, so the resolver needs to answer
  // just for the live objects it knows.
  const auto resolve = [&](const Reflect::Type& type, const JsonNode& node) -> std::optional<Boxed> {
    return type.Is(Reflect::Kind::Live) && node.text == "/Arena" ? std::optional<Boxed>(stadium) : std::nullopt;
  };
  Team team{.size = 5};
  ReadInto(JsonNode::Parse(R"({"home":"/Arena","rivals":[{"home":"/Arena"}]})"), Reflect::ViewOf(team),
           {.resolve = resolve});
  // The same stadium has to turn up inside the nested rival too, and size keeps its 5 because the
  // text does not name it.
  EXPECT_TRUE(team.home == stadium && team.rivals.at(0)->home == stadium && team.size == 5);
}

TEST(Json, BlamesAMemberOnlyWhenLeavingItOutWouldHelp) {
  const auto reading = [](const char* json) { return [json] { (void)Read<Team>(json); }; };
  // The setter's own message is kept behind the path, whose indices start at 0: the first rival is
  // fine and the second one fails.
  EXPECT_THAT(reading(R"({"rivals":[{},{"Size":-1}]})"), Fails("$.rivals[1].Size: negative", "Size"));
  EXPECT_THAT(reading(R"({"home":{}})"), Fails("$.home", "home"));
  EXPECT_THAT(reading(R"({"scores":[1,"x"]})"), Fails("$.scores[1]", ""));
  // 3000000000 is above the largest int, 2147483647. The value is wrong here, not the member, so
  // the culprit stays empty.
  EXPECT_THAT(reading(R"({"Size":3000000000})"), Fails("$.Size", ""));
  EXPECT_THAT(reading(R"({"name":[]})"), Fails("$.name", ""));
  EXPECT_THAT(reading(R"({"scores":{}})"), Fails("$.scores", ""));

  EXPECT_THAT([] { (void)Write(Team{.size = 13}); }, Fails("$.Size: unlucky", "Size"));
  EXPECT_THAT([] { (void)Write(Team{.home = std::make_shared<Stadium>()}); }, Fails("$.home", "home"));
}

TEST(Json, TellsALoopFromAnObjectThatComesTwice) {
  const auto team = std::make_shared<Team>();
  const auto rival = std::make_shared<Team>();
  // The same rival twice in a list is no loop; it is written twice and read back as two elements.
  team->rivals = {rival, rival};
  EXPECT_EQ(Read<Team>(Write(*team)).rivals.size(), 2u);
  rival->rivals = {team};
  // The path ends where the first team turns up again inside itself.
  EXPECT_THAT([&] { (void)Write(*team); }, Fails("$.rivals[0].rivals[0]", "rivals"));
  // The two teams now own each other through shared pointers, and would never be freed if this
  // link stayed.
  rival->rivals.clear();
}

TEST(Json, RefusesMalformedAndBottomlessText) {
  const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  const Boxed deepest = Read<Boxed>(nested(JsonNode::kMaxDepth));
  EXPECT_EQ(Write(deepest), nested(JsonNode::kMaxDepth));
  // One more list around the deepest value goes past the limit, so the writer keeps the same limit
  // as the reader.
  EXPECT_THROW((void)Write(std::vector<Boxed>{deepest}), FormatError);
  // The explicit length 4 keeps the null character and what follows it; without it the string
  // would end after the 1 and be valid. The 100'000 brackets have to end in an error, not in an
  // exhausted stack.
  for (const std::string& json : {nested(JsonNode::kMaxDepth + 1),
                                  nested(100'000),
                                  {""},
                                  {"{"},
                                  {"1 2"},
                                  {"1\0 2", 4},
                                  {"\"\xFF\""},
                                  {R"({"a":1,"a":2})"}}) {
    EXPECT_THROW((void)Read<Boxed>(json), FormatError) << json.substr(0, 20);
  }
}

TEST(Base64, PadsEveryLengthAndRefusesOtherText) {
  for (const auto& [plain, text] : {std::pair("", ""), {"f", "Zg=="}, {"fo", "Zm8="}, {"foobar", "Zm9vYmFy"}}) {
    EXPECT_EQ(Base64::Encode(AsBytes(plain)), text);
    EXPECT_EQ(AsText(Base64::Decode(text)), plain);
  }
  // In turn: padding left out, a single letter that carries 6 bits and so no whole byte, a letter
  // after the padding, and a space.
  for (const char* text : {"Zg", "Z===", "Zg=a", "Zm 8"}) EXPECT_THROW((void)Base64::Decode(text), FormatError) << text;
}

}  // namespace
}  // namespace Codec::Json
