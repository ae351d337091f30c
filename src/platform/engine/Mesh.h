#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Material.h"
#include "platform/math/Vector.h"

namespace Host {

/// Triangles. The front of (a, b, c) is the side to which `Cross(b - a, c - a)` points: it looks clockwise from there.
/// A mesh is shared, and must not change once it has been drawn.
struct Mesh {
  /// Centred on the origin and one unit across: "Cube", "Sphere", "Cylinder" and "Cone" (along y), "Plane", "Disc" and
  /// "Ring" (facing up), and "Quad" (facing -z). Null for any other name.
  [[nodiscard]] static std::shared_ptr<Mesh> Primitive(std::string_view name);

  /// Throws `FormatError` when the lists do not fit each other, and computes the normals if there are none.
  void Complete();

  std::vector<Vector3> vertices;

  /// Three for each triangle.
  std::vector<std::uint32_t> indices;

  /// Each is empty or has one entry for each vertex. The texture's lower left corner is (0, 0).
  std::vector<Vector3> normals;
  std::vector<Vector2> uvs;
  std::vector<Color> colors;
};

class MeshRenderer : public Component {
 public:
  std::shared_ptr<Mesh> mesh;
  Material material;

  /// How dark, from 0 to 1, a soft round shadow is that lies straight below the object on the plane y = 0.
  float shadow = 0;
};

void Describe(Reflect::TypeBuilder<Mesh>& type);
void Describe(Reflect::TypeBuilder<MeshRenderer>& type);

}  // namespace Host
