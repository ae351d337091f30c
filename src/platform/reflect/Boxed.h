#pragma once

/// `Boxed`, with all that it takes to box and to walk a value of any described type. Start reading at Type.h (what a
/// type is), TypeBuilder.h (how to describe one), BoxedCore.h and Holding.h (which C++ types stand for what).

#include "platform/reflect/BoxedCore.h"
#include "platform/reflect/Families.h"
#include "platform/reflect/Holding.h"
#include "platform/reflect/TypeBuilder.h"

/// The parameter array of a call.
template <class... Values>
[[nodiscard]] std::vector<Boxed> BoxAll(Values&&... values) {
  std::vector<Boxed> boxes;
  boxes.reserve(sizeof...(values));
  (boxes.emplace_back(std::forward<Values>(values)), ...);
  return boxes;
}
