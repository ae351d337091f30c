#pragma once

#include <bit>
#include <cassert>
#include <concepts>
#include <cstring>

#include "platform/base/Bytes.h"

/// The fixed-width, little-endian integers of heads and control payloads.
namespace Net::Wire {

static_assert(std::endian::native == std::endian::little);

/// The caller has checked that the field lies inside `bytes`.
template <std::integral T>
[[nodiscard]] T ReadField(ByteView bytes, std::size_t offset) {
  assert(offset + sizeof(T) <= bytes.size());
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

template <std::integral T>
void WriteField(std::span<std::uint8_t> bytes, std::size_t offset, T value) {
  assert(offset + sizeof(T) <= bytes.size());
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

template <std::integral... T>
void AppendFields(Bytes& bytes, T... values) {
  std::size_t offset = bytes.size();
  bytes.resize(offset + (sizeof(T) + ...));
  ((WriteField(bytes, offset, values), offset += sizeof(T)), ...);
}

template <std::integral... T>
[[nodiscard]] Bytes PackFields(T... values) {
  Bytes bytes;
  AppendFields(bytes, values...);
  return bytes;
}

inline void AppendBytes(Bytes& bytes, ByteView more) { bytes.insert(bytes.end(), more.begin(), more.end()); }

}  // namespace Net::Wire
