#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "platform/base/FunctionRef.h"
#include "platform/physics/CollisionFilter.h"
#include "platform/physics/Mass.h"
#include "platform/physics/Material.h"
#include "platform/physics/Queries.h"

namespace Physics {

class Collider;
using ColliderPtr = std::shared_ptr<const Collider>;
using TriangleIndices = std::array<std::int32_t, 3>;

/// A shape with its filter and material. It never changes, so any number of bodies and threads may share it.
/// Two colliders touch only if at least one of them is a sphere.
class Collider {
 public:
  /// Each throws ArgumentError for a measure that is not positive and finite, a vertex that is not finite, an index
  /// out of range, or a friction or restitution that is negative or not finite. Spheres and boxes are centred.
  [[nodiscard]] static ColliderPtr Sphere(SoftFloat radius, const CollisionFilter& filter = {},
                                          const Material& material = {});
  [[nodiscard]] static ColliderPtr Box(const SoftVector3& size, const CollisionFilter& filter = {},
                                       const Material& material = {});
  /// A surface with two sides and no inside. Triangles without an area are left out; there may be none.
  [[nodiscard]] static ColliderPtr Mesh(std::span<const SoftVector3> vertices,
                                        std::span<const TriangleIndices> triangles, const CollisionFilter& filter = {},
                                        const Material& material = {});

  Collider(const Collider&) = delete;
  Collider& operator=(const Collider&) = delete;
  virtual ~Collider() = default;

  [[nodiscard]] const CollisionFilter& Filter() const { return filter_; }
  [[nodiscard]] const Material& GetMaterial() const { return material_; }
  /// A mesh counts as the solid box of its `Extents`.
  [[nodiscard]] MassProperties GetMassProperties() const;

  [[nodiscard]] bool IsSphere() const { return !radius_.IsZero(); }
  /// Zero unless this is a sphere.
  [[nodiscard]] SoftFloat Radius() const { return radius_; }
  /// How far the shape reaches from its origin along each of its axes.
  [[nodiscard]] const SoftVector3& Extents() const { return extents_; }

  /// Reports each convex piece that is no farther from `point` than `reach`.
  virtual void FindNear(const SoftVector3& point, SoftFloat reach,
                        FunctionRef<void(const Separation&)> found) const = 0;
  /// The fraction of its motion at which the sphere first meets the shape.
  [[nodiscard]] virtual std::optional<SoftFloat> CastSphere(const Sweep& sweep) const = 0;
  /// A segment that starts inside a solid hits it at once.
  [[nodiscard]] virtual std::optional<SurfaceHit> CastRay(const SoftVector3& start, const SoftVector3& delta) const = 0;

 protected:
  Collider(const SoftVector3& extents, SoftFloat radius, const CollisionFilter& filter, const Material& material);

 private:
  SoftVector3 extents_;
  SoftFloat radius_;
  CollisionFilter filter_;
  Material material_;
};

}  // namespace Physics
