#pragma once

#include "platform/engine/Component.h"
#include "platform/math/Rect.h"

namespace Host {

/// Gives an object a rectangle, laid out in that of its parent, with y pointing up. The object's local position is then
/// the offset of its pivot from its anchors.
class UiRect : public Component {
 public:
  /// In the object's own space, whose origin is the pivot.
  [[nodiscard]] Rect Bounds() const;

  [[nodiscard]] Vector2 Size() const;

  /// Sets `size` so that `Size()` becomes `actual`, whatever the anchors add.
  void Resize(const Vector2& actual) { size = actual - AnchorSpan(); }

  /// In the parent's space.
  [[nodiscard]] Vector2 AnchorPoint() const;

  /// Fractions of the parent's rectangle, from its lower left corner. Anchors that lie apart stretch with the parent.
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};

  /// A fraction of this rectangle.
  Vector2 pivot{0.5f, 0.5f};

  /// Added to the distance between the anchors.
  Vector2 size;

 private:
  [[nodiscard]] Rect ParentBounds() const;
  [[nodiscard]] Vector2 AnchorSpan() const { return (anchorMax - anchorMin) * ParentBounds().Size(); }
};

void Describe(Reflect::TypeBuilder<UiRect>& type);

}  // namespace Host
