/*
 * Plays matches on the loaded example scene through a ScenePresenter and checks what a client sees
 * of them: markers, lines, camera target, effects and leftover objects. A test starts a match
 * under a local player id, moves bodies or sends inputs, and steps the view before it looks at the
 * scene. Much of what it looks at is reached through shared instances, so a look concerns the
 * match that was started last.
 */
#include "game/match/GameController.h"
#include "game/match/GameInputGM.h"
#include "game/match/MatchFixture.h"
#include "game/match/ScenePresenter.h"
#include "game/match/view/BearingIndicatorGM.h"
#include "game/match/view/CameraTarget.h"
#include "game/match/view/SkinParts.h"
#include "platform/app/FileSystem.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/ParticleEffect.h"

namespace {

using Host::ParticleEffect;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

/// The example's whole match scene, with its skins and markers.
class ScenePresenterTest : public MatchFixture {
 protected:
  // The scene loads asynchronously, so a few frames are run before a test may look for its
  // objects.
  void SetUp() override {
    App::Core::Create().Add<App::FileSystem>().LoadSceneAsync("Scenes/Match.scene");
    host.Step(3);
  }

  // Brings a shown match to the point where the battle runs. The battle command waits until the
  // client reports that it updates frames, which takes some frames of loading. The wait is cut off
  // after 100 frames, so a load that never finishes ends in a failed assertion and not in a hang.
  // That assertion leaves this helper only; the calling test goes on.
  void StartShownBattle(int localPid, const std::vector<std::uint8_t>& pids = {0, 1}) {
    NewMatch(localPid, std::make_unique<ScenePresenter>());
    Play({StartInit(pids)});
    for (int frames = 0; !client->StartUpdateFrame && frames < 100; ++frames) host.Step();
    Play({Operation(Command::StartBattle)});
    Play();
    ASSERT_TRUE(client->StartBattle);
  }

  // Throws if the body has no node, so a missing node fails the test at once.
  static Host::Ref<Host::SceneObject> NodeOf(Ecs::Entity body) {
    return GameController::Instance->FollowNodes.at(body);
  }

  static std::vector<Vector3> LineEnds() {
    std::vector<Vector3> ends;
    // Point 0 is where a line starts, so point 1 is its far end. The order is that of the tree,
    // not of any meaning.
    for (const auto& line : BearingIndicatorGM::Instance()->Owner().GetAllInTree<Host::LineRenderer>()) {
      ends.push_back(line->points.at(1));
    }
    return ends;
  }

  /// The flash, the kick, the jump and the touch.
  static std::vector<bool> EffectsPlayingFor(std::uint8_t pid) {
    const SkinGM& skins = SkinGM::Instance();
    const auto plays = [](const SkinGM::SkinBase* part) {
      return part->SkinObject->Get<ParticleEffect>()->IsPlaying();
    };
    return {plays(skins.GetSkin<SkinGM::SkinFlash>(pid)), plays(skins.GetSkin<SkinGM::SkinPlay>(pid)),
            plays(skins.GetSkin<SkinGM::SkinTakeOff>(pid)), plays(skins.GetSkin<SkinGM::SkinCollision>(pid))};
  }

  static int ObjectCount() {
    int count = 0;
    // Inactive objects are counted too, so that a hidden leftover shows up as well.
    Host::Scene::Current().Walk(Host::Search::IncludeInactive, [&](auto&) { ++count; });
    return count;
  }

