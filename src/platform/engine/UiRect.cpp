/*
 * Works out a rectangle from its anchors, pivot and size, asking up through the parents while
 * anchors lie apart. Without a parent `UiRect`, the parent's bounds are empty.
 */
#include "platform/engine/UiRect.h"

#include "platform/engine/SceneObject.h"

namespace Host {

Rect UiRect::Bounds() const {
  const Vector2 actual = Size();
  // A 100 by 40 rectangle with its pivot at the centre starts at (-50, -20).
  return {-pivot.x * actual.x, -pivot.y * actual.y, actual.x, actual.y};
}

Vector2 UiRect::Size() const { return anchorMin == anchorMax ? size : size + AnchorSpan(); }

Vector2 UiRect::AnchorPoint() const {
  const Rect parent = ParentBounds();
  return parent.Min() + (anchorMin + (anchorMax - anchorMin) * pivot) * parent.Size();
}

Rect UiRect::ParentBounds() const {
  const SceneObject* parent = Owner().Parent();
  const Ref<UiRect> rect = parent != nullptr ? parent->Get<UiRect>() : nullptr;
  return rect ? rect->Bounds() : Rect{};
}

}  // namespace Host
