#pragma once

#include <bit>
#include <cassert>
#include <concepts>
#include <cstring>
#include <optional>
#include <tuple>

#include "platform/base/Bytes.h"

/// The fixed-width, little-endian integers of heads and control payloads.
namespace Net::Wire {

static_assert(std::endian::native == std::endian::little);

/// Consecutive fields from `offset`. Empty unless all of them lie inside `bytes`, which a peer may have cut short.
template <std::integral... T>
[[nodiscard]] std::optional<std::tuple<T...>> ReadFields(ByteView bytes, std::size_t offset = 0) {
  if (offset > bytes.size() || bytes.size() - offset < (sizeof(T) + ...)) return std::nullopt;
  std::tuple<T...> values;
  std::apply(
      [&](T&... value) { ((std::memcpy(&value, bytes.data() + offset, sizeof value), offset += sizeof value), ...); },
      values);
  return values;
}

/// Empty unless the field lies inside `bytes`.
template <std::integral T>
[[nodiscard]] std::optional<T> ReadField(ByteView bytes, std::size_t offset) {
  const auto field = ReadFields<T>(bytes, offset);
  return field ? std::optional<T>(std::get<0>(*field)) : std::nullopt;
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
