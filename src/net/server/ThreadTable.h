#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/os/Thread.h"

namespace Net::Server {

/// A server's background threads.
class ThreadTable {
 public:
  /// Marks the calling thread as working for the table's server, as a pool thread does during a tick. The table's own
  /// threads may be waiting for such a thread, so it must not wait for them.
  class Inside {
   public:
    explicit Inside(const ThreadTable& table);
    ~Inside();
    Inside(const Inside&) = delete;
    Inside& operator=(const Inside&) = delete;

   private:
    const ThreadTable* outer_;
  };

  /// The keys of the running threads, in the order in which they were started.
  [[nodiscard]] std::vector<std::string> Keys() const;

  /// Starts a thread and lists it under its name.
  void Start(const std::string& name, std::function<void()> body) { Start(name, name, std::move(body)); }

  /// With an empty key the thread is not listed.
  void Start(std::string key, std::string name, std::function<void()> body);

  /// Asks every thread to stop, and empties the list.
  void RequestStop();

  /// Waits for the threads that were asked to stop. From inside it returns false, and leaves them to a later call.
  bool JoinStopped();

 private:
  struct Entry {
    std::string key;
    std::unique_ptr<Os::Thread> thread;
  };

  mutable std::mutex mutex_;
  std::mutex joinMutex_;
  std::vector<Entry> running_;
  std::vector<Entry> stopped_;
};

}  // namespace Net::Server
