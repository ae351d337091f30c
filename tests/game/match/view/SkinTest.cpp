/*
 * Loads player skins through `SkinGM` and checks where their parts hang, what replaces a bad file
 * and when their effects play. The fixture is the engine and also the running match: parts ask it,
 * as `PlayerNodes`, for the node of a player. `Dress` starts the load of a room and steps it, and
 * `PartOf`, `ObjectOf` and `EffectOf` then reach into the result. A load error surfaces when
 * `Result` is called on the returned task.
 */
#include "ViewFixture.h"
#include "game/match/view/PlayerNodes.h"
#include "game/match/view/SkinParts.h"
#include "platform/engine/Mesh.h"

namespace {

using Host::ParticleEffect;
using Host::Ref;
using Host::SceneObject;
using TolkServer::Models::RoomPlayerInfo;

/// A match that has one player.
struct Skins : ViewFixture, PlayerNodes {
  static constexpr std::uint8_t kPlayer = 7;

  Skins() { Running = this; }
  // `Running` would otherwise still point to this fixture after it is gone.
  ~Skins() override { Running = nullptr; }

  void AddFollowPlayerObject(std::uint8_t pid, SceneObject& object) const override { Hang(pid, object, node); }
  void AddFollowPlayerObjectRotation(std::uint8_t pid, SceneObject& object) const override {
    Hang(pid, object, turning);
  }
  bool GetFollowPlayerNode(std::uint8_t pid, Ref<SceneObject>& found) const override {
    // `found` is set for an unknown player too, so the return value alone tells whether the node
    // counts.
    found = node;
    return pid == kPlayer;
  }

  static void Hang(std::uint8_t pid, SceneObject& object, SceneObject& parent) {
    // The object of an unknown player keeps the parent it has.
    if (pid != kPlayer) return;
    object.SetParent(&parent);
    // This wipes any earlier offset, so a part that sits at -0.45 under its node must be lowered
    // after it was hung.
    object.SetLocalPosition({});
  }

  Host::Task<> Dress(std::vector<std::pair<std::uint8_t, int>> players) {
    List<std::shared_ptr<RoomPlayerInfo>> room;
    for (const auto& [pid, skin] : players) {
      room.push_back(std::make_shared<RoomPlayerInfo>(RoomPlayerInfo{.PID = pid, .SkinID = skin}));
    }
    const Host::Task<> done = skins.InitAsync(room);
    Step(10);
    return done;
  }

  template <class Part>
  Part& PartOf(std::uint8_t pid = kPlayer) {
    // `GetSkin` gives null for a player without a skin, so this and the two helpers below are for
    // players that have been dressed.
    return *skins.GetSkin<Part>(pid);
  }

  template <class Part>
  SceneObject& ObjectOf(std::uint8_t pid = kPlayer) {
    // `SkinObject` is empty until the part has loaded, and stays so if the load failed.
    return *PartOf<Part>(pid).SkinObject;
  }

  template <class Part>
  ParticleEffect& EffectOf(std::uint8_t pid = kPlayer) {
    return *ObjectOf<Part>(pid).template Get<ParticleEffect>();
  }

