#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/SceneObject.h"

namespace Host {

/// The template that the text of a scene or template file describes (see docs/resources.md). Files that it names come
/// from `Assets`. Throws a `FormatError` that names the object and the member.
[[nodiscard]] std::shared_ptr<SceneObject> ParseSceneFile(std::string_view text, std::string defaultName);

}  // namespace Host
