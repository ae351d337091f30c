/*
 * Checks the camera that follows a target and the lines drawn between two objects. The camera
 * takes its offset and rotation from a chosen configuration, jumps when a target is registered,
 * and then glides in the fixed steps of the ECS world. A line is loaded after it is asked for, so
 * the tests step the engine before they look for it, and they call the indicators' update by hand
 * to move its ends.
 */
#include "ViewFixture.h"
#include "game/match/view/BearingIndicatorGM.h"
#include "game/match/view/CameraSystem.h"
#include "platform/ecs/World.h"
#include "platform/engine/Camera.h"

namespace {

using Host::LineRenderer;
using Host::SceneObject;
using testing::ElementsAre;
using testing::SizeIs;

using FollowCamera = ViewFixture;

TEST_F(FollowCamera, JumpsToANewTargetAndGlidesAfterItInFixedSteps) {
  // Configuration 0 is empty; number 1 holds the offset (0, 20, 10) and a turn of 90 degrees about
  // the vertical.
  SceneObject& eye = Make(R"({"position": [1, 2, 3], "Audio.Listener": {},
                              "CameraTarget": {"_CameraCfgs": [{}, [[0, 20, 10], [0, 90, 0]]]}})");
  Ecs::World::CreateDefault("World").AddToGroup<Ecs::FixedStepGroup, CameraSystem>();
  Step(2);
  // Without a target the camera stays where it was made.
  EXPECT_THAT(eye.Position(), IsAt(1, 2, 3));

  const auto camera = CameraTarget::Instance;
  SceneObject& player = NodeAt({5, 0, 0});
  // There are two configurations, so 2 is the first index out of range.
  EXPECT_THROW(camera->Init(2), IndexOutOfRangeError);
  camera->Init(1);
  camera->RegisterCameraTarget(player);
  EXPECT_THAT(eye.Position(), IsAt(5, 20, 10));
  EXPECT_THAT(eye.Forward(), IsAt(1, 0, 0));
  EXPECT_EQ(eye.Get<Audio::Listener>()->attenuationObject.Get(), &player);

  player.SetPosition({105, 0, 0});
  engine.Step(2 * Host::Time::Current().FixedStep());
  // Each fixed step covers a tenth of what is left to x = 105: from 5 to 15, then to 24.
  EXPECT_THAT(eye.Position(), IsAt(24, 20, 10));
  // A factor above 1 must not carry the camera past its target.
  camera->_Lerp = 3;
  Step();
  EXPECT_THAT(eye.Position(), IsAt(105, 20, 10));
}

TEST_F(FollowCamera, InTheExampleEachCampAttacksToTheRight) {
  Load("View/Camera.prefab");
  // Camp 1 attacks towards negative x and is filmed from the other side, so its goal also lands on
  // the right. Spectators see the pitch as camp 0 does.
  for (const auto& [camp, goalX] : {std::pair(0, 10.0F), {1, -10.0F}, {CameraTarget::kSpectatorCfg, 10.0F}}) {
    CameraTarget::Instance->Init(camp);
    CameraTarget::Instance->RegisterCameraTarget(NodeAt({}));
    EXPECT_GT(Host::Camera::Main()->WorldToScreen({goalX, 0, 0}).x, 700);
    EXPECT_NEAR(Host::Camera::Main()->WorldToScreen({}).y, 360, 20);
  }
}

struct BearingIndicators : ViewFixture {
  auto Lines() { return holder.GetAllInTree<LineRenderer>(); }

  // Loading the prefab creates the indicators' instance, so this member has to come before the
  // next one.
  SceneObject& holder = Load("View/Indicators.prefab");
  BearingIndicatorGM& indicators = *BearingIndicatorGM::Instance();
  SceneObject& player = NodeAt({1, 0, 0});
  SceneObject& ball = NodeAt({0, 2, 0});
};

TEST_F(BearingIndicators, LinesTakeTheirStyleAndFollowTheirObjectsWhileThoseLive) {
  indicators.Add_IndicatorInfo(player, ball, 1);
  indicators.Add_IndicatorInfo(ball, NodeAt({9, 0, 0}), 3);
  Step();
  indicators.OnUpdate();
  const auto lines = Lines();
  ASSERT_THAT(lines, SizeIs(2));
  EXPECT_THAT(lines[0]->Path(), ElementsAre(IsAt(1, 0, 0), IsAt(0, 2, 0)));
  EXPECT_EQ(lines[0]->colorGradient.At(0), indicators.Get_ColorGradient(1).At(0));
  EXPECT_EQ(lines[1]->widthCurve.At(1), indicators._ParameterTemplates[3]._AnimationCurve.At(1));

  // Losing one end stops a line at its next update, while the other line goes on following the
  // ball.
  player.Destroy();
  ball.SetPosition({0, 7, 0});
  Step();
  indicators.OnUpdate();
  EXPECT_FALSE(lines[0]->IsRunning());
  EXPECT_THAT(lines[1]->Path(), ElementsAre(IsAt(0, 7, 0), IsAt(9, 0, 0)));
}

TEST_F(BearingIndicators, ClearingSparesALineThatIsStillLoading) {
  indicators.Add_IndicatorInfo(player, ball, 0);
  Step();
  const auto old = Lines().at(0);
  // No step follows before the clearing, so this line is still loading then and appears
  // afterwards. The first one is destroyed, which turns the reference to it false.
  indicators.Add_IndicatorInfo(player, ball, 4);
  indicators.Clear_IndicatorInfos();
  Step();
  EXPECT_FALSE(old);
  EXPECT_THAT(Lines(), SizeIs(1));
}

TEST_F(BearingIndicators, ABadStyleOrTemplateIsLoggedAndLeavesNoObject) {
  indicators.Add_IndicatorInfo(player, ball, 5);
  Step();
  // This template has no line renderer, so the object made from it has to be removed again.
  WriteAsset("Assets/Res/特效/Line.prefab", "{}");
  indicators.Add_IndicatorInfo(player, ball, 0);
  Step();
  EXPECT_THAT(log.TakeErrors(), SizeIs(2));
  EXPECT_EQ(holder.ChildCount(), 0);
}

TEST_F(BearingIndicators, FindsAPointBetweenTwo) {
  // A quarter of the way from x = 1 to 5 is 2, and from z = 1 to 9 is 3.
  EXPECT_THAT(BearingIndicatorGM::GetBetweenPoint({1, 1, 1}, {5, 1, 9}, 0.25F), IsAt(2, 1, 3));
  EXPECT_THAT(BearingIndicatorGM::GetBetweenPoint({1, 1, 1}, {1, 1, 1}, 0.5F), IsAt(1, 1, 1));
}

}  // namespace
