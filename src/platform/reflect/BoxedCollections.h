#pragma once

#include "platform/reflect/Type.h"

/// New collection types that keep their items in boxes, for item types that are known only at run time.
namespace Reflect {

[[nodiscard]] const Type& DefineBoxedSequence(Kind kind, const Type& item);

/// `key` is a scalar or an enumeration.
[[nodiscard]] const Type& DefineBoxedMap(const Type& key, const Type& value);

}  // namespace Reflect
