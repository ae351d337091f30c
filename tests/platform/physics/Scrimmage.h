/*
 * Sets up a repeatable crowd of moving spheres that a test can step and compare. The constructor
 * adds the ball first, then two rows of five players, and only then the fixed bodies, so indices 0
 * to 10 are the moving spheres and kSpheres can bound loops over them. Each Play steers the
 * players in index order and then advances the simulation one step.
 */
#pragma once

#include <cstddef>

#include "platform/physics/PCG.h"
#include "platform/physics/TestWorld.h"

namespace Physics {

/// Ten players who chase and kick a ball in the arena, among a bumpy mesh, a turned box and a post.
/// All of it is soft-float arithmetic, so it plays alike everywhere.
class Scrimmage : public TestWorld {
 public:
  static constexpr std::size_t kSpheres = 11;

  Scrimmage() {
    material = Surface(0.4F, 0.8F);
    AddSphere(1, Vec(0, 5, 0));
    material = Surface(0.6F, 0.2F);
    for (const float x : {-12.0F, -8.0F, -4.0F, 4.0F, 8.0F}) {
      for (const float z : {-3.0F, 3.0F}) AddSphere(0.5F, Vec(x, 0.5F, z), {}, 2);
    }
    // Runs before any fixed body exists, so only the eleven spheres are damped.
    for (Body& sphere : world.bodies) sphere.damping = {SoftFloat(3), SoftFloat(0.05F)};
    AddArena();
    AddObstacles();
  }

  void Play() {
    for (std::size_t i = 1; i < kSpheres; ++i) Steer(world.bodies[i]);
    Step();
  }

 private:
  void AddObstacles() {
    const std::array hill{Vec(-4, 0, -4), Vec(4, 0, -4), Vec(4, 0, 4), Vec(-4, 0, 4), Vec(0.5F, 1.5F, 0)};
    const std::array<TriangleIndices, 4> faces{{{0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}}};
    AddFixed(Collider::Mesh(hill, faces, {}, material), Vec(14, 0, 0));
    AddBox(Vec(2, 6, 2), Vec(-15, 3, 0), SoftQuaternion::FromFloats(0, 0.28F, 0, 0.96F));
    AddFixed(Collider::Sphere(SoftFloat(2), {}, material), Vec(0, 0, 6));
  }

  // The draws come from one shared generator, and a kick takes an extra one, so reordering them
  // changes every later step.
  void Steer(Body& player) {
    const SoftVector3 toBall = Normalize(world.bodies[0].pose.position - player.pose.position);
    // Starts 0.51 below the centre, just outside the player's own radius of 0.5, so the ray does
    // not begin inside the player.
    const auto ground = world.CastRay({player.pose.position - Vec(0, 0.51F, 0), player.pose.position - Vec(0, 1, 0)});
    const std::uint32_t choice = random_.Uint32(200);
    player.velocity.linear += toBall * random_.SoftFloatInclusive(SoftFloat(0), SoftFloat(3));
    if (choice == 0) player.velocity = {toBall * random_.SoftFloatInclusive(SoftFloat(15), SoftFloat(667))};
    if (choice == 1 && ground) player.velocity.linear.y += SoftFloat(30);
  }

  PCG random_{2024, 1};
};

}  // namespace Physics
