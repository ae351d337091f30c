/*
 * Carries one coroutine from `Attach` to its end, and its result to those who wait. `SuspendUntil`
 * queues a wake-up with the awaited task, whose `Finish` or `Stop` runs it through `Resume`.
 * `done_` settles the outcome once; `running_` tells that the frame is executing and must not be
 * destroyed yet. `TaskGroup` holds tasks weakly and stops them together.
 */
#include "platform/engine/TaskState.h"

#include <utility>

#include "platform/engine/Log.h"

namespace Host {
namespace {

void LogUnlessCanceled(const std::exception_ptr& error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const CanceledError&) {
    return;
  } catch (...) {
    Log::Exception(error);
  }
}

}  // namespace

void TaskState::LogUnobserved() {
  if (done_ && !std::exchange(observed_, true)) LogUnlessCanceled(error_);
}

std::exception_ptr TaskState::Observe() {
  observed_ = true;
  return error_;
}

void TaskState::Finish(std::exception_ptr error) {
  if (done_) return;
  done_ = true;
  error_ = std::move(error);
  RunContinuations();
}

void TaskState::Stop() {
  // Destroying the frame destroys the promise and its share of this state, which may be the last.
  const auto self = shared_from_this();
  Cancel();
  // A coroutine stopped while it runs keeps its frame until `SuspendUntil` or `Return` destroys
  // it.
  if (!running_) DestroyFrame();
  RunContinuations();
}

void TaskState::WhenDone(std::function<void()> continuation) {
  if (done_) return continuation();
  continuations_.push_back(std::move(continuation));
}

void TaskState::Attach(std::coroutine_handle<> frame, bool running) {
  frame_ = frame;
  running_ = running;
  TaskGroup::Everything().Add(shared_from_this());
}

void TaskState::Resume() {
  if (done_) return;
  running_ = true;
  frame_.resume();
}

bool TaskState::SuspendUntil(TaskState& awaited) {
  const auto self = shared_from_this();
  // A stopped coroutine must not go straight on, even if `awaited` is done.
  if (!done_ && awaited.done_) return false;
  running_ = false;
  if (done_) {
    DestroyFrame();  // It was stopped while it ran.
  } else {
    awaited.WhenDone([weak = weak_from_this()] {
      if (const auto waiter = weak.lock()) waiter->Resume();
    });
  }
  return true;
}

void TaskState::Return(std::exception_ptr error) {
  const auto self = shared_from_this();
  running_ = false;
  DestroyFrame();
  // `Finish` ignores an error that comes after a stop, so it is logged here.
  if (done_) LogUnlessCanceled(error);
  Finish(std::move(error));
}

void TaskState::Cancel() {
  if (!std::exchange(done_, true)) error_ = std::make_exception_ptr(CanceledError());
}

void TaskState::DestroyFrame() {
  // The handle is cleared first, so that a local's destructor that leads back here cannot destroy
  // the frame twice.
  if (frame_) std::exchange(frame_, nullptr).destroy();
}

void TaskState::RunContinuations() {
  const auto self = shared_from_this();
  // Emptying the list first lets each continuation run only once.
  for (const auto& continuation : std::exchange(continuations_, {})) Log::Guard(continuation);
}

void TaskGroup::Add(const std::shared_ptr<TaskState>& task) {
  // Expired entries go only when the vector is full. With 8 of 8 alive, the capacity grows to 16,
  // which keeps the sweeps rare.
  if (tasks_.size() == tasks_.capacity()) {
    std::erase_if(tasks_, [](const auto& weak) { return weak.expired(); });
    tasks_.reserve(2 * tasks_.size());
  }
  tasks_.push_back(task);
}

void TaskGroup::StopAll() {
  std::vector<std::shared_ptr<TaskState>> live;
  for (const auto& weak : std::exchange(tasks_, {})) {
    if (auto task = weak.lock()) live.push_back(std::move(task));
  }
  // All are marked done before any continuation runs, so a waiter in the group that is woken by
  // another's stop returns from `Resume` at once.
  for (const auto& task : live) task->Cancel();
  for (const auto& task : live) task->Stop();
}

TaskGroup& TaskGroup::Everything() {
  // Never destroyed: a frame's locals must not be torn down among the static destructors.
  static auto* everything = new TaskGroup();
  return *everything;
}

}  // namespace Host
