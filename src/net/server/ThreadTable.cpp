/*
 * Threads move from running_ to stopped_ when asked to stop, and are joined when JoinStopped
 * destroys their entries. A thread-local pointer records which table the current thread works for,
 * so that it never waits for itself.
 */
#include "net/server/ThreadTable.h"

#include <utility>

namespace Net::Server {
namespace {

thread_local const ThreadTable* workingFor = nullptr;

}  // namespace

// Keeping the previous mark lets scopes nest, even for different tables.
ThreadTable::Inside::Inside(const ThreadTable& table) : outer_(std::exchange(workingFor, &table)) {}

ThreadTable::Inside::~Inside() { workingFor = outer_; }

std::vector<std::string> ThreadTable::Keys() const {
  std::vector<std::string> keys;
  const std::lock_guard lock(mutex_);
  for (const Entry& entry : running_) {
    if (!entry.key.empty()) keys.push_back(entry.key);
  }
  return keys;
}

void ThreadTable::Start(std::string key, std::string name, std::function<void()> body) {
  const std::lock_guard lock(mutex_);
  running_.push_back({std::move(key), std::make_unique<Os::Thread>(std::move(name), [this, body = std::move(body)] {
                        const Inside inside(*this);
                        body();
                      })});
}

void ThreadTable::RequestStop() {
  const std::lock_guard lock(mutex_);
  for (Entry& entry : running_) {
    entry.thread->RequestStop();
    stopped_.push_back(std::move(entry));
  }
  running_.clear();
}

bool ThreadTable::JoinStopped() {
  if (workingFor == this) return false;
  const std::lock_guard joining(joinMutex_);
  // Locals die in reverse order: mutex_ is released, then the threads are joined, then joinMutex_
  // is released. A second caller therefore waits for the first one's joins.
  std::vector<Entry> stopped;  // Joined as they are destroyed, after the list is unlocked.
  const std::lock_guard lock(mutex_);
  stopped.swap(stopped_);
  return true;
}

}  // namespace Net::Server
