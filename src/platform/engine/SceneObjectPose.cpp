// World poses use only arithmetic that IEEE 754 fixes, so the match may build bodies from them.

#include "platform/engine/SceneObject.h"
#include "platform/engine/UiRect.h"

namespace Host {

Vector3 SceneObject::Position() const { return parent_ != nullptr ? parent_->ToWorld(PositionInParent()) : position_; }

// Scales play no part here: only the rotations along the chain are multiplied, the outermost
// first.
Quaternion SceneObject::Rotation() const { return parent_ != nullptr ? parent_->Rotation() * rotation_ : rotation_; }

void SceneObject::SetPosition(const Vector3& position) {
  // ToLocal yields the whole offset within the parent, which PositionInParent defines as Origin
  // plus `position_`, so the origin is taken off again.
  position_ = parent_ != nullptr ? parent_->ToLocal(position) - Origin() : position;
}

void SceneObject::SetRotation(const Quaternion& rotation) {
  rotation_ = parent_ != nullptr ? Inverse(parent_->Rotation()) * rotation : rotation;
}

void SceneObject::LookAt(const Vector3& point) { SetRotation(Quaternion::LookRotation(point - Position())); }

Vector3 SceneObject::ToWorld(const Vector3& localPoint) const {
  // Scale, then rotation, then shift: with position (10, 0, 0), scale 2 and no rotation, the point
  // (1, 0, 0) becomes (12, 0, 0) in the parent. ToLocal undoes these steps in reverse, starting
  // from the outermost ancestor.
  const Vector3 inParent = PositionInParent() + rotation_ * (localPoint * scale_);
  return parent_ != nullptr ? parent_->ToWorld(inParent) : inParent;
}

Vector3 SceneObject::ToLocal(const Vector3& worldPoint) const {
  const Vector3 inParent = parent_ != nullptr ? parent_->ToLocal(worldPoint) : worldPoint;
  const Vector3 scaled = Inverse(rotation_) * (inParent - PositionInParent());
  return Zip(scaled, scale_, [](float value, float scale) { return scale != 0 ? value / scale : 0; });
}

Matrix4 SceneObject::WorldMatrix() const {
  const Matrix4 local = Matrix4::Compose(PositionInParent(), rotation_, scale_);
  return parent_ != nullptr ? parent_->WorldMatrix() * local : local;
}

Vector3 SceneObject::PositionInParent() const { return Origin() + position_; }

/// Where the local position is measured from, in the parent's space.
Vector3 SceneObject::Origin() const {
  // The anchor is looked up on each call, so poses follow it without being stored anew. Objects
  // without a UiRect measure from zero.
  const Ref<UiRect> rect = Get<UiRect>();
  if (!rect) return {};
  const Vector2 anchor = rect->AnchorPoint();
  return {anchor.x, anchor.y, 0};
}

}  // namespace Host
