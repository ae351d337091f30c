/*
 * Turns the settings of a scene object into what the physics takes: motion parameters, a material,
 * a collision filter and a collider. Floats and vectors of the host become SoftFloat and
 * SoftVector3 on the way. BuildCollider joins the parts, and for a mesh it first collects the
 * geometry from the object's renderer.
 */
#include "game/match/PhysicComponent.h"

#include "platform/engine/Mesh.h"
#include "platform/engine/SceneObject.h"

PhysicsParams PhysicComponent::GetPhysicsParams() const {
  return {.startingLinearVelocity = SoftVector3::From(_StartingLinearVelocity),
          .startingAngularVelocity = SoftVector3::From(_StartingAngularVelocity),
          .mass = SoftFloat(_Mass),
          .isDynamic = _IsDynamic,
          .linearDamping = SoftFloat(_LinearDamping),
          .angularDamping = SoftFloat(_AngularDamping)};
}

Physics::Material PhysicComponent::GetMaterial() const {
  if (!Template) return {};
  return {.friction = SoftFloat(Template->Friction),
          .frictionCombine = Template->FrictionCombine,
          .restitution = SoftFloat(Template->Restitution),
          .restitutionCombine = Template->RestitutionCombine,
          .response = Template->CollisionResponse,
          .customTags = Template->CustomTags};
}

Physics::CollisionFilter PhysicComponent::GetCollisionFilter() const {
  if (!Template) return {};
  return {.belongsTo = Template->BelongsTo, .collidesWith = Template->CollidesWith};
}

void PhysicComponent::GetMeshProperties(std::vector<SoftVector3>& vertices,
                                        std::vector<Physics::TriangleIndices>& triangles) const {
  vertices.clear();
  triangles.clear();
  const auto renderer = Owner().Get<Host::MeshRenderer>();
  if (renderer && renderer->mesh) AppendMeshPropertiesToNativeBuffers(*renderer->mesh, vertices, triangles);
}

void PhysicComponent::AppendMeshPropertiesToNativeBuffers(const Host::Mesh& mesh, std::vector<SoftVector3>& vertices,
                                                          std::vector<Physics::TriangleIndices>& triangles) {
  // The initializer of first runs here, before the loop below appends vertices, so it shifts the
  // mesh's indices past those already in the list. With 4 vertices there, index 2 becomes 6.
  const auto indexAt = [&mesh, first = vertices.size()](std::size_t i) {
    return static_cast<std::int32_t>(first + mesh.indices[i]);
  };
  for (const Host::Vector3& vertex : mesh.vertices) vertices.push_back(SoftVector3::From(vertex));
  // Takes whole triples: 7 indices give two triangles and the last index is dropped. Writing the
  // test as i + 2 keeps it right for an empty list, where size() - 2 would wrap around.
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    triangles.push_back({indexAt(i), indexAt(i + 1), indexAt(i + 2)});
  }
}

Physics::ColliderPtr PhysicComponent::BuildCollider(const SoftVector3& scale) const {
  using Physics::Collider;
  switch (_ShapeType) {
    case ::ShapeType::Box:
      return Collider::Box(scale, GetCollisionFilter(), GetMaterial());
    case ::ShapeType::Sphere:
      // The largest component is the diameter, so a scale of (1, 3, 2) gives a radius of 1.5.
      return Collider::Sphere(MaxComponent(scale) * SoftFloat::Half(), GetCollisionFilter(), GetMaterial());
    case ::ShapeType::Mesh: {
      std::vector<SoftVector3> vertices;
      std::vector<Physics::TriangleIndices> triangles;
      GetMeshProperties(vertices, triangles);
      return Collider::Mesh(vertices, triangles, GetCollisionFilter(), GetMaterial());
    }
  }
  // Each case returns, so this is reached only when _ShapeType holds a number that is none of the
  // enumerators.
  throw ArgumentOutOfRangeError("_ShapeType");
}
