/*
 * Tests how scene objects and physics bodies are tied together. Templates loaded from JSON become
 * colliders and bodies through the controller, view frames carry the poses of bodies back to scene
 * nodes, and the registry hands out templates and goal positions by name. The tests build small
 * scenes whose nested positions and scales make local and world values differ, so a mix-up of the
 * two shows in the numbers.
 */
#include "game/match/GameController.h"
#include "game/match/MatchFixture.h"
#include "game/match/ResourceManager.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneFile.h"

namespace {

using Host::SceneObject;

class GameControllerTest : public MatchFixture {
 protected:
  static SceneObject& Load(const char* json) { return Host::Instantiate(*Host::ParseSceneFile(json, "test")); }
  static GameController& Controller() { return *GameController::Instance; }
  static const Physics::Collider& ColliderOf(Ecs::Entity body) { return *Get<Physics::BodyCollider>(body).value; }
};

TEST_F(GameControllerTest, ShapesTakeTheLocalScaleAndBodiesTheWorldPose) {
  NewMatch(0);
  // The root's offset and scale of 2 apply to all three templates. They are found in tree order:
  // sphere, box, mesh.
  const auto templates = Load(R"({"position": [1, 0, 0], "scale": 2, "children": [
    {"scale": [2, 4, 3], "position": [1, 2, 3],
     "PhysicComponent": {"_ShapeType": "Sphere", "_IsDynamic": true, "_Mass": 4, "_StartingLinearVelocity": [7, 0, 0],
                         "Template": {"Restitution": 0.25, "BelongsTo": 2, "CollidesWith": 5}}},
    {"scale": [10, 1, 20], "PhysicComponent": {}},
    {"scale": 9, "MeshRenderer": {"mesh": "Cube"}, "PhysicComponent": {"_ShapeType": "Mesh"}}]})")
                             .GetAllInTree<PhysicComponent>();
  const Ecs::Entity sphere = Controller().CreateCollider(*templates[0]);
  // The local scale (2, 4, 3) gives the radius 2; the root's scale would have doubled it.
  EXPECT_EQ(ColliderOf(sphere).Radius().ToFloat(), 2);
  EXPECT_EQ(ColliderOf(sphere).Filter(), (Physics::CollisionFilter{2, 5, 0}));
  EXPECT_EQ(ColliderOf(sphere).GetMaterial().restitution.ToFloat(), 0.25F);
  // The position does include the root: 1 + 2 * 1 = 3, 2 * 2 = 4 and 2 * 3 = 6.
  EXPECT_EQ(PositionOf(sphere), (Vector3{3, 4, 6}));
  EXPECT_EQ(VelocityOf(sphere), (Vector3{7, 0, 0}));
  // The body stores the inverse of the mass, 1 / 4.
  EXPECT_EQ(Get<Physics::Mass>(sphere).inverseMass.ToFloat(), 0.25F);
  EXPECT_EQ(Get<Physics::Damping>(sphere).angular.ToFloat(), 0.05F);

  const Ecs::Entity box = Controller().CreateCollider(*templates[1]);
  // Extents are half sizes: the scale (10, 1, 20) gives (5, 0.5, 10).
  EXPECT_EQ(ColliderOf(box).Extents().To<Vector3>(), (Vector3{5, 0.5, 10}));
  EXPECT_EQ(ColliderOf(box).Filter(), Physics::CollisionFilter());
  // A template that is not dynamic yields a body without a velocity, so queries for moving bodies
  // pass it by.
  EXPECT_FALSE(World().Entities().Has<Physics::Velocity>(box));
  // The same address comes back after the scale has changed, so a collider is built once for a
  // template and then shared. Later changes of scale have no effect on it.
  templates[1]->Owner().SetLocalScale({1, 1, 1});
  EXPECT_EQ(&ColliderOf(Controller().CreateCollider(*templates[1])), &ColliderOf(box));

  // A mesh shape takes the vertices as they are: the scale of 9 is ignored and the cube keeps its
  // half size of 0.5.
  EXPECT_EQ(ColliderOf(Controller().CreateCollider(*templates[2])).Extents().To<Vector3>(), (Vector3{0.5, 0.5, 0.5}));
}

TEST_F(GameControllerTest, AnAppendedMeshIndexesItsOwnVertices) {
  // Two vertices are there already, so each index of the appended mesh must move up by 2: {0, 2,
  // 1} becomes {2, 4, 3}. Without the shift the triangles would use vertices of an earlier mesh.
  std::vector<SoftVector3> vertices(2);
  std::vector<Physics::TriangleIndices> triangles;
  const Host::Mesh mesh{.vertices = {{}, {1, 0, 0}, {0, 0, 1}}, .indices = {0, 2, 1}};
  PhysicComponent::AppendMeshPropertiesToNativeBuffers(mesh, vertices, triangles);
  EXPECT_EQ(vertices.size(), 5U);
  EXPECT_THAT(triangles, testing::ElementsAre(Physics::TriangleIndices{2, 4, 3}));
}

