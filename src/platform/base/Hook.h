#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

#include "platform/base/Errors.h"

template <class Signature>
class Hook;

/// One callback that any thread may call or replace, also from inside the call.
template <class Result, class... Args>
class Hook<Result(Args...)> {
 public:
  using Function = std::function<Result(Args...)>;

  Hook& operator=(Function function) {
    store(std::move(function));
    return *this;
  }

  /// Counts as set only while `isAlive` holds, which any thread may ask.
  void SetWhile(std::function<bool()> isAlive, Function function) {
    auto binding = Bind(std::move(function), std::move(isAlive));
    const std::lock_guard lock(mutex_);
    binding_.swap(binding);
  }

  void SetIfUnset(Function function) {
    RemoveGone();
    const std::lock_guard lock(mutex_);
    if (!binding_) binding_ = Bind(std::move(function), nullptr);
  }

  /// Lets go of a callback whose owner has gone.
  void RemoveGone() {
    const auto seen = Snapshot();
    if (!seen || seen->IsAlive()) return;
    const std::lock_guard lock(mutex_);
    if (binding_ == seen) binding_ = nullptr;
  }

  explicit operator bool() const { return Living() != nullptr; }

  /// An unset hook does nothing, or raises `NullReferenceError` when it owes a result.
  Result operator()(Args... args) const {
    if (const auto binding = Living()) return binding->function(std::forward<Args>(args)...);
    if constexpr (!std::is_void_v<Result>) throw NullReferenceError();
  }

  // The type registry reads and writes a field through these, as it does an atomic one.
  [[nodiscard]] Function load() const {
    const auto binding = Living();
    return binding ? binding->function : nullptr;
  }
  void store(Function function) { SetWhile(nullptr, std::move(function)); }

 private:
  struct Binding {
    Function function;
    std::function<bool()> isAlive;

    [[nodiscard]] bool IsAlive() const { return !isAlive || isAlive(); }
  };

  static std::shared_ptr<const Binding> Bind(Function function, std::function<bool()> isAlive) {
    return function ? std::make_shared<const Binding>(Binding{std::move(function), std::move(isAlive)}) : nullptr;
  }

  [[nodiscard]] std::shared_ptr<const Binding> Snapshot() const {
    const std::lock_guard lock(mutex_);
    return binding_;
  }

  [[nodiscard]] std::shared_ptr<const Binding> Living() const {
    auto binding = Snapshot();
    return binding && binding->IsAlive() ? std::move(binding) : nullptr;
  }

  mutable std::mutex mutex_;
  std::shared_ptr<const Binding> binding_;
};