  /// The camera's target as a goal is celebrated, and afterwards.
  std::vector<std::string> TargetsThroughAGoal() {
    Place(Ball(), {45, 1, 0});
    StepView();
    const std::string during = CameraTarget::Instance->Target->name;
    // One step scores and 63 more take the goal through its whole time line, after which the
    // camera has its usual target again.
    StepView(63);
    return {during, CameraTarget::Instance->Target->name};
  }
};

TEST_F(ScenePresenterTest, ABluePlayerGetsBlueMarkersItsLinesAndItsAim) {
  StartShownBattle(1);
  const Host::Color blue = ToColor(Host::Color32{150, 150, 255, 255});
  // The arrow stays inactive until a direction is set further down, so a plain search would miss
  // it.
  const auto arrow = NodeOf(Player(1))->Child(0).GetInTree<Host::MeshRenderer>(Host::Search::IncludeInactive);
  const Host::SceneObject& marker = NodeOf(Player(1))->Child(1);
  EXPECT_EQ(arrow->material.color, blue);
  EXPECT_EQ(marker.Get<ParticleEffect>()->startColor, blue);
  EXPECT_EQ(marker.LocalPosition(), (Vector3{0, -0.49F, 0}));
  EXPECT_EQ(NodeOf(Ball())->GetInTree<ParticleEffect>()->startColor, blue);
  EXPECT_THAT(LineEnds(), UnorderedElementsAre(Vector3{-45, 1, 0}, IsAbout(PositionOf(Ball()), 0.5)));

  EXPECT_FALSE(arrow->Owner().IsActiveInScene());
  // The direction has length 0.6, yet the arrow's forward comes out as the unit vector along x.
  GameInputGM::Instance()->XuLiDir = {0.6, 0, 0};
  StepView();
  EXPECT_TRUE(arrow->Owner().IsActiveInScene());
  EXPECT_THAT(NodeOf(Player(1))->Child(0).Forward(), IsAbout({1, 0, 0}));

  EXPECT_THAT(TargetsThroughAGoal(), ElementsAre("Ball_Node", "1_Node"));
  EXPECT_THAT(host.log.TakeErrors(), IsEmpty());
}

TEST_F(ScenePresenterTest, ASpectatorWatchesTheBallAndHasOnlyTheGoalLine) {
  // A watching client's local id is 255, which may also be a room player's.
  for (const std::vector<std::uint8_t>& room : {std::vector<std::uint8_t>{0, 1}, {0, 255}}) {
    SCOPED_TRACE(static_cast<int>(room.back()));
    // Id 99 is in neither room, so this client watches in both rounds.
    StartShownBattle(99, room);
    EXPECT_THAT(LineEnds(), ElementsAre(Vector3{45, 1, 0}));
    EXPECT_EQ(NodeOf(Ball())->ChildCount(), 0);
    // Player 0 is not local here either, so equal child counts mean that neither of the two
    // carries extra markers.
    EXPECT_EQ(NodeOf(Player(room.back()))->ChildCount(), NodeOf(Player(0))->ChildCount()) << "no local markers";
    EXPECT_THAT(TargetsThroughAGoal(), ElementsAre("Ball_Node", "Ball_Node"));
    EXPECT_THAT(host.log.TakeErrors(), IsEmpty());
  }
}

TEST_F(ScenePresenterTest, InputsAndTouchesPlayTheirEffectsAndSounds) {
  StartShownBattle(0);
  Place(Ball(), {0, 1, 0});
  // The player starts 8 units from the ball, so the touch expected below has to come about through
  // the inputs.
  Place(Player(), {-8, 0.5, 0});
  State().CurrentKickForce = SoftFloat(20);
  for (const std::uint8_t buttons : {1, 4, 2}) {
    Operation input;
    input.BtnOperates = buttons;
    Apply({input});
  }
  StepView(3);

  EXPECT_THAT(EffectsPlayingFor(0), ElementsAre(true, true, true, true));
  EXPECT_THAT(EffectsPlayingFor(1), ElementsAre(false, false, false, false));
  // No bank is loaded, so each sound that is asked for is logged.
  EXPECT_THAT(host.log.TakeErrors(), ElementsAre(testing::HasSubstr("闪现"), testing::HasSubstr("碰撞")));
}

TEST_F(ScenePresenterTest, MatchAfterMatchLeavesNothingBehind) {
  StartShownBattle(0);
  // Both counts are taken at the same point of a match, so they differ if the second start leaves
  // anything of the first match in the scene.
  const int objects = ObjectCount();
  StartShownBattle(0);
  EXPECT_EQ(ObjectCount(), objects);
}

TEST_F(ScenePresenterTest, AMatchThatEndsWhileItsMarkersLoadLeavesNoneBehind) {
  const std::size_t roots = Host::Scene::Current().Roots().size();
  // One to three frames of loading interrupt the markers at different stages.
  for (int frames = 1; frames <= 3; ++frames) {
    NewMatch(0, std::make_unique<ScenePresenter>());
    Receive({StartInit({0, 1})});
    host.Step(frames);
    // Starting a match without a presenter ends the shown one, and the five frames after it give
    // loads that are still under way time to finish.
    NewMatch(0);
    host.Step(5);
    EXPECT_EQ(Host::Scene::Current().Roots().size(), roots) << frames;
  }
  EXPECT_THAT(host.log.TakeErrors(), IsEmpty());
}

}  // namespace
