#pragma once

#include <algorithm>
#include <concepts>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

/// A callable with an identity, so that it can be removed from an `Event` again. Copies of one handler are equal, and
/// so are handlers made from the same plain function.
template <class... Args>
class Handler {
 public:
  Handler() = default;

  template <class Callable>
    requires(!std::same_as<Callable, Handler> && std::invocable<Callable&, Args...>)
  Handler(Callable callable) : function_(std::make_shared<const Function>(std::move(callable))) {}

  /// A handler that belongs to an object: events pass it over once `isAlive`, which any thread may ask, says no.
  template <std::invocable<Args...> Callable>
  [[nodiscard]] static Handler While(std::function<bool()> isAlive, Callable callable) {
    Handler handler(std::move(callable));
    handler.isAlive_ = std::make_shared<const std::function<bool()>>(std::move(isAlive));
    return handler;
  }

  [[nodiscard]] bool IsGone() const { return isAlive_ && !(*isAlive_)(); }
  explicit operator bool() const { return function_ && *function_; }
  void operator()(Args... args) const { (*function_)(std::forward<Args>(args)...); }

  bool operator==(const Handler& other) const {
    return function_ == other.function_ || (Plain() != nullptr && Plain() == other.Plain());
  }

 private:
  using Function = std::function<void(Args...)>;
  using Pointer = void (*)(Args...);

  [[nodiscard]] Pointer Plain() const {
    const Pointer* target = function_ ? function_->template target<Pointer>() : nullptr;
    return target != nullptr ? *target : nullptr;
  }

  std::shared_ptr<const Function> function_;
  std::shared_ptr<const std::function<bool()>> isAlive_;
};

/// A list of handlers, called in the order in which they were added. Every member may be called from any thread and
/// from inside a handler: raising calls a snapshot, outside the lock.
template <class... Args>
class Event {
 public:
  using Handler = ::Handler<Args...>;

  Event() = default;
  Event(const Event& other) : handlers_(other.Snapshot()) {}
  Event& operator=(const Event& other) {
    if (this != &other) Replace(other.Snapshot());
    return *this;
  }

  /// Returns the handler, to be kept by a caller who wants to remove it later. An empty handler is ignored.
  Handler Add(Handler handler) {
    if (handler) Edit([&](List& list) { list.push_back(handler); });
    return handler;
  }

  /// Removes the latest addition of `handler`, if there is one.
  void Remove(const Handler& handler) {
    Edit([&](List& list) {
      const auto found = std::find(list.rbegin(), list.rend(), handler);
      if (found != list.rend()) list.erase(std::next(found).base());
    });
  }

  /// Lets go of the handlers whose owner has gone.
  void RemoveGone() {
    const auto handlers = Snapshot();
    if (!handlers) return;
    for (const Handler& handler : *handlers) {
      if (handler.IsGone()) Remove(handler);
    }
  }

  void Clear() { Replace(nullptr); }

  /// True when there is a handler.
  explicit operator bool() const { return Snapshot() != nullptr; }

  /// An exception from a handler skips the handlers after it and reaches the caller.
  void operator()(Args... args) const {
    if (const auto handlers = Snapshot()) {
      for (const Handler& handler : *handlers) {
        if (!handler.IsGone()) handler(args...);
      }
    }
  }

 private:
  using List = std::vector<Handler>;

  [[nodiscard]] std::shared_ptr<const List> Snapshot() const {
    const std::lock_guard lock(mutex_);
    return handlers_;
  }

  // Both let go of the old list only after unlocking, since what a handler owns may use this event as it dies.
  void Replace(std::shared_ptr<const List> handlers) {
    const std::lock_guard lock(mutex_);
    handlers_.swap(handlers);
  }

  template <class Change>
  void Edit(Change change) {
    std::shared_ptr<const List> old;
    const std::lock_guard lock(mutex_);
    List list = handlers_ ? *handlers_ : List();
    change(list);
    old = std::exchange(handlers_, list.empty() ? nullptr : std::make_shared<const List>(std::move(list)));
  }

  mutable std::mutex mutex_;
  std::shared_ptr<const List> handlers_;  // Null when there is no handler.
};
