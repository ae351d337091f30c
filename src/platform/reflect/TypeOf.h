#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "platform/reflect/Describe.h"
#include "platform/reflect/Scalars.h"
#include "platform/reflect/Type.h"

namespace Reflect {

/// Specialised with a `static const Type& Define()` for each family of types that has no `Describe` of its own.
template <class T>
struct Family {};

template <class T>
concept DescribedInside = requires(TypeBuilder<T>& type) { T::Describe(type); };

template <class T>
concept Described = DescribedInside<T> || requires(TypeBuilder<T>& type) { Describe(type); };

template <class T>
concept Known = Scalar<T> || requires { Family<T>::Define(); } || Described<T>;

template <class T>
std::shared_ptr<void> Create() {
  return std::make_shared<T>();
}

template <class T>
std::shared_ptr<void> Copy(const void* value) {
  return std::make_shared<T>(*static_cast<const T*>(value));
}

template <Known T>
const Type& TypeOf();

template <Described T>
const Type& DefineDescribed();

/// Built on first use, from any thread. Having a type does not register it: see Registry.h.
template <Known T>
const Type& TypeOf() {
  static const Type& type = []() -> const Type& {
    if constexpr (Scalar<T>) {
      return ScalarType(CodeOf<T>());
    } else if constexpr (requires { Family<T>::Define(); }) {
      return Family<T>::Define();
    } else {
      return DefineDescribed<T>();
    }
  }();
  return type;
}

/// The object with its own class, which for a polymorphic one may be derived from `T`.
template <Known T>
MutableView ViewOf(T& value) {
  if constexpr (std::is_polymorphic_v<T>) {
    const Type* own = typeid(value) == typeid(T) ? nullptr : Type::OfObject(typeid(value));
    if (own != nullptr) return {own, dynamic_cast<void*>(&value)};
  }
  return {&TypeOf<T>(), &value};
}

template <Known T>
View ViewOf(const T& value) {
  return ViewOf(const_cast<T&>(value));
}

}  // namespace Reflect
