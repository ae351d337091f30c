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
  Reflect::TypeCode code = Reflect::TypeCode::Object;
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