TEST_F(GameControllerTest, ObjectsFollowABodyThroughItsNodesAndEndWithThem) {
  StartBattle();
  const GameGMSystem& rules = *GameGMSystem::Instance;
  const Host::Ref<SceneObject> trail = Load(R"({"position": [9, 9, 9]})");
  const Host::Ref<SceneObject> model = Load("{}");
  // Nobody has the id 42, so the call must leave the object where it is.
  rules.AddFollowPlayerObject(42, *trail);
  EXPECT_EQ(trail->Parent(), nullptr);
  rules.AddFollowPlayerObject(1, *trail);
  rules.AddFollowPlayerObjectRotation(1, *model);
  EXPECT_EQ(trail->Parent()->name, "1_Node");

  Place(Player(1), {3, 4, 5});
  // This quaternion is half a turn about the y axis, which tells the two kinds of following apart:
  // the trail keeps its own direction, while the model turns round to -z.
  Get<Physics::Rotation>(Player(1)).value = SoftQuaternion::FromFloats(0, 1, 0, 0);
  StepView();
  // The trail's own position (9, 9, 9) is gone: it sits exactly on its node.
  EXPECT_EQ(trail->Position(), (Vector3{3, 4, 5}));
  EXPECT_EQ(trail->Forward(), Host::kForward);
  EXPECT_EQ(model->Position(), (Vector3{3, 4, 5}));
  EXPECT_THAT(model->Forward(), IsAbout({0, 0, -1}));
  const auto ball = Host::Scene::Current().Find("Ball_NodeRotations/Ball");
  EXPECT_TRUE(ball->IsActiveInScene());
  EXPECT_EQ(ball->Position(), (Vector3{0, 1, 0}));

  Controller().EmptyAll();
  host.Step();
  // A Ref tests false once its object is destroyed, so this checks that the attached objects end
  // together with the nodes, the ball and the floor.
  EXPECT_FALSE(trail || model || ball || Host::Scene::Current().Find("Floor"));
  EXPECT_FALSE(World().Entities().Exists(Ball()));
}

TEST_F(GameControllerTest, RaysSeeOnlyThePitch) {
  StartBattle();
  StepView();
  Physics::RayHit hit;
  const auto cast = [&](const Vector3& from, const Vector3& to) {
    return GameGMSystem::Instance->Raycast(SoftVector3::From(from), SoftVector3::From(to), hit);
  };
  EXPECT_TRUE(cast({0, 9, 0}, {0, -9, 0}));
  // The ball lies at (0, 1, 0), right in the way of this ray, yet the hit is on the ground below
  // it.
  EXPECT_THAT(hit.position.To<Vector3>(), IsAbout({}));
  EXPECT_FALSE(cast({-100, 1, 0}, {100, 1, 0}));
}

TEST_F(GameControllerTest, TheRegistryTakesActiveTemplatesInOrderAndHidesThem) {
  // Two templates share the name A, B is nested in the first of them, and Off is inactive from the
  // start.
  SceneObject& root = Load(R"({"ResourceManager": {}, "children": [
    {"name": "Prefabs", "children": [
      {"name": "A", "PhysicComponent": {"_Mass": 2}, "children": [{"name": "B", "PhysicComponent": {}}]},
      {"name": "A", "PhysicComponent": {"_Mass": 3}},
      {"name": "Off", "active": false, "PhysicComponent": {}}]},
    {"name": "TheGoalPoints", "position": [1, 0, 0], "children": [{"name": "蓝方", "position": [0, 0, 2]}]}]})");
  ResourceManager& resources = *ResourceManager::Instance();
  // The first A in tree order keeps the name, so the mass is 2 and not 3.
  EXPECT_EQ(resources.GetPhysicComponent("A")->_Mass, 2);
  EXPECT_FALSE(resources.GetPhysicComponent("B")->Owner().IsActive());
  EXPECT_FALSE(resources.GetPhysicComponent("Off"));
  EXPECT_TRUE(root.Find("Prefabs")->IsActive());
  EXPECT_TRUE(resources.GetPhysicComponentMaps().empty());
  // Goal points are read as world positions: (1, 0, 0) of the parent plus (0, 0, 2).
  EXPECT_EQ(resources.GetGoalPos(Camps::蓝方).To<Vector3>(), (Vector3{1, 0, 2}));
  // A side without a goal point gives zero and no error, so callers have to treat zero as no goal.
  EXPECT_TRUE(resources.GetGoalPos(Camps::红方).IsZero());
}

}  // namespace
