#pragma once

#include <type_traits>

namespace Net::Share {

/// A type with a value that stands for nothing: a plain or smart pointer, or an optional.
template <class T>
concept Nullable = std::is_pointer_v<T> || requires(T value) {
  value.reset();
  static_cast<bool>(value);
};

template <class T>
[[nodiscard]] constexpr bool IsNull(const T& value) {
  if constexpr (Nullable<T>) return !value;
  return false;
}

}  // namespace Net::Share
