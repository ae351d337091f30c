#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Codec {

/// A parsed JSON value. A number stays text until a member says which type it has, so that nothing is rounded twice.
struct JsonNode {
  enum class Kind : std::uint8_t { Null, Bool, Number, Text, Array, Object };

  /// Arrays and objects nest no deeper than this, when read and when written.
  static constexpr int kMaxDepth = 64;

  Kind kind = Kind::Null;
  /// Its key, inside an object.
  std::string name;
  /// Of a bool, a number or a text; the last without quotes or escapes.
  std::string text;
  /// An array's items or an object's members, in the order of the text.
  std::vector<JsonNode> children;

  /// Comments and a byte-order mark are allowed. Raises `FormatError`.
  [[nodiscard]] static JsonNode Parse(std::string_view json);

  [[nodiscard]] bool Is(Kind wanted) const { return kind == wanted; }

  /// The first member of that name, or null.
  [[nodiscard]] const JsonNode* Find(std::string_view key) const;
};

}  // namespace Codec
