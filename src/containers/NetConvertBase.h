#pragma once

#include <cstdint>
#include <string_view>

#include "platform/reflect/Describe.h"

class Boxed;

namespace Net::Share {

/// The base of the converters. Bits are numbered from 1, the lowest, to 8; any other number names no bit.
class NetConvertBase {
 public:
  static constexpr void SetBit(std::uint8_t& data, int index, bool flag) {
    data = static_cast<std::uint8_t>(flag ? data | Mask(index) : data & ~Mask(index));
  }

  [[nodiscard]] static constexpr bool GetBit(std::uint8_t data, int index) { return (data & Mask(index)) != 0; }

  /// The bits of `data` from `index` up to but not including `count`, moved to start at `bitPos`.
  [[nodiscard]] static std::uint8_t GetBitArray(std::uint8_t data, std::uint8_t index, std::uint8_t count,
                                                std::uint8_t bitPos);

  /// Copies the bits of `value` from `index` up to but not including `count` into `data` from `bitPos` on.
  static void SetBitArray(std::uint8_t& data, std::uint8_t bitPos, std::uint8_t value, std::uint8_t index,
                          std::uint8_t count);

  /// The value that `text` stands for; null unless the type is a primitive, a text, an enumeration or one of the host's
  /// value types. A text that cannot be read raises as `ParseText` does.
  [[nodiscard]] static Boxed StringToValue(const Reflect::Type& type, std::string_view text);
  /// The same by full name, without enumerations.
  [[nodiscard]] static Boxed StringToValue(std::string_view typeName, std::string_view text);

  /// Reads "(1, 2)", "(x:0, y:0, width:4, height:3)" or "RGBA(1, 0.5, 0, 1)". Null for a type that is not one of the
  /// host's value types, and for the wrong number of components.
  [[nodiscard]] static Boxed To_Vector234_Rect_Quaternion_Color(std::string_view typeName, std::string_view text);
  // Other names for the same.
  [[nodiscard]] static Boxed ToVector2_3_4(std::string_view typeName, std::string_view text);
  [[nodiscard]] static Boxed ToQuaternion(std::string_view typeName, std::string_view text);
  [[nodiscard]] static Boxed ToRect(std::string_view typeName, std::string_view text);
  [[nodiscard]] static Boxed ToColor(std::string_view typeName, std::string_view text);

 private:
  static constexpr unsigned Mask(int index) { return index >= 1 && index <= 8 ? 1U << (index - 1) : 0; }
};

}  // namespace Net::Share
