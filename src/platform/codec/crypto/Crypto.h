#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/base/Bytes.h"

namespace Codec {

using Md5Digest = std::array<std::uint8_t, 16>;

[[nodiscard]] Md5Digest Md5(ByteView bytes);

/// Reads the file a block at a time. Raises `IoError`.
[[nodiscard]] Md5Digest Md5OfFile(const std::filesystem::path& path);

/// Two lower-case digits a byte.
[[nodiscard]] std::string Hex(ByteView bytes);

/// Bytes 4 to 11 of a digest, in lower-case digits.
[[nodiscard]] std::string ShortMd5(const Md5Digest& digest);

/// With PKCS#7 padding. Raises `ArgumentError` unless the key has 16, 24 or 32 bytes and the vector 16.
[[nodiscard]] Bytes AesCbcEncrypt(ByteView plain, ByteView key, ByteView initialisationVector);

}  // namespace Codec
