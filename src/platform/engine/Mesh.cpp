/*
 * Builds the primitive meshes in code and checks meshes that were filled from elsewhere. Flat
 * shapes are put together from square faces, round ones by turning an outline about the y axis,
 * and both end in AddQuad, which fixes the winding. Primitive hands out shared instances, while
 * Complete validates a mesh's lists before it derives missing normals from the triangles.
 */
#include "platform/engine/Mesh.h"

#include <algorithm>
#include <map>

#include "platform/engine/ExactAngles.h"

namespace Host {
namespace {

constexpr std::uint32_t kSegments = 32;

/// A point of the outline that is turned about the y axis; x is the distance from the axis.
struct OutlinePoint {
  Vector2 position;
  Vector2 normal;
};

/// The corners go clockwise, seen from the front.
void AddQuad(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  // Splits the quad into (a, b, c) and (a, c, d) and drops a triangle without area. That happens
  // at a sphere's poles, where two corners coincide, and between the two copies of a sharp edge.
  for (const auto& [second, third] : {std::pair(b, c), std::pair(c, d)}) {
    const Vector3& corner = mesh.vertices[a];
    const bool hasArea = Cross(mesh.vertices[second] - corner, mesh.vertices[third] - corner) != Vector3{};
    if (hasArea) mesh.indices.insert(mesh.indices.end(), {a, second, third});
  }
}

void AddFace(Mesh& mesh, const Vector3& normal, float offset) {
  // A face that points up or down needs another up vector, since the cross product of parallel
  // vectors is zero.
  const Vector3 up = normal.y == 0 ? kUp : kForward;
  const Vector3 right = Cross(normal, up);
  const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
  // Each face gets four vertices of its own, 24 for a cube, so normals stay flat at the edges.
  for (const Vector2& uv : {Vector2{0, 0}, {0, 1}, {1, 1}, {1, 0}}) {
    mesh.vertices.push_back(normal * offset + right * (uv.x - 0.5f) + up * (uv.y - 0.5f));
    mesh.normals.push_back(normal);
    mesh.uvs.push_back(uv);
  }
  AddQuad(mesh, first, first + 1, first + 2, first + 3);
}

Mesh Faces(std::initializer_list<Vector3> normals, float offset) {
  Mesh mesh;
  for (const Vector3& normal : normals) AddFace(mesh, normal, offset);
  return mesh;
}

/// The outline runs from the bottom up. A sharp edge is the same position twice, with two normals.
Mesh Turned(const std::vector<OutlinePoint>& outline) {
  Mesh mesh;
  for (std::uint32_t row = 0; row < outline.size(); ++row) {
    const auto& [position, normal] = outline[row];
    // A row has 33 vertices: the last repeats the first position with u = 1 instead of 0, so the
    // texture closes without running backwards.
    for (std::uint32_t segment = 0; segment <= kSegments; ++segment) {
      const Vector2 around = Exact::UnitCircle(360.0 * segment / kSegments);
      const auto index = static_cast<std::uint32_t>(mesh.vertices.size());
      mesh.vertices.push_back({position.x * around.x, position.y, position.x * around.y});
      mesh.normals.push_back({normal.x * around.x, normal.y, normal.x * around.y});
      mesh.uvs.push_back({static_cast<float>(segment) / kSegments, static_cast<float>(row) / (outline.size() - 1)});
      // The vertex below is 33 entries back. In row 1, segment 1, index is 34 and the corners are
      // 0, 33, 34 and 1.
      if (row > 0 && segment > 0) AddQuad(mesh, index - kSegments - 2, index - 1, index, index - kSegments - 1);
    }
  }
  return mesh;
}

Mesh Sphere() {
  std::vector<OutlinePoint> outline;
  for (std::uint32_t row = 0; row <= kSegments / 2; ++row) {
    // Rows 0 to 16 go from -90 to 90 degrees in steps of 11.25; row 8 is the equator, with normal
    // (1, 0).
    const Vector2 normal = Exact::UnitCircle(360.0 * row / kSegments - 90);
    outline.push_back({normal * 0.5f, normal});
  }
  return Turned(outline);
}

/// A flat ring, whose texture lies on it as on a plane.
Mesh Annulus(float innerRadius) {
  // The outer edge comes first: this order makes the triangles face up.
  Mesh mesh = Turned({{{0.5f, 0}, {0, 1}}, {{innerRadius, 0}, {0, 1}}});
  std::ranges::transform(mesh.vertices, mesh.uvs.begin(), [](Vector3 v) { return Vector2{v.x + 0.5f, v.z + 0.5f}; });
  return mesh;
}

Mesh Tapered(float topRadius) {
  // Perpendicular to the side, which runs by (topRadius - 0.5, 1). A cylinder gives (1, 0), a cone
  // (1, 0.5) before normalizing.
  const Vector2 side = Normalized(Vector2{1, 0.5f - topRadius});
  return Turned({{{0, -0.5f}, {0, -1}},
                 {{0.5f, -0.5f}, {0, -1}},
                 {{0.5f, -0.5f}, side},
                 {{topRadius, 0.5f}, side},
                 {{topRadius, 0.5f}, {0, 1}},
                 {{0, 0.5f}, {0, 1}}});
}

std::vector<Vector3> SmoothNormals(const Mesh& mesh) {
  std::vector<Vector3> normals(mesh.vertices.size());
  for (auto corner = mesh.indices.begin(); corner != mesh.indices.end(); corner += 3) {
    const Vector3& first = mesh.vertices[corner[0]];
    // Left at its full length, which is twice the triangle's area, so larger triangles weigh more
    // in a shared vertex's normal.
    const Vector3 normal = Cross(mesh.vertices[corner[1]] - first, mesh.vertices[corner[2]] - first);
    for (int index = 0; index < 3; ++index) normals[corner[index]] += normal;
  }
  for (Vector3& normal : normals) normal = Normalized(normal);
  return normals;
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Primitive(std::string_view name) {
  const auto share = [](Mesh mesh) { return std::make_shared<Mesh>(std::move(mesh)); };
  // Built together on the first call and kept; each later call for a name returns the same mesh.
  static const std::map<std::string_view, std::shared_ptr<Mesh>> primitives{
      {"Cube", share(Faces({kRight, -kRight, kUp, -kUp, kForward, -kForward}, 0.5f))},
      {"Plane", share(Faces({kUp}, 0))},
      {"Quad", share(Faces({-kForward}, 0))},
      {"Sphere", share(Sphere())},
      {"Cylinder", share(Tapered(0.5f))},
      {"Cone", share(Tapered(0))},
      {"Disc", share(Annulus(0))},
      {"Ring", share(Annulus(0.45f))},
  };
  const auto found = primitives.find(name);
  return found != primitives.end() ? found->second : nullptr;
}

void Mesh::Complete() {
  if (indices.size() % 3 != 0) throw FormatError("the number of indices is not a multiple of 3");
  // The test for empty comes first because max needs at least one element.
  if (!indices.empty() && std::ranges::max(indices) >= vertices.size()) throw FormatError("an index names no vertex");
  for (const std::size_t size : {normals.size(), uvs.size(), colors.size()}) {
    if (size != 0 && size != vertices.size()) throw FormatError("normals, uvs and colors need one entry a vertex");
  }
  // Must follow the checks, as SmoothNormals reads indices in threes and uses them on the vertices
  // unchecked.
  if (normals.empty()) normals = SmoothNormals(*this);
}

}  // namespace Host
