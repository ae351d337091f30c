#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "platform/base/Errors.h"

namespace Host {

/// How a stopped task or a cancelled wait ends. Nobody has to observe it.
class CanceledError : public Error {
 public:
  CanceledError() : Error("The operation was canceled.") {}
};

/// What the copies of one `Task` share, and the coroutine behind it if there is one. Main thread only.
class TaskState : public std::enable_shared_from_this<TaskState> {
 public:
  TaskState() = default;
  TaskState(const TaskState&) = delete;
  TaskState& operator=(const TaskState&) = delete;

  ~TaskState() { LogUnobserved(); }

  /// Logs an error that nobody has looked at, once.
  void LogUnobserved();

  [[nodiscard]] bool IsDone() const { return done_; }
  [[nodiscard]] bool HasFailed() const { return error_ != nullptr; }

  /// Null after a success. The caller answers for the error from now on.
  std::exception_ptr Observe();

  /// Runs whatever waits for the task, inside the call. Only the first call counts.
  void Finish(std::exception_ptr error = nullptr);

  void Stop();

  /// Calls `continuation` at once when the task is done already.
  void WhenDone(std::function<void()> continuation);

  void Attach(std::coroutine_handle<> frame, bool running);
  void Resume();

  /// False when `awaited` is done and the coroutine can go straight on.
  [[nodiscard]] bool SuspendUntil(TaskState& awaited);

  /// The coroutine has run to its end.
  void Return(std::exception_ptr error);

 private:
  friend class TaskGroup;

  void Cancel();
  void DestroyFrame();
  void RunContinuations();

  std::coroutine_handle<> frame_;
  bool running_ = false;
  bool done_ = false;
  bool observed_ = false;
  std::exception_ptr error_;
  std::vector<std::function<void()>> continuations_;
};

/// Tasks that are stopped together, at the latest with the group.
class TaskGroup {
 public:
  TaskGroup() = default;
  TaskGroup(const TaskGroup&) = delete;
  TaskGroup& operator=(const TaskGroup&) = delete;
  ~TaskGroup() { StopAll(); }

  void Add(const std::shared_ptr<TaskState>& task);

  /// None of the tasks runs again, not even to see that another was stopped.
  void StopAll();

  /// Every coroutine of the process. The engine stops them as it ends.
  [[nodiscard]] static TaskGroup& Everything();

 private:
  std::vector<std::weak_ptr<TaskState>> tasks_;
};

/// A coroutine that is a member of a class derived from this one, or takes one as its first parameter, is stopped when
/// that object ends, so it never resumes with a dangling `this`.
class TaskOwner {
 public:
  [[nodiscard]] TaskGroup& OwnedTasks() const { return tasks_; }

 protected:
  ~TaskOwner() = default;

 private:
  mutable TaskGroup tasks_;
};

}  // namespace Host
