#pragma once

#include <cstddef>

#include "platform/base/Bytes.h"

namespace Codec {

/// One gzip stream (RFC 1952) holding `data`.
[[nodiscard]] Bytes Gzip(ByteView data);

/// What the gzip members in `stream` hold, joined. Raises `FormatError` for a damaged or truncated stream, and
/// `OverflowError` as soon as the result would pass `maxBytes`. `produced`, when given, is set to the bytes that were
/// unpacked however it ends: a stream that fails its check at the end has cost as much as one that passes.
[[nodiscard]] Bytes Gunzip(ByteView stream, std::size_t maxBytes, std::size_t* produced = nullptr);

}  // namespace Codec
