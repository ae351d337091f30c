#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/base/DateTime.h"
#include "platform/base/Decimal.h"
#include "platform/base/Errors.h"
#include "platform/reflect/Type.h"

namespace Reflect {

/// `Object` for everything but the fifteen scalar types and enumerations.
template <class T>
consteval TypeCode CodeOf() {
  if constexpr (std::is_enum_v<T>) return CodeOf<std::underlying_type_t<T>>();
  if (std::is_same_v<T, bool>) return TypeCode::Boolean;
  if (std::is_same_v<T, char16_t>) return TypeCode::Char;
  if (std::is_same_v<T, std::int8_t>) return TypeCode::SByte;
  if (std::is_same_v<T, std::uint8_t>) return TypeCode::Byte;
  if (std::is_same_v<T, std::int16_t>) return TypeCode::Int16;
  if (std::is_same_v<T, std::uint16_t>) return TypeCode::UInt16;
  if (std::is_same_v<T, std::int32_t>) return TypeCode::Int32;
  if (std::is_same_v<T, std::uint32_t>) return TypeCode::UInt32;
  if (std::is_same_v<T, std::int64_t>) return TypeCode::Int64;
  if (std::is_same_v<T, std::uint64_t>) return TypeCode::UInt64;
  if (std::is_same_v<T, float>) return TypeCode::Single;
  if (std::is_same_v<T, double>) return TypeCode::Double;
  if (std::is_same_v<T, Decimal>) return TypeCode::Decimal;
  if (std::is_same_v<T, DateTime>) return TypeCode::DateTime;
  if (std::is_same_v<T, std::string>) return TypeCode::String;
  return TypeCode::Object;
}

template <class T>
concept Scalar = !std::is_enum_v<T> && CodeOf<T>() != TypeCode::Object;

/// The scalar type with that code; for an enumeration's code, its integer type.
[[nodiscard]] const Type& ScalarType(TypeCode code);

/// Calls `visit(std::type_identity<T>())` with the C++ type that `code` stands for.
template <class Visitor>
decltype(auto) VisitScalar(TypeCode code, Visitor&& visit) {
  // clang-format off
  switch (code) {
    case TypeCode::Boolean:  return visit(std::type_identity<bool>());
    case TypeCode::Char:     return visit(std::type_identity<char16_t>());
    case TypeCode::SByte:    return visit(std::type_identity<std::int8_t>());
    case TypeCode::Byte:     return visit(std::type_identity<std::uint8_t>());
    case TypeCode::Int16:    return visit(std::type_identity<std::int16_t>());
    case TypeCode::UInt16:   return visit(std::type_identity<std::uint16_t>());
    case TypeCode::Int32:    return visit(std::type_identity<std::int32_t>());
    case TypeCode::UInt32:   return visit(std::type_identity<std::uint32_t>());
    case TypeCode::Int64:    return visit(std::type_identity<std::int64_t>());
    case TypeCode::UInt64:   return visit(std::type_identity<std::uint64_t>());
    case TypeCode::Single:   return visit(std::type_identity<float>());
    case TypeCode::Double:   return visit(std::type_identity<double>());
    case TypeCode::Decimal:  return visit(std::type_identity<Decimal>());
    case TypeCode::DateTime: return visit(std::type_identity<DateTime>());
    case TypeCode::String:   return visit(std::type_identity<std::string>());
    case TypeCode::Object:   break;
  }
  // clang-format on
  throw InvalidCastError("The value is not a scalar.");
}

}  // namespace Reflect
