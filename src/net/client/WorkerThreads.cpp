/*
 * Keeps threads in two places: a map by name, and a list for tasks and for replaced or stopped
 * threads that may still run. Stop moves threads from the map to the list, asks them to end and
 * polls, and ForgetFinished drops those that have ended. One mutex guards both containers; it is
 * not held during the wait, so the threads can go on calling in.
 */
#include "net/client/WorkerThreads.h"

#include <algorithm>

namespace Net::Client {
namespace {

using namespace std::chrono_literals;

bool IsAtWork(const Os::Thread& thread) {
  return !thread.IsFinished() && !thread.IsStopRequested() && !thread.IsWaiting();
}

}  // namespace

void WorkerThreads::Start(const std::string& key, std::function<void()> body) {
  ForgetFinished();
  const std::lock_guard lock(mutex_);
  if (const auto listed = threads_.find(key); listed != threads_.end()) {
    if (IsAtWork(*listed->second)) return;
    // The old thread goes to the list, where Stop still finds it. That reference also keeps the
    // assignment below from destroying it under the lock.
    listed->second->RequestStop();
    unlisted_.push_back(listed->second);
  }
  threads_.insert_or_assign(key, std::make_shared<Os::Thread>(key, std::move(body)));
}

void WorkerThreads::Run(const std::string& name, std::function<void()> body) {
  ForgetFinished();
  const std::lock_guard lock(mutex_);
  unlisted_.push_back(std::make_shared<Os::Thread>(name, std::move(body)));
}

void WorkerThreads::RequestStop(const std::string& key) {
  const std::lock_guard lock(mutex_);
  if (const auto listed = threads_.find(key); listed != threads_.end()) listed->second->RequestStop();
}

void WorkerThreads::Stop(FunctionRef<bool(const std::string&)> select) {
  std::vector<ThreadPtr> stopping = Unlist(select);
  // `others` leaves out the caller's own thread, which would otherwise wait for itself.
  const auto others = std::ranges::partition(stopping, &Os::Thread::IsCurrent);
  for (const ThreadPtr& thread : others) thread->RequestStop();
  while (!std::ranges::all_of(others, &Os::Thread::IsFinished) && Os::Sleep(100us)) {
  }
  for (const ThreadPtr& thread : stopping) thread->RequestStop();
  // These references go first, so that they do not outlast the ones ForgetFinished drops.
  stopping.clear();
  ForgetFinished();
}

void WorkerThreads::StopAll() {
  Stop([](const std::string&) { return true; });
}

std::vector<std::string> WorkerThreads::Keys() const {
  const std::lock_guard lock(mutex_);
  std::vector<std::string> keys;
  for (const auto& [key, thread] : threads_) keys.push_back(key);
  return keys;
}

std::vector<WorkerThreads::ThreadPtr> WorkerThreads::Unlist(FunctionRef<bool(const std::string&)> select) {
  const std::lock_guard lock(mutex_);
  for (auto listed = threads_.begin(); listed != threads_.end();) {
    // Taken beforehand, since extracting the node takes `listed` out of the map.
    const auto next = std::next(listed);
    if (select(listed->first)) unlisted_.push_back(std::move(threads_.extract(listed).mapped()));
    listed = next;
  }
  std::vector<ThreadPtr> selected;
  // This covers tasks and threads unlisted earlier too, so a second Stop also waits for those.
  std::ranges::copy_if(unlisted_, std::back_inserter(selected), [&](const auto& one) { return select(one->Name()); });
  return selected;
}

void WorkerThreads::ForgetFinished() {
  std::vector<ThreadPtr> finished;  // Joined after the lock is released.
  const std::lock_guard lock(mutex_);
  const auto ended = std::ranges::partition(unlisted_, [](const ThreadPtr& thread) { return !thread->IsFinished(); });
  std::ranges::move(ended, std::back_inserter(finished));
  unlisted_.erase(ended.begin(), ended.end());
}

}  // namespace Net::Client
