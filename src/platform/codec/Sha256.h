#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/base/Bytes.h"

namespace Codec {

using Sha256Digest = std::array<std::uint8_t, 32>;

/// Needs no cryptographic library, so that a server and its tools have it on every platform.
[[nodiscard]] Sha256Digest Sha256(ByteView bytes);

/// What a server keeps of a secret in order to know it again: a digest with a salt of its own, never the secret itself.
class SecretDigest {
 public:
  /// Matches no secret.
  SecretDigest();
  explicit SecretDigest(std::string_view secret);

  /// Takes as long whether it matches or not, and however much of the digest agrees.
  [[nodiscard]] bool Matches(std::string_view secret) const;

 private:
  [[nodiscard]] Sha256Digest Salted(std::string_view secret) const;

  std::array<std::uint8_t, 16> salt_;
  Sha256Digest digest_{};
  bool isSet_ = false;
};

}  // namespace Codec
