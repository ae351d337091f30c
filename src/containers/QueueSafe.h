#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "containers/Hazard.h"
#include "containers/Snapshot.h"
#include "platform/base/SpinWait.h"

namespace Net::Share {

/// An unbounded first-in, first-out queue that any number of threads may use at once, without a lock.
///
/// Items are numbered as they come, and live in a chain of segments. Each end is one counter, and a thread claims a
/// number by advancing it; whoever finds the head or tail segment behind its counter moves it on. The only wait is for
/// an item whose number is claimed and whose value has not arrived yet.
///
/// A new queue allocates nothing, and polling an empty one writes nothing. Peeks and copies need a copyable `T`.
template <class T>
class QueueSafe : public SnapshotCollection<QueueSafe<T>, T> {
 public:
  static constexpr int SEGMENT_SIZE = 32;

  QueueSafe() = default;
  explicit QueueSafe(std::span<const T> collection) : QueueSafe() {
    for (const T& item : collection) Enqueue(item);
  }
  QueueSafe(const QueueSafe&) = delete;
  QueueSafe& operator=(const QueueSafe&) = delete;
  ~QueueSafe() {
    for (Segment* segment = head_; segment != nullptr;) delete std::exchange(segment, segment->next);
  }

  void Enqueue(T item) {
    HazardGuard guard;
    ClaimFree(guard).Fill(std::move(item));
  }

  /// False, with `result` reset, when the queue is empty.
  bool TryDequeue(T& result) {
    if (IsGivenOut(dequeued_)) {
      HazardGuard guard;
      if (Slot* slot = ClaimOldest(guard)) {
        snapshots_.Take(slot->Await(), result);
        return true;
      }
    }
    result = T{};
    return false;
  }

  bool TryPeek(T& result) const {
    std::vector<T> oldest = Oldest(1);
    result = oldest.empty() ? T{} : std::move(oldest.front());
    return !oldest.empty();
  }

  bool TryAdd(T item) {
    Enqueue(std::move(item));
    return true;
  }
  bool TryTake(T& item) { return TryDequeue(item); }

  /// Drops the items that are waiting now. Other threads may go on using the queue.
  void Clear() {
    T dropped{};
    for (int left = Count(); left > 0 && TryDequeue(dropped);) --left;
  }

  /// Takes up to `count` items, one after another. Only the front of a queue can be taken, so `index` must be 0.
  std::vector<T> GetRemoveRange(int index, int count) {
    if (index != 0) ThrowHelper::ThrowArgumentOutOfRangeException(ExceptionArgument::index);
    std::vector<T> items;
    for (T item{}; std::ssize(items) < count && TryDequeue(item);) items.push_back(std::move(item));
    return items;
  }

  [[nodiscard]] int Count() const {
    const auto [first, end] = Ends();
    return static_cast<int>(std::min<Number>(end - first, INT_MAX));
  }

  [[nodiscard]] bool IsEmpty() const {
    const Number first = dequeued_;
    return first == enqueued_;
  }

  /// The items of one moment, oldest first.
  [[nodiscard]] std::vector<T> ToList() const { return Oldest(INT_MAX); }

  [[noreturn]] void SyncRoot() const { throw NotSupportedError("ConcurrentCollection_SyncRoot_NotSupported"); }

 private:
  /// An item's place among all that the queue has ever held.
  using Number = std::uint64_t;

  static constexpr std::size_t kCacheLineBytes = 64;

  class Slot {
   public:
    /// Must not fail, or the taker would wait for ever.
    void Fill(T&& item) noexcept {
      item_.emplace(std::move(item));
      written_.store(true, std::memory_order_release);
    }

    std::optional<T>& Await() {
      for (SpinWait wait; !written_.load(std::memory_order_acquire);) wait.SpinOnce();
      return item_;
    }

   private:
    std::optional<T> item_;
    std::atomic<bool> written_ = false;
  };

  struct Segment final : HazardNode {
    explicit Segment(Number firstNumber) : end(firstNumber + SEGMENT_SIZE) {}
    Slot& At(Number number) { return slots[number % SEGMENT_SIZE]; }

    /// The first number that belongs to the next segment.
    const Number end;
    std::atomic<Segment*> next = nullptr;
    /// Apart from the fields above, which every claim reads, while the slots are written.
    alignas(kCacheLineBytes) std::array<Slot, SEGMENT_SIZE> slots;
  };

  /// The segment that `link` points to, made now if no other thread has made it.
  static Segment* Linked(std::atomic<Segment*>& link, Number firstNumber) {
    Segment* linked = link;
    if (linked != nullptr) return linked;
    auto made = std::make_unique<Segment>(firstNumber);
    return link.compare_exchange_strong(linked, made.get()) ? made.release() : linked;
  }

  // Both claims read the counter after the segment, and a segment is reached only once the counter has reached it.
  Slot& ClaimFree(HazardGuard& guard) {
    for (SpinWait wait;;) {
      Segment* tail = guard.Protect(tail_);
      Number number = enqueued_;
      if (tail == nullptr || number >= tail->end) {
        tail_.compare_exchange_strong(tail, tail == nullptr ? Linked(head_, 0) : Linked(tail->next, tail->end));
      } else if (enqueued_.compare_exchange_strong(number, number + 1)) {
        return tail->At(number);
      } else {
        wait.SpinOnce();
      }
    }
  }

  /// Whether a producer has claimed that number. While there is a backlog, it leaves the producers' cache line alone.
  bool IsGivenOut(Number number) {
    if (number < seenEnqueued_.load(std::memory_order_acquire)) return true;
    const Number end = enqueued_;
    if (number >= end) return false;
    seenEnqueued_.store(end, std::memory_order_release);
    return true;
  }

  /// Null when the queue has become empty. It has held an item, so there is a head segment.
  Slot* ClaimOldest(HazardGuard& guard) {
    for (SpinWait wait;;) {
      Segment* head = guard.Protect(head_);
      Number number = dequeued_;
      if (!IsGivenOut(number)) return nullptr;
      if (number >= head->end) {
        // An item has been claimed beyond this segment, so the tail has left it too.
        if (head_.compare_exchange_strong(head, head->next)) snapshots_.Retire(head);
      } else if (dequeued_.compare_exchange_strong(number, number + 1)) {
        return &head->At(number);
      } else {
        wait.SpinOnce();
      }
    }
  }

  /// The first number waiting and the first not yet given out, as they were at one moment.
  [[nodiscard]] std::pair<Number, Number> Ends() const {
    for (;;) {
      const Number first = dequeued_;
      const Number end = enqueued_;
      if (first == end || first == dequeued_) return {first, end};
    }
  }

  [[nodiscard]] std::vector<T> Oldest(Number limit) const {
    std::vector<T> items;
    if (IsEmpty()) return items;
    const SnapshotTakers::Scope snapshot(snapshots_);
    Segment* segment = head_;
    const auto [first, end] = Ends();
    for (Number number = first; number < std::min(end, first + limit); ++number) {
      while (number >= segment->end) segment = segment->next;
      items.push_back(*segment->At(number).Await());
    }
    return items;
  }

  std::atomic<Number> dequeued_ = 0;
  /// Some value that `enqueued_` has had.
  std::atomic<Number> seenEnqueued_ = 0;
  std::atomic<Segment*> head_ = nullptr;
  SnapshotTakers snapshots_;
  /// Keeps the two ends on different cache lines.
  [[maybe_unused]] std::array<char, 60> gap_{};
  std::atomic<Number> enqueued_ = 0;
  std::atomic<Segment*> tail_ = nullptr;
};

}  // namespace Net::Share
