/*
 * Wraps a callable as its address plus a plain function that knows its type, so a call costs one
 * indirect jump and the wrapper owns nothing.
 */
#pragma once

#include <concepts>
#include <memory>
#include <type_traits>
#include <utility>

template <class Signature>
class FunctionRef;

/// A callable that is only borrowed, for parameters: it never allocates, and must not outlive the call.
template <class Result, class... Args>
class FunctionRef<Result(Args...)> {
 public:
  template <class Callable>
    requires(!std::same_as<std::remove_cvref_t<Callable>, FunctionRef> && std::invocable<Callable&, Args...>)
  FunctionRef(Callable&& callable)
      : callable_(const_cast<void*>(static_cast<const void*>(std::addressof(callable)))),
        call_([](void* target, Args... args) {
          // `Callable` still carries any const that the constructor cast away, so a const callable
          // is called as const.
          auto& typed = *static_cast<std::remove_reference_t<Callable>*>(target);
          return static_cast<Result>(typed(std::forward<Args>(args)...));
        }) {}

  Result operator()(Args... args) const { return call_(callable_, std::forward<Args>(args)...); }

 private:
  void* callable_;
  Result (*call_)(void*, Args...);
};
