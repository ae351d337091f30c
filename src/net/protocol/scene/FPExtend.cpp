/*
 * Moves and turns scene objects, passing the step, the position and the rotation through
 * quantisers that take `num`.
 */
#include "net/protocol/scene/FPExtend.h"

namespace Net::FPExtend {

void FPTranslate(Host::SceneObject& transform, const Host::Vector3& dir, float num) {
  transform.SetPosition(transform.Position() + ToVector3(transform.Rotation() * dir, num));
  // The sum needs its own pass, since the old position may be unquantised and float addition can
  // round.
  transform.SetPosition(ToVector3(transform.Position(), num));
}

void FPTranslate(Host::SceneObject& transform, float x, float y, float z, float num) {
  FPTranslate(transform, {x, y, z}, num);
}

void FPRotate(Host::SceneObject& transform, float x, float y, float z, float num) {
  const Host::Quaternion q = transform.Rotation() * Host::Quaternion::FromEuler({x, y, z});
  transform.SetRotation({ToFloat(q.x, num), ToFloat(q.y, num), ToFloat(q.z, num), ToFloat(q.w, num)});
}

}  // namespace Net::FPExtend
