#pragma once

namespace Host {

/// Makes the vectors, the quaternion, the rectangle and the colours known by name.
void RegisterMathTypes();

}  // namespace Host
