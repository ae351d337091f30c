#include <gtest/gtest.h>

#include "net/protocol/Operation.h"
#include "serialization/Clone.h"
#include "serialization/samples/Samples.h"

namespace Net {
namespace {

using Shop::Dump;
using Shop::Loadout;
using LoadoutPtr = std::shared_ptr<Loadout>;

struct Camera {
  static void Describe(Reflect::TypeBuilder<Camera>& type) { type.LiveClass("Camera"); }
};

struct Replay {
  std::shared_ptr<Camera> camera;
  Dictionary<std::int32_t, LoadoutPtr> players;
  LoadoutPtr scratch;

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
  EXPECT_EQ(copy.players.At(1), copy.players.At(2));
  EXPECT_EQ(copy.scratch, nullptr);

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
  source->next.reset();
  copy->next.reset();
}

TEST(Clone, InstanceLosesWhatTheBinaryFormLeavesOut) {
  Share::Operation source(50, Bytes{1});
  source.PlayDir = {0, 1};
  const auto copy = Clone::Instance<Share::Operation>(source);
  source.buffer.reset();
  EXPECT_EQ(Dump(copy), Dump(source));
}

}  // namespace
}  // namespace Net
