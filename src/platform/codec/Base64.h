#pragma once

#include <string>
#include <string_view>

#include "platform/base/Bytes.h"

/// The standard alphabet, with padding.
namespace Codec::Base64 {

[[nodiscard]] std::string Encode(ByteView bytes);

/// Raises `FormatError`.
[[nodiscard]] Bytes Decode(std::string_view text);

}  // namespace Codec::Base64
