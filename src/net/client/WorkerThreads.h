#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/FunctionRef.h"
#include "platform/os/Thread.h"

namespace Net::Client {

/// A client's threads, by name. Every member may be called from any thread, these threads included.
class WorkerThreads {
 public:
  WorkerThreads() = default;
  WorkerThreads(const WorkerThreads&) = delete;
  WorkerThreads& operator=(const WorkerThreads&) = delete;
  ~WorkerThreads() { StopAll(); }

  /// Does nothing while a thread of that name is at work. One that has ended, is ending or only waits is replaced.
  void Start(const std::string& key, std::function<void()> body);

  /// Runs a task that is not listed, but is stopped like the others.
  void Run(const std::string& name, std::function<void()> body);

  /// Asks the thread to stop; it stays listed.
  void RequestStop(const std::string& key);

  /// Unlists the threads whose names `select` picks, asks them to stop and waits until they have. A caller that is one
  /// of them is asked last and runs on. The wait ends early when someone else asks the caller to stop, so two threads
  /// that stop each other do not deadlock.
  void Stop(FunctionRef<bool(const std::string& key)> select);
  void StopAll();

  [[nodiscard]] std::vector<std::string> Keys() const;

 private:
  using ThreadPtr = std::shared_ptr<Os::Thread>;

  [[nodiscard]] std::vector<ThreadPtr> Unlist(FunctionRef<bool(const std::string&)> select);
  void ForgetFinished();

  mutable std::mutex mutex_;
  std::map<std::string, ThreadPtr> threads_;
  std::vector<ThreadPtr> unlisted_;  // Tasks, and threads that may not have ended yet.
};

}  // namespace Net::Client
