#pragma once

#include <cstdint>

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

 private:
  static constexpr unsigned Mask(int index) { return index >= 1 && index <= 8 ? 1U << (index - 1) : 0; }
};

}  // namespace Net::Share
