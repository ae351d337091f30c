/*
 * Checks cameras, primitive meshes, exact angles, particles and trails by their numbers, not by
 * drawn pictures. Tests that need a scene use a fixture holding a running engine: they create
 * objects, step time by known amounts and compare the positions and ages that follow. The mesh and
 * angle tests are plain functions of their input and run without an engine.
 */
#include <gmock/gmock.h>

#include <numbers>

#include "platform/engine/Camera.h"
#include "platform/engine/ExactAngles.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/ParticleEffect.h"
#include "platform/engine/Ribbon.h"
#include "support/TestEngine.h"

namespace Host {
namespace {

using namespace std::chrono_literals;

struct GraphicsTest : testing::Test, Testing::TestEngine {};

TEST_F(GraphicsTest, ACameraMapsPointsToItsPixelsAndBack) {
  // This camera comes first but draws into a texture, so it must not become the main one.
  SceneObject::Create("preview").Add<Camera>().target = std::make_shared<RenderTexture>(600, 400, 1);
  Camera& camera = SceneObject::Create("camera").Add<Camera>();
  EXPECT_EQ(Camera::Main().Get(), &camera);
  camera.verticalDegrees = 90;
  camera.viewport = {0.5f, 0, 0.5f, 1};
  camera.Owner().SetPosition({0, 10, 0});
  camera.Owner().SetRotation(Quaternion::FromEuler({90, 0, 0}));
  // A half height of 0 means perspective. The viewport is the right half of a 1280 by 720 screen,
  // centred at (960, 360). Ten units away, 90 degrees show 10 units above the centre in 360
  // pixels, so 36 pixels a unit: 960 + 2 * 36 = 1032 and 360 + 5 * 36 = 540. With a half height of
  // 20 it is 18 pixels a unit, which gives 996 and 450.
  for (const auto& [halfHeight, pixels] : {std::pair(0.0f, Vector3{1032, 540, 10}), {20.0f, {996, 450, 10}}}) {
    camera.orthographicHalfHeight = halfHeight;
    EXPECT_LT(Distance(camera.WorldToScreen({2, 0, 5}), pixels), 1e-3f);
    EXPECT_LT(Distance(camera.ScreenToWorld(pixels), {2, 0, 5}), 1e-3f);
  }
}

TEST(Primitives, FaceOutwardsAndHaveTheirArea) {
  constexpr float kPi = std::numbers::pi_v<float>;
  // The round solids have radius 0.5 and height 1: the cylinder is a side of pi plus two caps of
  // pi / 4.
  for (const auto& [name, expected] : {std::pair("Cube", 6.0f),
                                       {"Plane", 1},
                                       {"Quad", 1},
                                       {"Sphere", kPi},
                                       {"Cylinder", 1.5f * kPi},
                                       {"Cone", kPi / 4 * (1 + std::sqrt(5.0f))},
                                       {"Disc", kPi / 4},
                                       {"Ring", kPi * (0.25f - 0.2025f)}}) {
    SCOPED_TRACE(name);
    const Mesh& mesh = *Mesh::Primitive(name);
    float area = 0;
    for (auto corner = mesh.indices.begin(); corner != mesh.indices.end(); corner += 3) {
      const Vector3& a = mesh.vertices[corner[0]];
      const Vector3 front = Cross(mesh.vertices[corner[1]] - a, mesh.vertices[corner[2]] - a);
      ASSERT_GT(Dot(Normalized(front), mesh.normals[corner[0]]), 0.9f);
      // The winding must face away from the origin; flat shapes through the origin give exactly 0.
      ASSERT_GE(Dot(front, a), 0);
      area += Length(front) / 2;
    }
    // Flat facets only approximate a curve, hence the tolerance of one percent.
    EXPECT_NEAR(area, expected, expected * 0.01f);
  }
}

TEST(ExactAngles, AgreeWithTheMathsLibrary) {
  for (double degrees = -800; degrees < 800; degrees += 7.3) {
    EXPECT_NEAR(Exact::UnitCircle(degrees).x, std::cos(degrees * std::numbers::pi / 180), 6e-8);
    EXPECT_NEAR(Exact::UnitCircle(degrees).y, std::sin(degrees * std::numbers::pi / 180), 6e-8);
  }
  EXPECT_TRUE(Near(Exact::FromEuler({20, 130, -70}) * kOne, Quaternion::FromEuler({20, 130, -70}) * kOne));
}

TEST_F(GraphicsTest, ABurstComesFromWhereTheObjectEndsTheFrameAndFades) {
  auto& effect = SceneObject::Create("kick").Add<ParticleEffect>([](ParticleEffect& e) {
    e.playOnEnable = e.looping = false;
    e.worldSpace = true;
    e.burst = 50;
    // The cap wins over the burst of 50, so 20 sprites appear.
    e.maxParticles = 20;
    e.perSecond = 0;
    e.simulationSpeed = 2;
    e.colorOverLife.keys = {{0, kWhite}, {1, {1, 1, 1, 0}}};
  });
  Step();
  EXPECT_TRUE(effect.Sprites().empty());
  effect.Play();
  // The move comes after Play but before the frame ends, so the burst starts at x = 5. In world
  // space the later move back must not drag it along.
  effect.Owner().SetPosition({5, 0, 0});
  Step();
  effect.Owner().SetPosition({});
  // At double speed 250 ms age the particles by half a second, which is half their life: alpha
  // 0.5. The next 250 ms end them.
  engine.Step(250ms);
  ASSERT_EQ(effect.Sprites().size(), 20u);
  EXPECT_NEAR(Distance(effect.Sprites()[7].position, {5, 0, 0}), 0.5f, 1e-4f);
  EXPECT_EQ(effect.Sprites()[7].color.a, 0.5f);
  engine.Step(250ms);
  EXPECT_TRUE(effect.Sprites().empty() && !effect.IsPlaying());
}

TEST_F(GraphicsTest, ATrailForgetsOldPoints) {
  auto& trail = SceneObject::Create("ball").Add<TrailRenderer>();
  for (const float x : {1, 2, 3, 4, 5}) {
    trail.Owner().SetPosition({x, 0, 0});
    engine.Step(200ms);
  }
  // The newest point comes first. The point at 3 is 400 ms old and stays; the one at 2 is 600 ms
  // old and is gone.
  EXPECT_EQ(trail.Path(), (std::vector<Vector3>{{5, 0, 0}, {4, 0, 0}, {3, 0, 0}}));
}

}  // namespace
}  // namespace Host
