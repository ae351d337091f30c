/*
 * Copies runs of bits between bytes, one bit at a time; extraction is a copy into a zeroed byte.
 */
#include "containers/NetConvertBase.h"

namespace Net::Share {

std::uint8_t NetConvertBase::GetBitArray(std::uint8_t data, std::uint8_t index, std::uint8_t count,
                                         std::uint8_t bitPos) {
  std::uint8_t bits = 0;
  SetBitArray(bits, bitPos, data, index, count);
  return bits;
}

void NetConvertBase::SetBitArray(std::uint8_t& data, std::uint8_t bitPos, std::uint8_t value, std::uint8_t index,
                                 std::uint8_t count) {
  // Value 0b1010 with index 2, count 5 and bitPos 1 puts bits 2 to 4 into 1 to 3: 0b101.
  for (; index < count; ++index, ++bitPos) SetBit(data, bitPos, GetBit(value, index));
}

}  // namespace Net::Share
