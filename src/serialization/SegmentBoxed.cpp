// The forms of `Segment` for values whose type is known only at run time.

#include <fmt/core.h>

#include "platform/reflect/Boxed.h"
#include "serialization/Segment.h"

namespace Net::Share {
namespace {

using Reflect::TypeCode;
using Reflect::VisitScalar;

/// Lets the compiler pick the form that an enumeration over `Integer` has.
template <class Integer>
struct Over {
  enum class Enumeration : Integer {};
};

[[noreturn]] void FailNoForm(const Boxed& value) {
  throw NotSupportedError(fmt::format("错误!基类不能序列化这个类:{}", value.ToString()));
}

void WriteItems(Segment& segment, const Boxed& collection, Reflect::Kind kind) {
  const Reflect::View view = collection.Peek();
  if (!view || !view.type->Is(kind)) throw InvalidCastError(fmt::format("错误!{}类转换数组失败!", view.ToString()));

  const Reflect::Sequence& items = *view.type->AsSequence();
  const std::size_t count = items.Count(view.data);
  segment.WriteValue(std::uint64_t{count});
  if (count == 0) return;
  if (!view.type->ItemType()->Is(Reflect::Kind::Scalar)) FailNoForm(collection);

  VisitScalar(view.type->ItemType()->Code(), [&]<class T>(std::type_identity<T>) {
    if (const void* block = items.Block(view.data)) {
      return segment.Write({static_cast<const std::uint8_t*>(block), count * sizeof(T)});
    }
    for (std::size_t i = 0; i < count; ++i) {
      const Reflect::View item = items.At(view.data, i).Peek();
      segment.WriteElement(item ? item.Load<T>() : T());
    }
  });
}

}  // namespace

int Segment::WriteValue(const Boxed& value) {
  const Reflect::View view = value.Peek();
  if (!view || view.type->Code() == TypeCode::Object) FailNoForm(value);
  return VisitScalar(view.type->Code(), [&]<class T>(std::type_identity<T>) {
    if constexpr (std::is_integral_v<T>) {
      if (view.type->IsEnum()) return WriteValue(typename Over<T>::Enumeration{view.Load<T>()});
    }
    return WriteValue(view.Load<T>());
  });
}

Boxed Segment::ReadValue(const Reflect::Type& type) {
  if (type.Code() == TypeCode::Object) return {};
  if (type.IsEnum()) return Reflect::ScalarType(type.Code()).FromInteger(static_cast<std::int64_t>(ReadUInt64()));
  return VisitScalar(type.Code(), [&]<class T>(std::type_identity<T>) { return Boxed(ReadValue<T>()); });
}

void Segment::WriteArray(const Boxed& array) { WriteItems(*this, array, Reflect::Kind::Array); }

void Segment::WriteList(const Boxed& list) { WriteItems(*this, list, Reflect::Kind::List); }

}  // namespace Net::Share
