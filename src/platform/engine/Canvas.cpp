/*
 * Orders the canvases, gathers the graphics that each one draws, and finds the graphic under a
 * screen point. `Pick` walks both lists backwards, so what is drawn last is hit first, and has
 * `ScreenToLocal` bring the point into each graphic's own space. For a screen canvas the point is
 * already a world position; otherwise it is followed along the main camera's line of sight.
 */
#include "platform/engine/Canvas.h"

#include <algorithm>
#include <ranges>

#include "platform/engine/Camera.h"
#include "platform/engine/Scene.h"
#include "platform/engine/UiRect.h"

namespace Host {
namespace {

// An object's own graphics come before its children's, which are thus drawn over them. A child
// with a canvas is skipped with all below it, so that no graphic is gathered by two canvases.
void CollectGraphics(const SceneObject& object, std::vector<Ref<Graphic>>& graphics) {
  for (const auto& component : object.Components()) {
    auto* graphic = dynamic_cast<Graphic*>(component.get());
    if (graphic != nullptr && graphic->IsRunning()) graphics.emplace_back(graphic);
  }
  for (const auto& child : object.Children()) {
    if (child->IsActive() && !child->Get<Canvas>()) CollectGraphics(*child, graphics);
  }
}

std::optional<Vector3> WhereSightMeets(const SceneObject& object, const Vector2& screenPoint) {
  const Ref<Camera> camera = Camera::Main();
  if (!camera) return std::nullopt;
  const Vector3 eye = camera->ScreenToWorld({screenPoint.x, screenPoint.y, 0});
  // The difference of the points at distances 0 and 1 is the way covered per unit of distance, for
  // perspective and orthographic cameras alike.
  const Vector3 sight = camera->ScreenToWorld({screenPoint.x, screenPoint.y, 1}) - eye;
  const float depth = Dot(object.Position() - eye, object.Forward()) / Dot(sight, object.Forward());
  // A sight parallel to the plane divides by zero and is not finite; a depth of zero or less means
  // that the plane is not in front of the camera.
  return std::isfinite(depth) && depth > 0 ? std::optional(eye + sight * depth) : std::nullopt;
}

}  // namespace

std::vector<Ref<Canvas>> Canvas::InDrawOrder() {
  auto canvases = Scene::Current().FindRunning<Canvas>();
  std::ranges::stable_sort(canvases, {}, [](const auto& c) { return std::pair(c->IsOnScreen(), c->sortingOrder); });
  return canvases;
}

Ref<Graphic> Canvas::Pick(const Vector2& screenPoint) {
  const auto canvases = InDrawOrder();
  for (const auto& canvas : canvases | std::views::reverse) {
    const auto graphics = canvas->Graphics();
    for (const auto& graphic : graphics | std::views::reverse) {
      // A graphic that ignores pointers gets no point, so the search goes on to what lies behind
      // it.
      const auto point = graphic->hitByPointers ? ScreenToLocal(graphic->Owner(), screenPoint) : std::nullopt;
      if (point && graphic->Bounds().Contains(*point)) return graphic;
    }
  }
  return nullptr;
}

std::optional<Vector2> Canvas::ScreenToLocal(const SceneObject& object, const Vector2& screenPoint) {
  const Matrix4 matrix = object.WorldMatrix();
  // The product is zero when the object has no width or no height, and then no single local point
  // belongs to a world point.
  if (Cross(matrix.TransformVector(kRight), matrix.TransformVector(kUp)) == Vector3{}) return std::nullopt;
  const Ref<Canvas> canvas = object.GetInAncestors<Canvas>();
  const auto world =
      canvas && canvas->IsOnScreen() ? Vector3{screenPoint.x, screenPoint.y, 0} : WhereSightMeets(object, screenPoint);
  if (!world) return std::nullopt;
  const Vector3 local = object.ToLocal(*world);
  return Vector2{local.x, local.y};
}

bool Canvas::IsOnScreen() const {
  const Ref<Canvas> outer = Outer();
  // Only the `space` of the outermost canvas counts; that of a nested one is ignored.
  return outer ? outer->IsOnScreen() : space == CanvasSpace::Screen;
}

std::vector<Ref<Graphic>> Canvas::Graphics() const {
  std::vector<Ref<Graphic>> graphics;
  CollectGraphics(Owner(), graphics);
  return graphics;
}

void Canvas::FitToScreen() {
  if (space != CanvasSpace::Screen || Outer()) return;
  const Vector2 pixels = Screen::Current().size.ToVector();
  const bool scales = referenceSize.x > 0 && referenceSize.y > 0;
  // The smaller ratio keeps the whole reference size visible. A screen of 1500 by 900 with a
  // reference of 500 by 450 has the ratios 3 and 2, so the scale is 2 and the rectangle 750 by 450
  // units.
  const float scale = scales ? std::min(pixels.x / referenceSize.x, pixels.y / referenceSize.y) : 1;
  UiRect& rect = Owner().GetOrAdd<UiRect>();
  rect.Resize(pixels / scale);
  Owner().SetLocalScale(kOne * scale);
  // The position is that of the pivot: with a pivot in the middle, the same screen puts it at 750,
  // 450, and the lower left corner falls on the origin.
  Owner().SetPosition({pixels.x * rect.pivot.x, pixels.y * rect.pivot.y, 0});
}

Ref<Canvas> Canvas::Outer() const {
  // The search begins at the parent so that a canvas does not find itself.
  const SceneObject* parent = Owner().Parent();
  return parent != nullptr ? parent->GetInAncestors<Canvas>() : nullptr;
}

}  // namespace Host
