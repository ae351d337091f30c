#pragma once

#include <vector>

#include "platform/desktop/Gl.h"
#include "platform/desktop/TextureCopy.h"
#include "platform/desktop/View.h"
#include "platform/engine/Mesh.h"

namespace Desktop {

/// Draws the scene's meshes, lit by its first light.
class MeshPainter {
 public:
  explicit MeshPainter(Textures& textures);

  /// The solid ones from front to back, so that hidden pixels cost little, and then the others from back to front.
  void Paint(const View& view, const std::vector<Host::Ref<Host::MeshRenderer>>& renderers);

  void DropUnused() { meshes_.DropUnused(); }

 private:
  struct MeshCopy {
    explicit MeshCopy(const Host::Mesh& mesh);

    GlBuffer vertices;
    GlBuffer indices;
    GLsizei indexCount;
    bool opaque;
  };

  struct Item {
    const Host::MeshRenderer* renderer;
    Host::Matrix4 toWorld;
    bool blended;
    float distance;
  };

  [[nodiscard]] Item ItemOf(const View& view, const Host::MeshRenderer& renderer);
  void SetMaterial(const GlProgram& program, const Host::Material& material);
  void Draw(const Item& item);

  Textures& textures_;
  Residents<Host::Mesh, MeshCopy> meshes_;
  GlProgram plain_;
  GlProgram textured_;
};

}  // namespace Desktop
