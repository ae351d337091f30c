#pragma once

#include <memory>

#include "platform/engine/SceneObject.h"

namespace Host {

/// A new template like `source` and all below it. Throws `InvalidOperationError` for a component of a type that is not
/// registered, whose settings would be lost.
[[nodiscard]] std::shared_ptr<SceneObject> CopyTree(const SceneObject& source);

}  // namespace Host
