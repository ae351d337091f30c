#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

namespace Net::Server {

/// The players that have logged in, and the clients that have not: each draws on a pool of its own, so that the one
/// can never crowd out the other.
enum class Pool : std::uint8_t { Players, Strangers };

/// What the clients of one server hold together in each pool, in bytes: their spill files and what waits to be sent to
/// them. For any thread.
class HeldBytes {
 public:
  void Add(Pool pool, std::int64_t bytes) { Of(pool).fetch_add(bytes, std::memory_order_relaxed); }
  [[nodiscard]] std::int64_t Total(Pool pool) const { return Of(pool).load(std::memory_order_relaxed); }

 private:
  [[nodiscard]] std::atomic<std::int64_t>& Of(Pool pool) { return totals_[static_cast<std::size_t>(pool)]; }
  [[nodiscard]] const std::atomic<std::int64_t>& Of(Pool pool) const { return totals_[static_cast<std::size_t>(pool)]; }

  std::array<std::atomic<std::int64_t>, 2> totals_{};
};

/// Shared by the server and its players, which may outlive it.
using HeldBytesPtr = std::shared_ptr<HeldBytes>;

/// What one client holds, in bytes, and the pool that it counts in. Whoever makes a part adds it and whoever ends it
/// takes it off again, on any thread. The bytes and the pool share one atomic word, so that a move from one pool to the
/// other takes exactly what was held at that moment, however the additions on other threads fall around it.
class HeldShare {
 public:
  /// Before the first `Add`; without it the pools count nothing.
  void CountIn(HeldBytesPtr held) { held_ = std::move(held); }

  void Add(std::int64_t bytes) {
    if (bytes == 0) return;
    // Twice the bytes leave the lowest bit, the pool, as it is.
    const std::int64_t before = word_.fetch_add(bytes * 2, std::memory_order_relaxed);
    if (held_) held_->Add(PoolOf(before), bytes);
  }

  /// Carries what is held over to `pool`, and counts what follows there.
  void MoveTo(Pool pool) {
    const std::int64_t before = pool == Pool::Strangers ? word_.fetch_or(1, std::memory_order_relaxed)
                                                        : word_.fetch_and(~std::int64_t{1}, std::memory_order_relaxed);
    if (!held_ || PoolOf(before) == pool) return;
    held_->Add(PoolOf(before), -(before >> 1));
    held_->Add(pool, before >> 1);
  }

  [[nodiscard]] std::int64_t Bytes() const { return word_.load(std::memory_order_relaxed) >> 1; }
  [[nodiscard]] Pool CountsIn() const { return PoolOf(word_.load(std::memory_order_relaxed)); }

 private:
  [[nodiscard]] static Pool PoolOf(std::int64_t word) { return (word & 1) != 0 ? Pool::Strangers : Pool::Players; }

  HeldBytesPtr held_;
  std::atomic<std::int64_t> word_ = 1;  // A client begins as a stranger.
};

}  // namespace Net::Server
