#pragma once

#include "net/protocol/FPExtend.h"
#include "platform/engine/SceneObject.h"

namespace Net::FPExtend {

/// Moves along the object's own axes, quantising both the step and the position that it leads to.
void FPTranslate(Host::SceneObject& transform, const Host::Vector3& dir, float num);
void FPTranslate(Host::SceneObject& transform, float x, float y, float z, float num);

/// Turns about the object's own axes, in degrees. The quantised rotation is not normalised.
void FPRotate(Host::SceneObject& transform, float x, float y, float z, float num);

}  // namespace Net::FPExtend
