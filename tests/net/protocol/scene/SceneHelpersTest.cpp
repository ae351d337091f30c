/*
 * Runs the scene helpers on an engine whose time the tests step by hand, checking how moves and
 * turns are cut to a grid, how damping uses the frame's time, and what clearing a collection
 * destroys.
 */
#include <gtest/gtest.h>

#include "net/protocol/scene/ClearObjects.h"
#include "net/protocol/scene/FPExtend.h"
#include "net/protocol/scene/SmoothDamp.h"
#include "platform/engine/Light.h"
#include "support/TestEngine.h"

namespace Net {
namespace {

using Host::SceneObject;

struct SceneHelpers : testing::Test, Testing::TestEngine {};

TEST_F(SceneHelpers, QuantiseTheStepThePositionAndTheRotation) {
  SceneObject& object = SceneObject::Create("mover");
  object.SetPosition({0.2f, 0, 0});
  object.SetRotation({0, 1, 0, 0});
  FPExtend::FPTranslate(object, -1.2f, 0.3f, 0.6f, 4);  // The step (1.2, 0.3, -0.6) becomes (1, 0.25, -0.5).
  EXPECT_EQ(object.Position(), (Host::Vector3{1, 0.25f, -0.5f}));
  // Turning (0, 1, 0, 0) by 90 degrees about x gives (0, 0.7071, -0.7071, 0), which a factor of 10
  // cuts to 0.7.
  FPExtend::FPRotate(object, 90, 0, 0, 10);
  EXPECT_EQ(object.Rotation(), (Host::Quaternion{0, 0.7f, -0.7f, 0}));
}

TEST_F(SceneHelpers, SmoothDampTakesTheFramesTime) {
  engine.Step(std::chrono::milliseconds(250));
  Vector2 velocity;
  // With a smoothing time of 0.5 s the decay is 1 / 2.715, and 1 - 2 / 2.715 of the way is covered.
  EXPECT_NEAR(SmoothDamp(Vector2(0, 0), Vector2(1, 0), velocity, 0.5f).x, 0.26335f, 1e-4f);
}

TEST_F(SceneHelpers, ClearAListsObjectsButOnlyAnArraysEntries) {
  const Host::Ref<SceneObject> a = SceneObject::Create("a"), b = SceneObject::Create("b");
  List<Host::Ref<Host::Light>> list{a->Add<Host::Light>(), nullptr, b->Add<Host::Light>()};
  const std::vector<Host::Ref<Host::Light>> array{list[0], nullptr};
  Share::ClearObjects(array);
  Step();
  EXPECT_TRUE(a && !array[0]);
  // The first entry's light went with the array, so it no longer leads to a, which survives; b's
  // light still does, and the whole object goes.
  Share::ClearObjects(list);
  Step();
  EXPECT_TRUE(a && !b && list.empty());
}

}  // namespace
}  // namespace Net
