#pragma once

#include <string>
#include <string_view>

#include "platform/reflect/Type.h"

/// What peers call the collection types.
namespace Reflect {

inline constexpr std::string_view kArraySuffix = "[]";
inline constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[";
inline constexpr std::string_view kDictionaryPrefix = "System.Collections.Generic.Dictionary`2[";

[[nodiscard]] inline std::string ArrayName(const Type& item) { return item.FullName() + std::string(kArraySuffix); }

[[nodiscard]] inline std::string ListName(const Type& item) { return std::string(kListPrefix) + item.FullName() + ']'; }

[[nodiscard]] inline std::string DictionaryName(const Type& key, const Type& value,
                                                std::string_view prefix = kDictionaryPrefix) {
  return std::string(prefix) + key.FullName() + ',' + value.FullName() + ']';
}

}  // namespace Reflect
