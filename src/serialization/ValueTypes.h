#pragma once

#include "net/protocol/Color.h"
#include "net/protocol/Quaternion.h"
#include "net/protocol/Rect.h"
#include "net/protocol/Vector2.h"
#include "net/protocol/Vector3.h"
#include "net/protocol/Vector4.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"
#include "serialization/BaseValue.h"

namespace Net::Share {

/// The framework's value types and then the engine's, in the order in which the converters number them.
using ValueTypes = TypeList<Vector2, Vector3, Vector4, Quaternion, Rect, Color, Color32, Host::Vector2, Host::Vector3,
                            Host::Vector4, Host::Quaternion, Host::Rect, Host::Color, Host::Color32>;

}  // namespace Net::Share
