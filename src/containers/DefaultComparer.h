#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/base/FloatHash.h"

namespace Net::Share {

/// The type's own equality and hash: `Equals` and `GetHashCode` where it has them, since `==` may have a tolerance.
template <class T>
struct DefaultComparer {
  [[nodiscard]] bool Equals(const T& a, const T& b) const {
    if constexpr (requires { a.Equals(b); }) {
      return a.Equals(b);
    } else if constexpr (std::floating_point<T>) {
      return FloatEquals(a, b);
    } else {
      return a == b;
    }
  }

  [[nodiscard]] std::int32_t GetHashCode(const T& value) const {
    if constexpr (requires { value.GetHashCode(); }) {
      return value.GetHashCode();
    } else if constexpr (std::floating_point<T>) {
      return std::isnan(value) ? 0 : FloatHash(static_cast<float>(value));
    } else if constexpr ((std::integral<T> || std::is_enum_v<T>)&&sizeof(T) <= sizeof(std::int32_t)) {
      return static_cast<std::int32_t>(value);
    } else if constexpr (std::integral<T>) {
      return Fold(static_cast<std::uint64_t>(value));
    } else {
      return Fold(std::hash<T>()(value));
    }
  }

 private:
  static std::int32_t Fold(std::uint64_t bits) { return static_cast<std::int32_t>(bits ^ bits >> 32); }
};

/// Texts are compared as views, so that a lookup need not make a string.
template <>
struct DefaultComparer<std::string> : DefaultComparer<std::string_view> {
  using KeyView = std::string_view;
};

}  // namespace Net::Share
