#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace Net::Server {

/// What the peers of one server hold together, in bytes: their spill files and what waits to be sent to them. Whoever
/// makes a part adds it and whoever ends it takes it off again, on any thread.
class HeldBytes {
 public:
  void Add(std::int64_t bytes) { total_.fetch_add(bytes, std::memory_order_relaxed); }
  [[nodiscard]] std::int64_t Total() const { return total_.load(std::memory_order_relaxed); }

 private:
  std::atomic<std::int64_t> total_ = 0;
};

/// Shared by the server and its players, which may outlive it.
using HeldBytesPtr = std::shared_ptr<HeldBytes>;

}  // namespace Net::Server
