#pragma once

#include <protozero/types.hpp>
#include <protozero/varint.hpp>

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/base/Bytes.h"

namespace Codec::Protobuf {

static_assert(std::endian::native == std::endian::little, "Floats are copied to and from the wire as they are.");

/// Appends fields to a growing buffer. protozero's own writer reserves five bytes for each embedded message's length
/// and moves the message afterwards; ours are nearly all under 128 bytes, so this one reserves one byte and rarely has
/// to.
class Output {
 public:
  /// Where an embedded message's key and its first byte are.
  struct Opened {
    std::size_t key;
    std::size_t body;
  };

  Output() = default;
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  void Varint(std::uint32_t number, std::uint64_t value) { next_ = PutVarint(PutKey(number, WireType::varint), value); }

  template <class Bits>
  void Fixed(std::uint32_t number, Bits bits) {
    char* const place = PutKey(number, sizeof bits == 4 ? WireType::fixed32 : WireType::fixed64);
    std::memcpy(place, &bits, sizeof bits);
    next_ = place + sizeof bits;
  }

  void Delimited(std::uint32_t number, ByteView bytes) {
    next_ = PutVarint(PutKey(number, WireType::length_delimited), bytes.size());
    MakeRoom(bytes.size());
    next_ = std::ranges::copy(AsText(bytes), next_).out;
  }

  [[nodiscard]] Opened Open(std::uint32_t number) {
    const std::size_t key = Size();
    next_ = PutKey(number, WireType::length_delimited) + 1;
    return {key, Size()};
  }

  void Close(Opened message, bool keepEmpty) {
    const std::size_t length = Size() - message.body;
    if (length == 0 && !keepEmpty) {
      next_ = Begin() + message.key;
      return;
    }
    if (length >= 0x80) Widen(message, length);
    PutVarint(Begin() + message.body - 1, length);
  }

  [[nodiscard]] Bytes Finish() && {
    bytes_.resize(Size());
    return std::move(bytes_);
  }

 private:
  using WireType = protozero::pbf_wire_type;

  static constexpr std::size_t kFirstBytes = 256;

  /// Gives the place after the key, which has room for a number.
  char* PutKey(std::uint32_t number, WireType type) {
    MakeRoom(2 * protozero::max_varint_length);
    return PutVarint(next_, number << 3 | static_cast<std::uint32_t>(type));
  }

  static char* PutVarint(char* place, std::uint64_t value) {
    return place + protozero::add_varint_to_buffer(place, value);
  }

  void Widen(Opened message, std::size_t length) {
    const auto extraBytes = static_cast<std::size_t>(protozero::length_of_varint(length)) - 1;
    MakeRoom(extraBytes);
    std::memmove(Begin() + message.body + extraBytes, Begin() + message.body, length);
    next_ += extraBytes;
  }

  void MakeRoom(std::size_t count) {
    if (static_cast<std::size_t>(end_ - next_) < count) [[unlikely]]
      Grow(count);
  }

  [[gnu::noinline]] void Grow(std::size_t count) {
    const std::size_t size = Size();
    bytes_.resize(std::max(2 * bytes_.size(), size + count));
    next_ = Begin() + size;
    end_ = Begin() + bytes_.size();
  }

  char* Begin() { return reinterpret_cast<char*>(bytes_.data()); }
  std::size_t Size() { return static_cast<std::size_t>(next_ - Begin()); }

  Bytes bytes_ = Bytes(kFirstBytes);
  char* next_ = Begin();
  char* end_ = next_ + kFirstBytes;
};

}  // namespace Codec::Protobuf
