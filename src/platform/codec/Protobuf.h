#pragma once

#include "platform/base/Bytes.h"
#include "platform/reflect/Boxed.h"

/// The protobuf form of any described type; docs/protocol.md has the rules. Any thread may call these.
///
/// A record or a class is a message whose members are numbered from 1 in ordinal order of their names. Any other value
/// is a message that holds it as field 1. Members at zero are left out, and a missing member reads as zero.
namespace Codec::Protobuf {

/// Messages nest no deeper than this in either direction, which also ends a cycle of references.
constexpr int kMaxDepth = 64;

/// Raises `NullReferenceError` for null, also as an item, and `NotSupportedError` for what is not plain data.
[[nodiscard]] Bytes Encode(Reflect::View value);

/// `target` is a new value. Unknown fields are skipped. Raises `FormatError` for malformed or truncated bytes, and
/// `OverflowError` for a number that its member cannot hold.
void DecodeInto(ByteView bytes, Reflect::MutableView target);

[[nodiscard]] Boxed Decode(const Reflect::Type& type, ByteView bytes);

[[nodiscard]] inline Bytes Encode(const Boxed& value) { return Encode(value.Peek()); }

template <Reflect::Known T>
[[nodiscard]] Bytes Encode(const T& value) {
  return Encode(Reflect::ViewOf(value));
}

template <Reflect::Known T>
[[nodiscard]] T Decode(ByteView bytes) {
  T value{};
  DecodeInto(bytes, Reflect::ViewOf(value));
  return value;
}

}  // namespace Codec::Protobuf
