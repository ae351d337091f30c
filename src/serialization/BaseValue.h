#pragma once

#include <concepts>
#include <cstdint>
#include <string>

#include "platform/base/DateTime.h"
#include "platform/base/Decimal.h"

namespace Net::Share {

template <class... Types>
struct TypeList {
  template <class T>
  static constexpr bool kHas = (std::same_as<T, Types> || ...);

  /// Calls `visit.template operator()<T>()` for each type in order.
  template <class Visit>
  static void ForEach(Visit visit) {
    (visit.template operator()<Types>(), ...);
  }
};

/// The types that have a binary form of their own, in the order in which the converters number them.
using BaseTypes = TypeList<std::int16_t, std::int32_t, std::int64_t, std::uint16_t, std::uint32_t, std::uint64_t, float,
                           double, bool, char16_t, std::string, std::uint8_t, std::int8_t, DateTime, Decimal>;

template <class T>
concept BaseValue = BaseTypes::kHas<T>;

}  // namespace Net::Share
