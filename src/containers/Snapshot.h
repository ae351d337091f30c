#pragma once

#include <atomic>
#include <concepts>
#include <cstddef>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "containers/CopyItems.h"
#include "containers/Hazard.h"
#include "platform/base/Errors.h"

// What the lock-free queue and stack share for looking at items that other threads may be taking.

namespace Net::Share {

/// Counts the peeks and copies under way in one container. While there are any, a taker copies its item and leaves it
/// in the node; otherwise the container lets go of the item at once.
class SnapshotTakers {
 public:
  /// Keeps readable every item that is in the container from now on.
  class Scope {
   public:
    explicit Scope(const SnapshotTakers& takers) : count_(takers.count_) {
      ++count_;
      guard_.ProtectAll(&takers);
    }
    ~Scope() { --count_; }

   private:
    HazardGuard guard_;
    std::atomic<int>& count_;
  };

  /// For a caller that has claimed `item`, so that no snapshot which starts later reaches it.
  template <class T>
  void Take(std::optional<T>& item, T& result) const {
    if constexpr (std::copyable<T>) {
      if (count_ > 0) return void(result = *item);
    }
    result = std::move(*item);
    item.reset();
  }

  /// The same for an item that nobody wants.
  template <class T>
  void Drop(std::optional<T>& item) const {
    if (count_ == 0) item.reset();
  }

  /// For a node that was just unlinked from the container.
  void Retire(HazardNode* node) const { node->Retire(this); }

 private:
  mutable std::atomic<int> count_ = 0;
};

/// Walks the items that a container held when the enumerator was made, and holds nothing of the container.
template <class T>
class SnapshotEnumerator {
 public:
  explicit SnapshotEnumerator(std::vector<T> items) : items_(std::move(items)) {}

  bool MoveNext() {
    if (next_ >= items_.size()) return false;
    current_ = std::move(items_[next_++]);
    return true;
  }

  [[nodiscard]] const T& Current() const { return current_; }
  void Reset() { throw NotSupportedError("A snapshot is walked only once."); }
  void Dispose() { items_.clear(); }

 private:
  std::vector<T> items_;
  std::size_t next_ = 0;
  T current_{};
};

/// The ways to read a container that all come down to its `ToList`.
template <class Container, class T>
class SnapshotCollection {
 public:
  [[nodiscard]] std::vector<T> ToArray() const { return static_cast<const Container*>(this)->ToList(); }
  [[nodiscard]] SnapshotEnumerator<T> GetEnumerator() const { return SnapshotEnumerator<T>(ToArray()); }

  void CopyTo(std::span<T> array, int index) const {
    const std::vector<T> items = ToArray();
    CopyItems(items.begin(), static_cast<int>(items.size()), array, index);
  }

  [[nodiscard]] bool IsSynchronized() const { return false; }
};

}  // namespace Net::Share
