#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/math/Vector.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/Describe.h"

namespace Host {
struct Mesh;
}

enum class ShapeType : std::int32_t {
  /// As large as the object's local scale.
  Box = 0,
  /// As wide as the largest component of the local scale.
  Sphere = 2,
  /// The object's mesh, unscaled.
  Mesh = 31,
};

void Describe(Reflect::TypeBuilder<ShapeType>& type);

/// A body's surface and categories, as a scene file gives them.
struct MaterialTemplate {
  float Friction = 0.5F;
  Physics::CombineMode FrictionCombine = Physics::CombineMode::GeometricMean;
  float Restitution = 0;
  Physics::CombineMode RestitutionCombine = Physics::CombineMode::GeometricMean;
  Physics::CollisionResponse CollisionResponse = Physics::CollisionResponse::Collide;
  std::uint8_t CustomTags = 0;
  /// One bit for each category.
  std::uint32_t BelongsTo = Physics::CollisionFilter::kAllCategories;
  std::uint32_t CollidesWith = Physics::CollisionFilter::kAllCategories;

  static void Describe(Reflect::TypeBuilder<MaterialTemplate>& type);
};

struct PhysicsParams {
  SoftVector3 startingLinearVelocity;
  SoftVector3 startingAngularVelocity;
  SoftFloat mass;
  bool isDynamic = false;
  SoftFloat linearDamping;
  SoftFloat angularDamping;
};

/// Makes its object a template from which `GameController` builds bodies.
class PhysicComponent : public Host::Component {
 public:
  [[nodiscard]] ::ShapeType ShapeType() const { return _ShapeType; }
  [[nodiscard]] PhysicsParams GetPhysicsParams() const;
  [[nodiscard]] Physics::Material GetMaterial() const;
  [[nodiscard]] Physics::CollisionFilter GetCollisionFilter() const;

  /// Both lists end empty when the object has no mesh.
  void GetMeshProperties(std::vector<SoftVector3>& vertices, std::vector<Physics::TriangleIndices>& triangles) const;
  static void AppendMeshPropertiesToNativeBuffers(const Host::Mesh& mesh, std::vector<SoftVector3>& vertices,
                                                  std::vector<Physics::TriangleIndices>& triangles);

  /// Throws `ArgumentError` for a shape that cannot be built.
  [[nodiscard]] Physics::ColliderPtr BuildCollider(const SoftVector3& scale) const;

  static void Describe(Reflect::TypeBuilder<PhysicComponent>& type);

  ::ShapeType _ShapeType = ::ShapeType::Box;
  bool _IsDynamic = false;
  float _Mass = 1;
  Host::Vector3 _StartingLinearVelocity;
  float _LinearDamping = 0.01F;
  /// In the world's axes.
  Host::Vector3 _StartingAngularVelocity;
  float _AngularDamping = 0.05F;
  /// Null for the default material, which meets everything.
  std::shared_ptr<MaterialTemplate> Template;
};
