#pragma once

#include <concepts>
#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/base/NumberText.h"
#include "platform/base/Utf.h"

/// The text form of any value, for messages: a text itself, a number, "True" or "False", an error's message, or what
/// `ToString()` gives. Pointers and optionals are looked through, and are empty when they hold nothing.
template <class T>
[[nodiscard]] std::string ToText(const T& value) {
  if constexpr (std::is_null_pointer_v<T>) {
    return {};
  } else if constexpr (std::same_as<T, const char*> || std::same_as<T, char*>) {
    return value != nullptr ? value : "";
  } else if constexpr (std::convertible_to<const T&, std::string_view>) {
    return std::string(std::string_view(value));
  } else if constexpr (std::same_as<T, bool>) {
    return value ? "True" : "False";
  } else if constexpr (std::same_as<T, char16_t>) {
    return ToUtf8({&value, 1});
  } else if constexpr (std::integral<T>) {
    return std::to_string(value);
  } else if constexpr (std::floating_point<T>) {
    return FloatText(value);
  } else if constexpr (std::is_enum_v<T>) {
    return std::to_string(static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::derived_from<T, std::exception>) {
    return value.what();
  } else if constexpr (requires { value.ToString(); }) {
    return std::string(value.ToString());
  } else if constexpr (requires { value.FullName(); }) {
    return std::string(value.FullName());
  } else if constexpr (requires { value ? std::addressof(*value) : nullptr; }) {
    return value ? ToText(*value) : std::string();
  } else {
    return "(object)";
  }
}
