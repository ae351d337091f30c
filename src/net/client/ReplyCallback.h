#pragma once

#include <concepts>
#include <functional>
#include <span>

#include "platform/reflect/Boxed.h"

namespace Net::Share {

/// Any callable whose parameters are those of a reply. Calling it with others raises an error.
class ReplyCallback {
 public:
  using Untyped = std::function<void(std::span<const Boxed> pars)>;

  template <class Callable>
    requires(std::is_function_v<std::remove_pointer_t<Callable>> ||
             (!std::same_as<Callable, ReplyCallback> && requires { &Callable::operator(); }))
  ReplyCallback(Callable callable)
      : call_([callable = std::move(callable)](std::span<const Boxed> pars) mutable {
          using Caller = decltype(Reflect::CallOf(callable));
          Caller::Invoke(std::ref(callable), Caller::MakeSignature().Fit(pars));
        }) {}

  /// For a callback that takes whatever comes, as a script's function does.
  [[nodiscard]] static ReplyCallback TakingAnything(Untyped call) {
    ReplyCallback callback;
    callback.call_ = std::move(call);
    return callback;
  }

  void operator()(std::span<const Boxed> pars) const { call_(pars); }

 private:
  ReplyCallback() = default;

  Untyped call_;
};

}  // namespace Net::Share
