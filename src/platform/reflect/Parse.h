#pragma once

#include <string_view>

#include "platform/reflect/Boxed.h"

namespace Reflect {

/// A value of a primitive type, read by `ParseText` and with its errors. Null for any other type.
[[nodiscard]] Boxed ParsePrimitive(const Type& type, std::string_view text);

/// A value of an enumeration from a number, a member's name, or several names between commas, which are combined as
/// flags. An unknown name raises `ArgumentError`, a number that does not fit `OverflowError`.
[[nodiscard]] Boxed ParseEnum(const Type& type, std::string_view text);

}  // namespace Reflect
