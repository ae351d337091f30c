/*
 * Turns waiting into polled conditions: the free functions build a predicate and pass it to
 * `Waits::Add`, which hands out a task and keeps only a weak reference to it. `Poll` later tries
 * the pending conditions and finishes the tasks that are due. A cancellation or an exception from
 * a condition ends up in the task.
 */
#include "platform/engine/Waits.h"

#include <algorithm>
#include <iterator>

#include "platform/engine/Time.h"

namespace Host {

Task<> Until(std::function<bool()> condition, CancellationToken token) {
  return Waits::Current().Add(std::move(condition), std::move(token));
}

Task<> DelayFrames(int frames, CancellationToken token) {
  const Time& time = Time::Current();
  // Called in frame 10 with 3, it is due in frame 13.
  return Until([&time, due = time.Frame() + frames] { return time.Frame() >= due; }, std::move(token));
}

Task<> Delay(Duration delay, CancellationToken token) {
  const Time& time = Time::Current();
  const auto isOver = [&time, delay, frame = time.Frame(), start = time.Real()] {
    return time.Frame() > frame && time.Real() - start >= delay;
  };
  return Until(isOver, std::move(token));
}

Task<> DelaySeconds(float seconds, CancellationToken token) {
  constexpr float kLongestSeconds = 1e9f;
  // NaN fails the comparison and becomes 0. The cap keeps the count of microseconds, at most 1e15,
  // within range.
  const std::chrono::duration<double> delay(seconds > 0 ? std::min(seconds, kLongestSeconds) : 0);
  return Delay(std::chrono::round<std::chrono::microseconds>(delay), std::move(token));
}

Task<> Waits::Add(std::function<bool()> condition, CancellationToken token) {
  Task<> task = TaskSource<>().GetTask();
  waits_.push_back({task.State().weak_from_this(), std::move(condition), std::move(token)});
  return task;
}

void Waits::Poll() {
  std::vector<Wait> pending;
  // The member is emptied first, so a condition or a resumed coroutine may add waits without
  // disturbing this loop. Those are first tried by the next `Poll`.
  for (Wait& wait : std::exchange(waits_, {})) {
    if (!Settle(wait)) pending.push_back(std::move(wait));
  }
  // Waits added meanwhile go behind the older ones, which keeps the order of their beginning.
  std::ranges::move(waits_, std::back_inserter(pending));
  waits_ = std::move(pending);
}

bool Waits::Settle(const Wait& wait) {
  const auto task = wait.task.lock();
  // A task that has already ended is dropped without calling its condition again.
  if (!task || task->IsDone()) return true;
  try {
    if (wait.token.IsCanceled()) throw CanceledError();
    if (wait.condition()) task->Finish();
  } catch (...) {
    task->Finish(std::current_exception());
  }
  return task->IsDone();
}

}  // namespace Host
