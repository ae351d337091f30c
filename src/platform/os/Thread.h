#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>

#include "platform/base/Clock.h"

namespace Os {

/// A named thread that can be asked to stop. Every wait of this library ends early when the thread that waits has been
/// asked to, so a body is usually `while (Os::Sleep(period)) Step();`.
class Thread {
 public:
  /// Starts at once. An exception that leaves `body` ends the thread and is written to the standard error stream.
  Thread(std::string name, std::function<void()> body);

  /// Asks the thread to stop and joins it. A thread that destroys its own object runs on, and is joined later.
  ~Thread();

  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  [[nodiscard]] const std::string& Name() const;
  [[nodiscard]] bool IsCurrent() const;
  [[nodiscard]] bool IsFinished() const;
  [[nodiscard]] bool IsStopRequested() const;

  /// True while the thread is inside `Sleep`, `SleepUntil` or a `Signal`'s wait.
  [[nodiscard]] bool IsWaiting() const;

  void RequestStop();

  /// Does nothing on the thread itself. For the owner only: two threads must not join at once.
  void Join();

  struct State;

 private:
  std::shared_ptr<State> state_;
  std::jthread thread_;
};

/// The calling thread's name; empty on a thread that is no `Thread`.
[[nodiscard]] std::string CurrentThreadName();

/// The calling thread's stop request; one that never comes on a thread that is no `Thread`.
[[nodiscard]] std::stop_token CurrentStopToken();
[[nodiscard]] bool StopRequested();

/// Both return false, at once, when the calling thread has been asked to stop.
bool Sleep(Duration duration);
bool SleepUntil(TimePoint deadline);

/// Marks the calling thread as waiting for as long as it lives.
class WaitScope {
 public:
  WaitScope();
  ~WaitScope();
  WaitScope(const WaitScope&) = delete;
  WaitScope& operator=(const WaitScope&) = delete;
};

}  // namespace Os
