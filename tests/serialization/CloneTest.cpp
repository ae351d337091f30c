/*
 * Compares three ways to duplicate a described object: copying the outermost object, copying the
 * graph below it, and a round trip through the binary form. Content is judged by the text of Dump,
 * sharing by comparing pointers, so a copy can be equal in content and still be proven separate.
 * The local types add a live class, a base with a derived class, and a record in which several
 * members can point at one object.
 */
#include <gtest/gtest.h>

#include "net/protocol/Operation.h"
#include "serialization/Clone.h"
#include "serialization/samples/Samples.h"
#include "support/LogCapture.h"

namespace Net {
namespace {

using Shop::Dump;
using Shop::Loadout;
using LoadoutPtr = std::shared_ptr<Loadout>;

struct Camera {
  static void Describe(Reflect::TypeBuilder<Camera>& type) { type.LiveClass("Camera"); }
};

struct Badge {
  std::int32_t level = 0;
  Shop::Rarity rarity = Shop::Rarity::Common;
  std::int32_t stars = 0;

  static void Describe(Reflect::TypeBuilder<Badge>& type) {
    type.Class("Badge").Field("level", &Badge::level).Field("rarity", &Badge::rarity).Field("stars", &Badge::stars);
  }
};

struct GoldBadge : Badge {
  std::int32_t gold = 0;

  static void Describe(Reflect::TypeBuilder<GoldBadge>& type) {
    type.Class("GoldBadge").Base<Badge>().Field("gold", &GoldBadge::gold);
  }
};

struct Replay {
  std::shared_ptr<Camera> camera;
  Dictionary<std::int32_t, LoadoutPtr> players;
  LoadoutPtr scratch;

  // The NonSerialized mark on scratch is what makes DeepCopy leave it null in the tests below.
  static void Describe(Reflect::TypeBuilder<Replay>& type) {
    type.Record("Replay")
        .Field("camera", &Replay::camera)
        .Field("players", &Replay::players)
        .Field("scratch", &Replay::scratch, Reflect::NonSerialized());
  }
};

TEST(Clone, CopySharesNestedObjects) {
  const LoadoutPtr source = Shop::FullLoadout();
  const auto copy = Clone::Copy<LoadoutPtr>(source);
  EXPECT_NE(copy, source);
  EXPECT_EQ(copy->next, source->next);
  EXPECT_EQ(Dump(copy), Dump(source));
}

TEST(Clone, DeepCopyKeepsEverythingAndSharesNothing) {
  const LoadoutPtr source = Shop::FullLoadout();
  source->slots.push_back(nullptr);
  source->cached = 9;
  const auto copy = Clone::DeepCopy<LoadoutPtr>(source);
  EXPECT_EQ(Dump(copy), Dump(source));
  EXPECT_EQ(copy->cached, 9);
  EXPECT_NE(copy->next, source->next);
  EXPECT_NE(copy->slots[0]->content, source->slots[0]->content);
}

TEST(Clone, DeepCopySharesLiveObjectsAndCopiesEachOtherOnce) {
  const LoadoutPtr player = Shop::Chain(1);
  const Replay source{.camera = std::make_shared<Camera>(), .players = {{1, player}, {2, player}}, .scratch = player};
  const auto copy = Clone::DeepCopy<Replay>(source);
  EXPECT_EQ(copy.camera, source.camera);
  EXPECT_NE(copy.players.At(1), player);
  // Both keys lead to one object in the source, so one copy has to serve both; a copy for each
  // reference would fail here.
  EXPECT_EQ(copy.players.At(1), copy.players.At(2));
  EXPECT_EQ(copy.scratch, nullptr);

  // This overload fills an existing boxed Replay, and the listed types are shared instead of
  // copied: key 1 holds player itself.
  const Boxed shallow = Replay();
  Clone::DeepCopy(source, shallow, std::array{&Reflect::TypeOf<Loadout>()});
  EXPECT_EQ(shallow.Get<Replay>().players.At(1), player);
}

TEST(Clone, DeepCopyEndsOnACycle) {
  const LoadoutPtr source = Shop::Chain(2);
  source->next->next = source;
  const auto copy = Clone::DeepCopy(source).As<LoadoutPtr>();
  EXPECT_NE(copy->next, source->next);
  EXPECT_EQ(copy->next->next, copy);
  // Two objects that own each other through shared pointers would never be freed, so both rings
  // are opened before the pointers go.
  source->next.reset();
  copy->next.reset();
}

TEST(Clone, InstanceLosesWhatTheBinaryFormLeavesOut) {
  Share::Operation source(50, Bytes{1});
  source.PlayDir = {0, 1};
  const auto copy = Clone::Instance<Share::Operation>(source);
  // The copy already exists when the buffer is dropped from the source, so equal dumps show that
  // the buffer was the one difference.
  source.buffer.reset();
  EXPECT_EQ(Dump(copy), Dump(source));
}

TEST(Clone, InstanceLogsAFailedWriteAndReadsBackWhatCameBeforeIt) {
  const Testing::LogCapture log;
  // A rarity of 300 does not fit the byte of its form, so the stars after it are never written.
  const auto source = std::make_shared<Badge>(Badge{5, static_cast<Shop::Rarity>(300), 7});
  const auto copy = Clone::Instance<std::shared_ptr<Badge>>(source);
  // The failure does not reach the caller as an exception. Level 5 was written before it and
  // survives, while rarity and stars come back as their defaults.
  EXPECT_EQ(Dump(copy), Dump(std::make_shared<Badge>(Badge{.level = 5})));
  EXPECT_TRUE(log.Has("出错 详细信息:The Shop.Rarity 300 does not fit in a byte."));
}

TEST(Clone, InstanceWritesTheSourceAsItsOwnType) {
  // Read as the type asked for: the members that the source lacks keep their defaults.
  const auto copy = Clone::Instance<std::shared_ptr<GoldBadge>>(std::make_shared<Badge>(Badge{.level = 2}));
  GoldBadge expected;
  expected.level = 2;
  EXPECT_EQ(Dump(copy), Dump(std::make_shared<GoldBadge>(expected)));
}

}  // namespace
}  // namespace Net
