#pragma once

#include <optional>
#include <vector>

#include "platform/engine/Graphic.h"
#include "platform/engine/SceneObject.h"

namespace Host {

enum class CanvasSpace {
  Screen,  ///< Covers the screen, over all that cameras draw. World units below it are pixels.
  World,   ///< Stands in the scene, facing its -z; the main camera's pointers hit it.
};

/// Draws the graphics on its object and below it, in the order of the hierarchy. A canvas inside another takes that
/// one's space and has a sorting order of its own.
class Canvas : public Component {
 public:
  /// The running canvases from back to front: the world's, then the screen's, each by sorting order.
  [[nodiscard]] static std::vector<Ref<Canvas>> InDrawOrder();

  /// The foremost graphic under a screen point, of those that pointers hit.
  [[nodiscard]] static Ref<Graphic> Pick(const Vector2& screenPoint);

  /// Where the line of sight through a screen point meets the plane of `object`, in that object's space. Empty when it
  /// does not, or when the object is scaled to nothing.
  [[nodiscard]] static std::optional<Vector2> ScreenToLocal(const SceneObject& object, const Vector2& screenPoint);

  [[nodiscard]] bool IsOnScreen() const;

  /// The running graphics that this canvas draws itself, from back to front.
  [[nodiscard]] std::vector<Ref<Graphic>> Graphics() const;

  /// Gives an outermost screen canvas the screen's rectangle. The engine calls it every frame.
  void FitToScreen();

  CanvasSpace space = CanvasSpace::Screen;
  int sortingOrder = 0;

  /// The size that a screen canvas is laid out for: it is scaled so that at least this much of it shows. With zero, one
  /// unit is one pixel.
  Vector2 referenceSize;

 protected:
  void OnEnable() override { FitToScreen(); }

 private:
  [[nodiscard]] Ref<Canvas> Outer() const;
};

void Describe(Reflect::TypeBuilder<CanvasSpace>& type);
void Describe(Reflect::TypeBuilder<Canvas>& type);

}  // namespace Host
