/*
 * Exercises run-time descriptions of C++ types: how they are named, boxed, converted, edited,
 * called and looked up by name. The small types at the top each supply a Describe function, from
 * which TypeOf builds a description. The Reflect tests work on boxes and members of these types,
 * while the Registry tests register some of them and check which composed names resolve and where
 * the limits on nesting and number lie.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <cmath>

#include "platform/reflect/Registry.h"

namespace {

using Reflect::TypeBuilder;
using Reflect::TypeOf;
using testing::ElementsAre;

// 200 fits an unsigned byte but not a signed one, and leaves a gap of values without a name.
enum class Side : std::uint8_t { Left, Right = 200 };

void Describe(TypeBuilder<Side>& type) {
  type.Enum("Pitch.Side").Enumerator("Left", Side::Left).Enumerator("Right", Side::Right);
}

struct Spot {
  float x = 0;
  std::optional<std::string> label;
};

void Describe(TypeBuilder<Spot>& type) {
  type.Record("Pitch.Map+Spot").Field("x", &Spot::x).Field("label", &Spot::label);
}

// Held through shared_ptr and described as a class, so boxes of it share one object, unlike those
// of the record Spot.
struct Team {
  List<Spot> spots;
  std::shared_ptr<Team> rival;
};

void Describe(TypeBuilder<Team>& type) {
  type.Class("Pitch.Team").Field("spots", &Team::spots).Field("rival", &Team::rival, Reflect::NonSerialized());
}

struct Official {
  virtual ~Official() = default;
  // Weak boxes heed this: while it returns true, Lock gives nothing even though the object still
  // exists.
  [[nodiscard]] bool IsDestroyed() const { return destroyed; }

  bool destroyed = false;
  std::atomic<std::int32_t> cards = 0;
};

void Describe(TypeBuilder<Official>& type) { type.LiveClass("Pitch.Official").Field("cards", &Official::cards); }

/// Comes first among the bases, so that a referee and its official have different addresses.
struct Runner {
  virtual ~Runner() = default;
};

class Referee : public Runner, public Official {
 public:
  // As a static member, Describe can reach the private Book and spot_, which a free function like
  // the ones above could not.
  static void Describe(TypeBuilder<Referee>& type) {
    type.LiveClass("Pitch.Referee")
        .Base<Official>()
        .Field("OnWhistle", &Referee::OnWhistle)
        .Property("Spot", &Referee::GetSpot, [](Referee& self, const Spot& spot) { self.spot_ = spot; })
        .Method("Book", &Referee::Book)
        .Method("Count",
                [](const Referee&, const List<Spot>& spots) { return static_cast<std::int32_t>(spots.size()); })
        .StaticMethod("Twice", [](const std::function<float(float)>& f) { return f(f(1)); })
        .Constant("Halves", std::uint8_t{2})
        .Constructor<>();
  }

  [[nodiscard]] const Spot& GetSpot() const { return spot_; }

  Event<Side> OnWhistle;

 private:
  std::string Book(std::string_view name, std::int64_t minute) { return std::string(name) + std::to_string(minute); }

  Spot spot_;
};

// A plus sign marks a nested type, and the short name drops the outer part: Pitch.Map+Spot becomes
// Spot. A shared_ptr goes by the name of what it points to, and a vector by that of an array.
TEST(Reflect, TypesHaveTheNamesThatPeersUse) {
  const struct {
    const Reflect::Type& type;
    const char *fullName, *name, *space;
  } cases[] = {
      {TypeOf<std::int8_t>(), "System.SByte", "SByte", "System"},
      {TypeOf<Bytes>(), "System.Byte[]", "Byte[]", "System"},
      {TypeOf<Spot>(), "Pitch.Map+Spot", "Spot", "Pitch"},
      {TypeOf<List<std::shared_ptr<Team>>>(), "System.Collections.Generic.List`1[Pitch.Team]", "List`1",
       "System.Collections.Generic"},
      {TypeOf<Dictionary<std::string, std::vector<Side>>>(),
       "System.Collections.Generic.Dictionary`2[System.String,Pitch.Side[]]", "Dictionary`2",
       "System.Collections.Generic"},
  };
  for (const auto& [type, fullName, name, space] : cases) {
    EXPECT_EQ(type.FullName(), fullName);
    EXPECT_EQ(type.Name(), name);
    EXPECT_EQ(type.Namespace(), space);
  }
}

TEST(Reflect, ABoxKnowsItsExactType) {
  EXPECT_NE(Boxed(std::uint8_t{1}), Boxed(std::int8_t{1}));
  EXPECT_NE(Boxed(Side::Right), Boxed(std::uint8_t{200}));
  EXPECT_NE(Boxed(std::vector{1}), Boxed(List<int>{1}));
  EXPECT_EQ(Boxed(List<bool>{true, false}), Boxed(List<bool>{true, false}));
  // Equal although NAN differs from itself in C++, so a boxed record always equals its own copy.
  EXPECT_EQ(Boxed(Spot{NAN, "a"}), Boxed(Spot{NAN, "a"}));
  EXPECT_NE(Boxed(Spot{1, ""}), Boxed(Spot{1, std::nullopt}));
  EXPECT_EQ(TypeOf<Side>().FromInteger(200).ToString(), "Right");
  EXPECT_EQ(TypeOf<Side>().FromInteger(7).ToString(), "7");

  // A boxed integer converts to another integer type if its value fits: 200 fits int16 but not
  // int8. An enumerator does not convert to an integer at all.
  EXPECT_EQ(Boxed(std::uint8_t{200}).As<std::int16_t>(), 200);
  EXPECT_THROW((void)Boxed(std::uint8_t{200}).As<std::int8_t>(), InvalidCastError);
  EXPECT_THROW((void)Boxed(-1).As<std::uint64_t>(), InvalidCastError);
  EXPECT_THROW((void)Boxed(Side::Right).As<int>(), InvalidCastError);
}

TEST(Reflect, CopiesRecordsAndSharesClasses) {
  const Boxed spot = Spot{1};
  // Boxing the record again copies it, so the write to 2 leaves the first box at 1.
  Boxed(spot).Get<Spot>().x = 2;
  EXPECT_EQ(spot.Get<Spot>().x, 1);

  const auto team = std::make_shared<Team>();
  const Boxed box = team;
  Boxed(box).Get<Team>().spots.emplace_back();
  // Share hands out the member itself, not a copy. This append and the one above both reach the
  // original team, hence the size of 2.
  TypeOf<Team>().FindMember("spots")->Share(box).Get<List<Spot>>().emplace_back();
  EXPECT_EQ(team->spots.size(), 2U);
  EXPECT_EQ(TypeOf<Team>().FindMember("rival")->ValueType(), TypeOf<Team>());
}

// The box is made from a pointer to the second base, whose address differs from the referee's.
// Member access must adjust for that, or it would write to the wrong place.
TEST(Reflect, ReachesADerivedObjectThroughItsBase) {
  Reflect::Register<Referee>("Pitch");
  const auto referee = std::make_shared<Referee>();
  const Boxed box = std::shared_ptr<Official>(referee);
  const Reflect::Type& type = *box.GetType();
  ASSERT_EQ(type, TypeOf<Referee>());

  type.FindMember("cards")->Set(box.Open(), 3);
  // The getter returns a const reference, yet the edit has to end up in spot_.
  type.FindMember("Spot")->Edit(box.Open(), [](Reflect::Place spot) { spot.Open().Get<Spot>().x = 5; });
  EXPECT_EQ(referee->cards, 3);
  EXPECT_EQ(referee->GetSpot().x, 5);
  EXPECT_EQ(type.FindMember("Halves")->Get({}), Boxed(std::uint8_t{2}));
  EXPECT_THROW((void)type.FindMember("cards")->Get(Boxed(Spot()).Peek()), InvalidCastError);
}

TEST(Reflect, AMethodTakesOnlyArgumentsThatFit) {
  const Boxed referee = TypeOf<Referee>().Constructors()[0]->Invoke({}, {});
  const auto book = TypeOf<Referee>().FindMethod("Book");

  EXPECT_EQ(book->ToString(), "System.String Book(System.String, System.Int64)");
  EXPECT_EQ(book->Invoke(referee, BoxAll("Ada", 90)), Boxed("Ada90"));
  // Null arguments become the parameter's empty value: an empty name and minute 0 give "0".
  EXPECT_EQ(book->Invoke(referee, BoxAll(nullptr, nullptr)), Boxed("0"));
  EXPECT_THROW(book->Invoke(referee, BoxAll("Ada")), ArgumentError);
  EXPECT_THROW(book->Invoke(referee, BoxAll("Ada", 1.5)), InvalidCastError);
  EXPECT_THROW(book->Invoke({}, BoxAll("Ada", 90)), NullReferenceError);
}

TEST(Reflect, CallbacksAndEventsCrossAsBoxes) {
  const auto twice = TypeOf<Referee>().FindMethod("Twice");
  const Reflect::Callback& shape = *twice->GetSignature().parameters[0]->DeclaredType().AsCallback();
  // Twice applies the function to its own result, starting from 1: 1 * 3 * 3 = 9.
  const Boxed triple = shape.Wrap([](std::span<const Boxed> arguments) { return arguments[0].As<float>() * 3; });
  EXPECT_EQ(twice->Invoke({}, BoxAll(triple)), Boxed(9.0F));

  Referee referee;
  const Boxed event = TypeOf<Referee>().FindMember("OnWhistle")->Share(&referee);
  const Reflect::EventAccess& access = *event.GetType()->AsEvent();
  std::vector<Boxed> heard;
  const Boxed handler =
      access.HandlerType().AsCallback()->Wrap([&](auto sides) { return heard.emplace_back(sides[0]); });
  access.Add(event.Open().data, handler);
  referee.OnWhistle(Side::Right);
  // Removal finds the handler by the same box that was added, so the second whistle goes unheard.
  access.Remove(event.Open().data, handler);
  referee.OnWhistle(Side::Left);
  EXPECT_THAT(heard, ElementsAre(Boxed(Side::Right)));
}

TEST(Reflect, AWeakBoxLetsGoOfWhatHasGone) {
  auto referee = std::make_shared<Referee>();
  const WeakBoxed weak = Boxed(referee);
  EXPECT_TRUE(weak.Refers(referee));

  referee->destroyed = true;
  EXPECT_FALSE(weak.Lock());
  // Clears the flag again, so that the last check depends only on the object being gone.
  referee->destroyed = false;
  referee.reset();
  EXPECT_FALSE(weak.Lock());
}

TEST(Registry, MakesUpCollectionsOfRegisteredTypes) {
  Reflect::Register<Spot, Side>("Pitch");
  const Reflect::Type* list = Reflect::ResolveType("System.Collections.Generic.List`1[Pitch.Map+Spot]");
  ASSERT_NE(list, nullptr);
  const Boxed spots = list->Create();
  // Append passes the place of the new item to the callback, which fills it in.
  list->AsSequence()->Append(spots.Open().data, [](Reflect::Place item) { item.Set(Spot{4}); });
  EXPECT_EQ(spots.As<List<Spot>>().at(0).x, 4);

  using Table = Dictionary<Side, std::vector<int>>;
  const Table table = {{Side::Right, {1, 2}}, {Side::Left, {}}};
  const Reflect::Type* dictionary = Reflect::ResolveType(TypeOf<Table>().FullName());
  ASSERT_NE(dictionary, nullptr);
  EXPECT_EQ(Boxed(table).ConvertTo(*dictionary).As<Table>(), table);
}

TEST(Registry, ResolvesNothingElse) {
  Reflect::Register<Spot>("Pitch");
  // Pitch.Team has a description but is not registered here. The other names are malformed, nested
  // too deeply, lacking an argument, or use a record as a dictionary key.
  for (const char* name : {"", "[]", "Pitch.Team", "Pitch.Team[]", "Pitch.Map+Spot&", "System.Int32[][][][][][][]",
                           "System.Collections.Generic.List`1[", "System.Collections.Generic.List`1[]",
                           "System.Collections.Generic.Dictionary`2[System.Int32]",
                           "System.Collections.Generic.Dictionary`2[Pitch.Map+Spot,System.Int32]"}) {
    EXPECT_EQ(Reflect::ResolveType(name), nullptr) << name;
  }
}

TEST(Registry, APeerCanNeitherNestStepByStepNorUseUpThePlainCollections) {
  Reflect::Register<Spot, Side>("Pitch");
  std::string name = "Pitch.Map+Spot";
  // The name grows by one array level each time. Levels 1 to 4 resolve and 5 and 6 do not,
  // although each asks for just one step more than the name before.
  for (int depth = 1; depth < 7; ++depth) EXPECT_EQ(Reflect::ResolveType(name += "[]") != nullptr, depth <= 4) << name;

  const char* const keys[] = {"Byte", "SByte", "Int16", "UInt16", "Int32", "UInt32", "Int64", "UInt64", "Char"};
  // Reads number as base-9 digits that choose the keys from the inside out, so every number below
  // 9^4 = 6561 gives a different name at depth 4. For example, nested(10, 2) has digits 1 and 1
  // and nests one SByte dictionary in another.
  const auto nested = [&](int number, int depth) {
    std::string text = "System.Int32";
    for (; depth > 0; --depth, number /= 9) {
      text = "System.Collections.Generic.Dictionary`2[System." + (keys[number % 9] + ("," + text)) + "]";
    }
    return text;
  };
  int madeUp = 0;
  while (madeUp < 6561 && Reflect::ResolveType(nested(madeUp, 4)) != nullptr) ++madeUp;
  // The registry must refuse new names before 4096 of them, while names already made and the plain
  // dictionary below still resolve.
  EXPECT_LT(madeUp, 4096);
  EXPECT_NE(Reflect::ResolveType(nested(0, 4)), nullptr);
  EXPECT_NE(Reflect::ResolveType("System.Collections.Generic.Dictionary`2[System.String,Pitch.Map+Spot]"), nullptr);
}

}  // namespace
