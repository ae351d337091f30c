#pragma once

#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/engine/TaskState.h"

namespace Host {

template <class T = void>
class Task;

namespace Detail {

template <class T>
using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <class T>
struct Outcome : TaskState {
  std::optional<Stored<T>> value;
};

template <class T>
class Promise;

}  // namespace Detail

/// The result of an asynchronous function, or of a `TaskSource`. A coroutine that returns one starts at once, runs on
/// the main thread, can await only other tasks, and goes on whether or not anybody keeps the task. Copies share the
/// result, which may be awaited any number of times. An error that nobody observed is logged with the last copy.
///
/// A coroutine outlives its caller's stack: it takes its parameters by value, and a lambda that is one captures
/// nothing.
template <class T>
class Task {
 public:
  using promise_type = Detail::Promise<T>;

  /// No task at all: it tests false, and every other use throws `NullReferenceError`.
  Task() = default;
  explicit Task(std::shared_ptr<Detail::Outcome<T>> state) : state_(std::move(state)) {}

  explicit operator bool() const { return state_ != nullptr; }
  [[nodiscard]] bool IsDone() const { return State().IsDone(); }
  [[nodiscard]] bool HasFailed() const { return State().HasFailed(); }

  /// Of a task that is done; throws the task's error if it failed.
  T Result() const {
    if (!IsDone()) throw InvalidOperationError("The task has not finished.");
    if (const auto error = state_->Observe()) std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>) return *state_->value;
  }

  /// The coroutine never resumes, and those who await it get `CanceledError`. Tasks that it started go on.
  void Stop() const { State().Stop(); }

  [[nodiscard]] TaskState& State() const {
    if (!state_) throw NullReferenceError();
    return *state_;
  }

 private:
  std::shared_ptr<Detail::Outcome<T>> state_;
};

/// Turns a callback into a task: whoever awaits it resumes inside `Complete` or `Fail`. The first of these counts.
/// Main thread only.
template <class T = void>
class TaskSource {
 public:
  [[nodiscard]] Task<T> GetTask() const { return Task<T>(state_); }

  void Complete(Detail::Stored<T> value = {}) const {
    if (state_->IsDone()) return;
    state_->value.emplace(std::move(value));
    state_->Finish();
  }

  void Fail(std::exception_ptr error) const { state_->Finish(std::move(error)); }

 private:
  std::shared_ptr<Detail::Outcome<T>> state_ = std::make_shared<Detail::Outcome<T>>();
};

namespace Detail {

template <class T>
class PromiseBase {
 public:
  PromiseBase() = default;

  template <class First, class... Rest>
  explicit PromiseBase(First& first, Rest&...) {
    if constexpr (std::is_convertible_v<First*, const TaskOwner*>) first.OwnedTasks().Add(state_);
  }

  template <class U>
  auto await_transform(Task<U> task) {
    struct Awaiter {
      bool await_ready() const { return false; }
      bool await_suspend(std::coroutine_handle<>) const { return waiter->SuspendUntil(awaited.State()); }
      U await_resume() const { return awaited.Result(); }

      TaskState* waiter;
      Task<U> awaited;
    };
    return Awaiter{state_.get(), std::move(task)};
  }

  auto final_suspend() noexcept {
    struct Awaiter : std::suspend_always {
      void await_suspend(std::coroutine_handle<>) const noexcept {
        promise->state_->Return(std::move(promise->error_));
      }

      PromiseBase* promise;
    };
    return Awaiter{{}, this};
  }

  void unhandled_exception() { error_ = std::current_exception(); }

 protected:
  std::shared_ptr<Outcome<T>> state_ = std::make_shared<Outcome<T>>();

 private:
  std::exception_ptr error_;
};

template <class T>
struct Returning : PromiseBase<T> {
  using PromiseBase<T>::PromiseBase;
  void return_value(T value) { this->state_->value.emplace(std::move(value)); }
};

template <>
struct Returning<void> : PromiseBase<void> {
  using PromiseBase::PromiseBase;
  void return_void() {}
};

template <class T>
class Promise : public Returning<T> {
 public:
  using Returning<T>::Returning;

  Task<T> get_return_object() {
    this->state_->Attach(std::coroutine_handle<Promise>::from_promise(*this), /*running=*/true);
    return Task<T>(this->state_);
  }
  std::suspend_never initial_suspend() { return {}; }
};

}  // namespace Detail

/// A coroutine like a `Task<>`, but one that does nothing until it is handed to `Component::StartRoutine`.
class [[nodiscard]] Routine {
 public:
  struct promise_type : Detail::Returning<void> {
    using Returning::Returning;

    Routine get_return_object() {
      state_->Attach(std::coroutine_handle<promise_type>::from_promise(*this), /*running=*/false);
      return Routine(Task<>(state_));
    }
    std::suspend_always initial_suspend() { return {}; }
  };

  Routine(Routine&& other) noexcept : task_(std::move(other.task_)) {}
  ~Routine() {
    if (task_) task_.Stop();
  }

  /// Runs the first step inside the call.
  Task<> Start(TaskGroup& group) && {
    Task<> task = std::move(task_);
    group.Add(task.State().shared_from_this());
    task.State().Resume();
    return task;
  }

 private:
  explicit Routine(Task<> task) : task_(std::move(task)) {}

  Task<> task_;
};

/// Ends when every task has, with the error of the first in the list that failed.
template <class T>
Task<> WhenAll(std::vector<Task<T>> tasks) {
  for (const Task<T>& task : tasks) {
    const TaskSource<> done;
    task.State().WhenDone([done] { done.Complete(); });
    co_await done.GetTask();
  }
  for (const Task<T>& task : tasks) task.Result();
}

/// The index of the first task to end, whether it succeeded or not.
template <class T>
Task<std::size_t> WhenAny(std::vector<Task<T>> tasks) {
  if (tasks.empty()) throw ArgumentError("There is no task to wait for.", "tasks");
  const TaskSource<std::size_t> first;
  for (std::size_t index = 0; index < tasks.size(); ++index) {
    tasks[index].State().WhenDone([first, index] { first.Complete(index); });
  }
  co_return co_await first.GetTask();
}

}  // namespace Host
