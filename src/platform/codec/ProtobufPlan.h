#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/reflect/Boxed.h"

namespace Codec::Protobuf {

enum class Shape : std::uint8_t {
  Varint,
  Float,
  Double,
  Text,
  Printed,  ///< A decimal or a date, as its text.
  Bytes,
  Message,
  Repeated,
  Map,
  Unsupported,
};

/// The quickest way to a member's value.
enum class Reach : std::uint8_t {
  Inline,    ///< It lies at the offset.
  Held,      ///< Its holder lies at the offset.
  Accessor,  ///< Only the member knows.
};

/// How a bool, a character, an integer or an enumeration lies in memory.
struct IntegerLayout {
  std::uint8_t bytes = 0;
  bool isSigned = false;
  bool isBool = false;

  /// A negative number is extended to 64 bits.
  [[nodiscard]] std::uint64_t Load(const void* data) const {
    if (bytes == 1) return Extend<std::uint8_t>(data);
    if (bytes == 2) return Extend<std::uint16_t>(data);
    return bytes == 4 ? Extend<std::uint32_t>(data) : Extend<std::uint64_t>(data);
  }

  /// False when the number does not fit. A 32-bit integer keeps the low bits instead, as in every protobuf reader.
  [[nodiscard]] bool Store(std::uint64_t bits, void* data) const {
    if (isBool) bits = bits != 0 ? 1 : 0;
    const Reflect::MutableView target{nullptr, data};
    if (bytes == 1) target.Store(static_cast<std::uint8_t>(bits));
    if (bytes == 2) target.Store(static_cast<std::uint16_t>(bits));
    if (bytes == 4) target.Store(static_cast<std::uint32_t>(bits));
    if (bytes == 8) target.Store(bits);
    return bytes >= 4 || Load(data) == bits;
  }

 private:
  template <class Unsigned>
  [[nodiscard]] std::uint64_t Extend(const void* data) const {
    const auto bits = Reflect::View{nullptr, data}.Load<Unsigned>();
    return isSigned ? static_cast<std::uint64_t>(static_cast<std::make_signed_t<Unsigned>>(bits)) : bits;
  }
};

struct Plan;

struct Field {
  const Reflect::Member* member;
  const Plan* plan;
  Reach reach = Reach::Accessor;
  std::ptrdiff_t offset = 0;
};

/// All that the writer and the reader would otherwise ask the type registry for each value. A plan is made once for
/// each type, and never changed or freed.
struct Plan {
  const Reflect::Type* type = nullptr;
  Shape shape = Shape::Unsupported;
  IntegerLayout integer;
  /// Field number n is at n - 1.
  std::vector<Field> fields;
  /// The members that a new value does not have at zero.
  std::vector<const Field*> preset;
  const Plan* key = nullptr;
  const Plan* item = nullptr;

  [[nodiscard]] static const Plan& Of(const Reflect::Type& type);

  /// The plan for a value that a place of this plan's type holds. An object of a derived class becomes its base part,
  /// since that is what the other end will make; an equal collection type has a plan of its own.
  template <class AnyView>
  [[nodiscard]] const Plan& For(AnyView& value) const {
    if (value.type == type) [[likely]]
      return *this;
    if (shape == Shape::Repeated || shape == Shape::Map || shape == Shape::Bytes) return Of(*value.type);
    if (shape == Shape::Message) value = {type, value.type->Upcast(const_cast<void*>(value.data), *type)};
    return *this;
  }

  [[nodiscard]] bool IsCollection() const { return shape == Shape::Repeated || shape == Shape::Map; }
};

[[noreturn]] void ThrowUnsupported(const Plan& plan);
[[noreturn]] void ThrowTooDeep();

}  // namespace Codec::Protobuf
