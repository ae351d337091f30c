#pragma once

#include <string>
#include <string_view>

#include "platform/reflect/Boxed.h"

namespace Codec {

/// The text of a scalar or an enumeration, from which `ParseScalar` makes the same value again.
[[nodiscard]] std::string PrintScalar(Reflect::View value);

/// An enumeration is given by name or by number. Raises `FormatError` or `OverflowError`.
[[nodiscard]] Boxed ParseScalar(const Reflect::Type& type, std::string_view text);

}  // namespace Codec
