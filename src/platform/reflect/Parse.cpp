#include "platform/reflect/Parse.h"

#include <fmt/core.h>

#include "platform/base/NumberText.h"
#include "platform/base/Text.h"

namespace Reflect {

Boxed ParsePrimitive(const Type& type, std::string_view text) {
  if (!type.IsPrimitive()) return nullptr;
  return VisitScalar(type.Code(), [&]<class T>(std::type_identity<T>) -> Boxed {
    if constexpr (std::is_arithmetic_v<T>) return ParseText<T>(text);
    return nullptr;
  });
}

Boxed ParseEnum(const Type& type, std::string_view text) {
  if (Trim(text).find_first_of("+-0123456789") == 0) {
    return type.FromInteger(ParsePrimitive(ScalarType(type.Code()), text).Peek().ToInteger());
  }
  std::int64_t value = 0;
  for (const std::string_view name : SplitText(text, ",")) {
    const Enumerator* const member = type.FindEnumerator(Trim(name));
    if (member == nullptr) throw ArgumentError(fmt::format("{} has no member '{}'.", type.FullName(), Trim(name)));
    value |= member->value;
  }
  return type.FromInteger(value);
}

}  // namespace Reflect
