#pragma once

#include <functional>
#include <span>
#include <utility>

#include "platform/reflect/Holding.h"
#include "platform/reflect/Method.h"

namespace Reflect {

/// Boxes a result or a callback's argument of the declared type `Declared`. A mutable reference is borrowed.
template <class Declared>
Boxed BoxAs(Declared&& value) {
  using Plain = std::remove_cvref_t<Declared>;
  if constexpr (std::is_same_v<Declared, Plain&> && Known<Plain> && !std::is_same_v<Plain, Boxed>) {
    return Borrow(value);
  } else {
    return Holding<Plain>::Box(std::forward<Declared>(value));
  }
}

/// What to pass for a parameter of the type `Declared`, from a box that fits it. A reference refers into the box.
template <class Declared>
decltype(auto) UnboxAs(const Boxed& box) {
  using Plain = std::remove_cvref_t<Declared>;
  if constexpr (std::is_lvalue_reference_v<Declared> && Known<Plain> && !std::is_same_v<Plain, Boxed>) {
    return box.Get<Plain>();
  } else {
    return Holding<Plain>::Unbox(box);
  }
}

/// Calls with boxes what takes `Parameters` and gives `Result`.
template <class Result, class... Parameters>
struct Call {
  using ResultType = Result;

  static Signature MakeSignature() {
    Signature signature{.parameters = {&kHolder<std::remove_cvref_t<Parameters>>...}};
    if constexpr (!std::is_void_v<Result>) signature.result = &kHolder<std::remove_cvref_t<Result>>;
    return signature;
  }

  /// `leading` is the object of a method, when there is one.
  template <class Function, class... Leading>
  static Boxed Invoke(const Function& function, std::span<const Boxed> arguments, Leading&... leading) {
    return InvokeAt(std::index_sequence_for<Parameters...>(), function, arguments, leading...);
  }

 private:
  template <std::size_t... I, class Function, class... Leading>
  static Boxed InvokeAt(std::index_sequence<I...>, const Function& function,
                        [[maybe_unused]] std::span<const Boxed> arguments, Leading&... leading) {
    if constexpr (std::is_void_v<Result>) {
      std::invoke(function, leading..., UnboxAs<Parameters>(arguments[I])...);
      return {};
    } else {
      return BoxAs<Result>(std::invoke(function, leading..., UnboxAs<Parameters>(arguments[I])...));
    }
  }
};

// These only deduce. `CallOf` takes a function pointer, a member function or a lambda, with all of its parameters;
// `MethodCallOf` leaves out the object, which anything but a member function takes first.
template <class R, class... P>
Call<R, P...> CallOf(R (*)(P...)) {
  return {};
}
template <class R, class C, class... P>
Call<R, P...> CallOf(R (C::*)(P...)) {
  return {};
}
template <class R, class C, class... P>
Call<R, P...> CallOf(R (C::*)(P...) const) {
  return {};
}
template <class Lambda>
auto CallOf(const Lambda&) -> decltype(CallOf(&Lambda::operator())) {
  return {};
}

template <class R, class Object, class... P>
Call<R, P...> WithoutObject(Call<R, Object, P...>) {
  return {};
}

template <class Function>
auto MethodCallOf(Function function) {
  if constexpr (std::is_member_function_pointer_v<Function>) {
    return decltype(CallOf(function))();
  } else {
    return decltype(WithoutObject(CallOf(function)))();
  }
}

}  // namespace Reflect
