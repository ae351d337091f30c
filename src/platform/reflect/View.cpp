#include "platform/reflect/View.h"

#include <algorithm>
#include <cmath>

#include "platform/base/ToText.h"
#include "platform/reflect/Boxed.h"
#include "platform/reflect/Member.h"
#include "platform/reflect/Scalars.h"

namespace Reflect {
namespace {

[[noreturn]] void ThrowNotAnInteger(const Type& type) {
  throw InvalidCastError(type.FullName() + " is not an integer type.");
}

std::string ScalarText(View value) {
  return VisitScalar(value.type->Code(), [&]<class T>(std::type_identity<T>) { return ToText(value.Load<T>()); });
}

bool ScalarsEqual(View a, View b) {
  return VisitScalar(a.type->Code(), [&]<class T>(std::type_identity<T>) {
    if constexpr (std::is_floating_point_v<T>) {
      if (std::isnan(a.Load<T>())) return std::isnan(b.Load<T>());
    }
    return a.Load<T>() == b.Load<T>();
  });
}

bool FieldsEqual(View a, View b) {
  return std::ranges::all_of(a.type->Fields(), [&](const Member* field) { return field->Get(a) == field->Get(b); });
}

bool SequencesEqual(View a, View b) {
  const Sequence& left = *a.type->AsSequence();
  const Sequence& right = *b.type->AsSequence();
  const std::size_t count = left.Count(a.data);
  if (count != right.Count(b.data)) return false;
  for (std::size_t i = 0; i < count; ++i) {
    if (!left.At(a.data, i).Peek().Equals(right.At(b.data, i).Peek())) return false;
  }
  return true;
}

bool MapsEqual(View a, View b) {
  const Map& right = *b.type->AsMap();
  bool equal = a.type->AsMap()->Count(a.data) == right.Count(b.data);
  a.type->AsMap()->ForEach(a.data, [&](ConstPlace key, ConstPlace value) {
    const auto other = equal ? right.Find(b.data, key.Get()) : std::nullopt;
    equal = other && value.Peek().Equals(other->Peek());
  });
  return equal;
}

}  // namespace

std::int64_t View::ToInteger() const {
  return VisitScalar(type->Code(), [&]<class T>(std::type_identity<T>) -> std::int64_t {
    if constexpr (std::is_integral_v<T>) return static_cast<std::int64_t>(Load<T>());
    ThrowNotAnInteger(*type);
  });
}

std::string View::ToString() const {
  if (!*this) return {};
  if (type->Operations().toString != nullptr) return type->Operations().toString(data);
  if (type->IsEnum()) {
    if (const Enumerator* enumerator = type->FindEnumerator(ToInteger())) return enumerator->name;
  }
  return type->Code() == TypeCode::Object ? type->FullName() : ScalarText(*this);
}

bool View::Equals(View other) const {
  if (!*this || !other) return !*this && !other;
  if (*type != *other.type) return false;
  if (type->Operations().equals != nullptr) return type->Operations().equals(data, other.data);
  if (type->Code() != TypeCode::Object) return ScalarsEqual(*this, other);
  if (type->AsSequence() != nullptr) return SequencesEqual(*this, other);
  if (type->AsMap() != nullptr) return MapsEqual(*this, other);
  return type->Is(Kind::Record) ? FieldsEqual(*this, other) : data == other.data;
}

void MutableView::StoreInteger(std::int64_t value) const {
  VisitScalar(type->Code(), [&]<class T>(std::type_identity<T>) {
    if constexpr (std::is_integral_v<T>) {
      Store(static_cast<T>(value));
    } else {
      ThrowNotAnInteger(*type);
    }
  });
}

Boxed ConstPlace::Get() const { return holder->Get(storage); }

Boxed Place::Get() const { return holder->Get(storage); }

}  // namespace Reflect
