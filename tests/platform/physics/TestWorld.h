#pragma once

#include <cstddef>
#include <vector>

#include "platform/physics/Simulation.h"

namespace Physics {

constexpr SoftVector3 Vec(float x, float y, float z) { return SoftVector3::FromFloats(x, y, z); }

/// Raises events.
inline Material Surface(float friction, float restitution) {
  return {.friction = SoftFloat(friction),
          .restitution = SoftFloat(restitution),
          .response = CollisionResponse::CollideAndRaiseEvents};
}

/// A level square of `cells` × `cells` cells around the origin, two triangles to each.
inline ColliderPtr Grid(int cells, float cellSize, const Material& material = {}) {
  std::vector<SoftVector3> vertices;
  std::vector<TriangleIndices> triangles;
  const auto at = [&](int line) { return SoftFloat(line - cells / 2) * SoftFloat(cellSize); };
  for (int row = 0; row <= cells; ++row) {
    for (int column = 0; column <= cells; ++column) {
      const int corner = row * (cells + 1) + column;
      vertices.push_back({at(column), {}, at(row)});
      if (row == cells || column == cells) continue;
      triangles.push_back({corner, corner + cells + 1, corner + 1});
      triangles.push_back({corner + 1, corner + cells + 1, corner + cells + 2});
    }
  }
  return Collider::Mesh(vertices, triangles, {}, material);
}

/// A world with the match's settings. References to its bodies stay valid.
struct TestWorld {
  static constexpr float kSeconds = 1.0F / 60;
  static constexpr float kGravity = 100;

  TestWorld() { world.bodies.reserve(64); }

  Body& AddFixed(ColliderPtr collider, const SoftVector3& position = {}, const SoftQuaternion& rotation = {}) {
    return world.bodies.emplace_back(Body{.pose = {position, rotation}, .collider = std::move(collider)});
  }

  Body& AddDynamic(ColliderPtr collider, const SoftVector3& position, const SoftVector3& velocity = {},
                   float mass = 1) {
    Body& body = AddFixed(std::move(collider), position);
    body.isDynamic = true;
    body.velocity.linear = velocity;
    body.mass = Mass::Dynamic(body.collider->GetMassProperties(), SoftFloat(mass));
    return body;
  }

  Body& AddSphere(float radius, const SoftVector3& position, const SoftVector3& velocity = {}, float mass = 1) {
    return AddDynamic(Collider::Sphere(SoftFloat(radius), {}, material), position, velocity, mass);
  }

  Body& AddBox(const SoftVector3& size, const SoftVector3& position, const SoftQuaternion& rotation = {}) {
    return AddFixed(Collider::Box(size, {}, material), position, rotation);
  }

  /// Its top is at height 0.
  void AddFloor() { AddBox(Vec(400, 1, 400), Vec(0, -0.5F, 0)); }

  /// Six boxes 1 unit thick around the room that reaches 20 along x, 10 along z, and from height 0 to 12.
  void AddArena() {
    for (const float y : {-0.5F, 12.5F}) AddBox(Vec(42, 1, 22), Vec(0, y, 0));
    for (const float x : {-20.5F, 20.5F}) AddBox(Vec(1, 14, 22), Vec(x, 6, 0));
    for (const float z : {-10.5F, 10.5F}) AddBox(Vec(42, 14, 1), Vec(0, 6, z));
  }

  /// How far the sphere reaches out of that room.
  [[nodiscard]] static float Escape(const Body& sphere) {
    return (MaxComponent(Abs(sphere.pose.position - Vec(0, 6, 0)) - Vec(20, 6, 10)) + sphere.collider->Radius())
        .ToFloat();
  }

  void Step(int count = 1) {
    for (int i = 0; i < count; ++i) simulation.Step(world, settings, SoftFloat(kSeconds));
  }

  /// For the bodies that are added next.
  Material material = Surface(0.5F, 0);
  StepSettings settings{.gravity = Vec(0, -kGravity, 0),
                        .solverIterationCount = 1,
                        .stabilization = {.enabled = true, .inertiaScalingFactor = {}}};
  World world;
  Simulation simulation;
};

}  // namespace Physics