  SkinGM& skins = SkinGM::Instance();
  // Both nodes stand at the same spot, so a part's parent, not its position, shows which of the
  // two it follows.
  SceneObject& node = NodeAt({3, 8, -4});
  SceneObject& turning = NodeAt({3, 8, -4});
};

TEST_F(Skins, EachPartTakesItsPlace) {
  Dress({{kPlayer, 1}}).Result();
  const auto expectPlace = [](const SceneObject& part, const SceneObject* parent, float y, bool isShown) {
    SCOPED_TRACE(part.name);
    EXPECT_EQ(part.Parent(), parent);
    EXPECT_THAT(part.LocalPosition(), IsAt(0, y, 0));
    EXPECT_EQ(part.IsActive(), isShown);
  };
  // The model hangs on the node that turns; the other attached parts hang on the one that just
  // moves. Parts without a parent are bursts that stay where they were set off. The two charge
  // glows start hidden.
  expectPlace(ObjectOf<SkinGM::SkinModel>(), &turning, 0, true);
  expectPlace(ObjectOf<SkinGM::SkinMotionTrail>(), &node, 0, true);
  expectPlace(ObjectOf<SkinGM::SkinFOCOENERGIA>(), &node, -0.45F, false);
  expectPlace(ObjectOf<SkinGM::SkinPlay>(), nullptr, -0.45F, true);
  expectPlace(ObjectOf<SkinGM::SkinTakeOff>(), nullptr, -0.45F, true);
  expectPlace(ObjectOf<SkinGM::SkinCollision>(), &node, 0, true);
  expectPlace(ObjectOf<SkinGM::SkinDoubleHit>(), &node, 0, false);
  expectPlace(ObjectOf<SkinGM::SkinFlash>(), nullptr, -0.45F, true);
  EXPECT_EQ(skins.GetSkin<SkinGM::SkinModel>(8), nullptr);
}

TEST_F(Skins, InTheExampleSkin0IsRedAndSkin1Blue) {
  Dress({{0, 0}, {1, 1}}).Result();
  const Host::Color red = ObjectOf<SkinGM::SkinModel>(0).Get<Host::MeshRenderer>()->material.color;
  const Host::Color blue = ObjectOf<SkinGM::SkinModel>(1).Get<Host::MeshRenderer>()->material.color;
  // The factor of 2 asks for a clear tint without fixing the exact color.
  EXPECT_GT(red.r, 2 * red.b);
  EXPECT_GT(blue.b, 2 * blue.r);
  // The fallback would hide a fault in one of skin 1's files.
  for (const std::string part : {"拖尾", "蓄力", "踢球", "起跳", "碰撞", "连击", "闪现"}) {
    EXPECT_NO_THROW(Load("Assets/Res/Prefabs/Skins/1/" + part + ".prefab")) << part;
  }
}

TEST_F(Skins, AMissingOrBrokenPartComesFromSkin0) {
  WriteAsset("Assets/Res/Prefabs/Skins/3/模型.prefab", R"({"name": "Own"})");
  // A lone brace is no valid scene file, so this part is broken, while the parts of skin 3 that
  // are not written here are missing.
  WriteAsset("Assets/Res/Prefabs/Skins/3/踢球.prefab", "{");
  Dress({{kPlayer, 3}}).Result();
  EXPECT_EQ(ObjectOf<SkinGM::SkinModel>().name, "Own");
  EXPECT_EQ(ObjectOf<SkinGM::SkinMotionTrail>().name, "拖尾");
  EXPECT_TRUE(ObjectOf<SkinGM::SkinPlay>().Get<ParticleEffect>());
}

TEST_F(Skins, APartThatSkin0LacksTooFailsTheLoadAtThatPlayer) {
  // The written file hides the example's own, which leaves this part nothing to fall back on.
  WriteAsset("Assets/Res/Prefabs/Skins/0/拖尾.prefab", "{");
  EXPECT_THROW(Dress({{kPlayer, 0}, {8, 0}}).Result(), FormatError);
  EXPECT_FALSE(PartOf<SkinGM::SkinMotionTrail>().SkinObject);
  // The failed trail does not keep the same player's other parts from loading, but player 8, who
  // comes next, gets none.
  EXPECT_TRUE(PartOf<SkinGM::SkinFlash>().SkinObject);
  EXPECT_EQ(skins.GetSkin<SkinGM::SkinFlash>(8), nullptr);
}

TEST_F(Skins, ReplacedPartsLeaveTheSceneEvenIfTheyWereStillLoading) {
  SceneObject& stand = NodeAt({0, 50, 0});
  stand.layer = 8;
  skins.SetSkin(230, /*a skin that has to fall back*/ 9, stand);
  // No frame has passed since the call above, so the parts of skin 9 are still loading when they
  // are replaced.
  skins.SetSkin(230, 1, stand);
  Step(4);
  // One child for each of the eight kinds of part. Leftovers of skin 9 would raise the count.
  EXPECT_EQ(stand.ChildCount(), 8);
  EXPECT_THAT(ObjectOf<SkinGM::SkinFlash>(230).Position(), IsAt(0, 50, 0));
  EXPECT_EQ(ObjectOf<SkinGM::SkinModel>(230).Child(0).layer, 8);

  Dress({{kPlayer, 0}, {kPlayer, 1}}).Result();
  EXPECT_EQ(stand.ChildCount(), 0);
  // The trail, the charge glow, the collision and the double hit. The model is under `turning`,
  // and the other three have no parent.
  EXPECT_EQ(node.ChildCount(), 4);
  EXPECT_TRUE(skins.InitAsync({}).IsDone());
  Step(2);
  EXPECT_EQ(node.ChildCount() + turning.ChildCount(), 0);
  // The child counts miss parts without a parent, and a plain search would miss the hidden glows.
  EXPECT_THAT(Host::Scene::Current().FindAll<ParticleEffect>(Host::Search::IncludeInactive), testing::IsEmpty());
}

TEST_F(Skins, AnEarlierRoomThatIsStillLoadingDressesNobodyInTheNext) {
  // The default player 0 goes first, so player 8 is still waiting for his turn when the next room
  // begins.
  skins.InitAsync({std::make_shared<RoomPlayerInfo>(), std::make_shared<RoomPlayerInfo>(RoomPlayerInfo{.PID = 8})});
  Dress({{kPlayer, 1}}).Result();
  EXPECT_EQ(skins.GetSkin<SkinGM::SkinModel>(8), nullptr);
}

TEST_F(Skins, BurstsPlayWhereTheyBelong) {
  Dress({{kPlayer, 0}, {8, 0}}).Result();
  // The object is active from the start, yet it emits nothing until it is told to.
  EXPECT_TRUE(EffectOf<SkinGM::SkinPlay>().Sprites().empty());
  PartOf<SkinGM::SkinPlay>().OnOffEffects(true);
  PartOf<SkinGM::SkinTakeOff>().OnOffEffects(false);
  PartOf<SkinGM::SkinCollision>().OpenEffects();
  PartOf<SkinGM::SkinFlash>().OpenEffects({9, 1, 9});
  PartOf<SkinGM::SkinPlay>(8).OnOffEffects(true);
  Step();

  // A burst takes x and z from the player's node but its own height: the node is at 8, the burst
  // at 0.3.
  EXPECT_THAT(ObjectOf<SkinGM::SkinPlay>().Position(), IsAt(3, 0.3, -4));
  // Called with false, the part still moves to the player but emits nothing, as the check on its
  // sprites shows.
  EXPECT_THAT(ObjectOf<SkinGM::SkinTakeOff>().Position(), IsAt(3, 0.3, -4));
  EXPECT_FALSE(EffectOf<SkinGM::SkinPlay>().Sprites().empty());
  EXPECT_FALSE(EffectOf<SkinGM::SkinCollision>().Sprites().empty());
  // Sprites scatter and have moved for a frame, hence the wide tolerance.
  EXPECT_LT(Distance(EffectOf<SkinGM::SkinFlash>().Sprites().at(0).position, {9, 1, 9}), 2);
  EXPECT_TRUE(EffectOf<SkinGM::SkinTakeOff>().Sprites().empty());
  EXPECT_TRUE(EffectOf<SkinGM::SkinPlay>(8).Sprites().empty()) << "That player is not in the match.";
}

TEST_F(Skins, GlowsFollowTheCharge) {
  Dress({{kPlayer, 0}}).Result();
  Host::Color expected = EffectOf<SkinGM::SkinDoubleHit>().startColor;
  // A charge of 1.5 shows as alpha 0.5, the part above 1. At exactly 1 nothing is left to show and
  // the glow is hidden.
  expected.a = 0.5F;
  PartOf<SkinGM::SkinDoubleHit>().OnOffEffects(1.5F);
  EXPECT_TRUE(EffectOf<SkinGM::SkinDoubleHit>().IsPlaying());
  EXPECT_EQ(EffectOf<SkinGM::SkinDoubleHit>().startColor, expected);
  PartOf<SkinGM::SkinDoubleHit>().OnOffEffects(1);
  EXPECT_FALSE(ObjectOf<SkinGM::SkinDoubleHit>().IsActive());

  PartOf<SkinGM::SkinFOCOENERGIA>().OnOffEffects(true, 2);
  const auto glows = ObjectOf<SkinGM::SkinFOCOENERGIA>().GetAllInTree<ParticleEffect>();
  ASSERT_EQ(glows.size(), 2);
  for (const auto& glow : glows) EXPECT_TRUE(glow->IsPlaying() && glow->simulationSpeed == 2);
}

TEST_F(Skins, EffectsDoNothingBeforeTheirPartHasLoaded) {
  // The parts exist as soon as this returns, but their objects do not before the next frame.
  const Host::Task<> load = skins.SetSkinAsync(kPlayer, 0, 0);
  PartOf<SkinGM::SkinMotionTrail>().OnOffEffects(false);
  PartOf<SkinGM::SkinFOCOENERGIA>().OnOffEffects(true, 2);
  PartOf<SkinGM::SkinPlay>().OnOffEffects(true);
  PartOf<SkinGM::SkinCollision>().OpenEffects();
  PartOf<SkinGM::SkinDoubleHit>().OnOffEffects(2);
  PartOf<SkinGM::SkinFlash>().OpenEffects({});
  Step();
  load.Result();
  // The early call to switch the trail off was dropped, not kept for later.
  EXPECT_TRUE(ObjectOf<SkinGM::SkinMotionTrail>().IsActive());
}

}  // namespace
