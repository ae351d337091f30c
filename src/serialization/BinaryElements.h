#pragma once

#include <fmt/core.h>

#include "platform/reflect/Scalars.h"

namespace Net::Share {

/// The bytes that one element takes in a raw block of the binary array form, which characters cannot be part of.
[[nodiscard]] inline std::size_t BlockElementBytes(const Reflect::Type& primitive) {
  if (primitive.Code() == Reflect::TypeCode::Char) {
    throw NotSupportedError(fmt::format("无法识别的基础类型:{}!", primitive.FullName()));
  }
  return Reflect::VisitScalar(primitive.Code(), []<class T>(std::type_identity<T>) { return sizeof(T); });
}

}  // namespace Net::Share
