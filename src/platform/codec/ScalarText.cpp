#include "platform/codec/ScalarText.h"

#include <fmt/core.h>

#include "platform/base/NumberText.h"

namespace Codec {
namespace {

template <class T>
T Parse(std::string_view text) {
  if constexpr (std::is_same_v<T, std::string>) {
    return std::string(text);
  } else if constexpr (std::is_arithmetic_v<T>) {
    return ParseText<T>(text);
  } else {
    if (const auto value = T::TryParse(text)) return *value;
    throw FormatError(fmt::format("The text is not a {}.", Reflect::TypeOf<T>().FullName()));
  }
}

}  // namespace

std::string PrintScalar(Reflect::View value) {
  return value.type->Code() == Reflect::TypeCode::DateTime ? value.Get<DateTime>().ToIsoString() : value.ToString();
}

Boxed ParseScalar(const Reflect::Type& type, std::string_view text) {
  if (const Reflect::Enumerator* named = type.FindEnumerator(text)) return type.FromInteger(named->value);
  const Boxed value =
      Reflect::VisitScalar(type.Code(), [text]<class T>(std::type_identity<T>) { return Boxed(Parse<T>(text)); });
  return type.IsEnum() ? type.FromInteger(value.Peek().ToInteger()) : value;
}

}  // namespace Codec
