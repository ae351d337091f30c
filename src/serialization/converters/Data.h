#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/Bytes.h"
#include "platform/reflect/Describe.h"

namespace Net::Share {

/// One parameter of a call in the default form.
struct Data {
  /// The full name of the parameter's type.
  std::string type;
  /// Protobuf bytes or UTF-16 JSON: the type decides which.
  std::optional<Bytes> buffer;

  [[nodiscard]] std::string ToString() const;
};

/// The same in the byte-id form.
struct FastData {
  std::uint8_t type = 0;
  std::optional<Bytes> buffer;

  [[nodiscard]] std::string ToString() const;
};

void Describe(Reflect::TypeBuilder<Data>& type);
void Describe(Reflect::TypeBuilder<FastData>& type);

}  // namespace Net::Share
