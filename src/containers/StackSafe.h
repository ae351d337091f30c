#pragma once

#include <atomic>
#include <concepts>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "containers/Hazard.h"
#include "containers/RandomSafe.h"
#include "containers/Snapshot.h"
#include "platform/base/SpinWait.h"

namespace Net::Share {

/// What `StackSafe` does the same way for every item type.
class StackSafeBase {
 protected:
  /// The waits of one contended pop. They double, and become random once they yield, so that rivals fall out of step.
  class Backoff {
   public:
    void Wait();

   private:
    SpinWait wait_;
    int spins_ = 1;
    std::unique_ptr<RandomSafe> random_;
  };

  static void ValidatePushPopRangeInput(std::ptrdiff_t length, int startIndex, int count);
};

/// A last-in, first-out stack that any number of threads may use at once, without a lock: a chain of nodes whose top is
/// swapped atomically. A node's address is not reused while a thread still holds it, so a swap cannot mistake a new top
/// for an old one. Peeks, walks and copies need a copyable `T`.
template <class T>
class StackSafe : StackSafeBase, public SnapshotCollection<StackSafe<T>, T> {
 public:
  StackSafe() = default;
  /// The last item ends up on top.
  explicit StackSafe(std::span<const T> collection) { PushAll(collection); }
  StackSafe(const StackSafe&) = delete;
  StackSafe& operator=(const StackSafe&) = delete;
  ~StackSafe() { DeleteChain()(head_); }

  void Push(T item) {
    Node* const node = new Node(std::move(item), nullptr);
    PushCore(node, node);
  }

  /// In one atomic step, with the last item on top.
  void PushRange(std::span<const T> items) { PushRange(items, 0, static_cast<int>(items.size())); }
  void PushRange(std::span<const T> items, int startIndex, int count) {
    ValidatePushPopRangeInput(std::ssize(items), startIndex, count);
    PushAll(items.subspan(startIndex, count));
  }

  /// False, with `item` reset, when the stack is empty.
  bool TryPop(T& item) {
    if (PopInto({&item, 1}) == 1) return true;
    item = T{};
    return false;
  }

  /// Takes up to `count` items in one atomic step, newest first, and returns how many there were.
  int TryPopRange(std::span<T> items) { return TryPopRange(items, 0, static_cast<int>(items.size())); }
  int TryPopRange(std::span<T> items, int startIndex, int count) {
    ValidatePushPopRangeInput(std::ssize(items), startIndex, count);
    return count == 0 ? 0 : PopInto(items.subspan(startIndex, count));
  }

  bool TryPeek(T& item) const {
    const SnapshotTakers::Scope snapshot(snapshots_);
    const Node* const top = head_;
    item = top != nullptr ? *top->value : T{};
    return top != nullptr;
  }

  bool TryAdd(T item) {
    Push(std::move(item));
    return true;
  }
  bool TryTake(T& item) { return TryPop(item); }

  void Clear() {
    for (Node* node = head_.exchange(nullptr); node != nullptr;) {
      snapshots_.Drop(node->value);
      snapshots_.Retire(std::exchange(node, node->next));
    }
  }

  [[nodiscard]] bool IsEmpty() const { return head_ == nullptr; }

  /// Walks the whole stack.
  [[nodiscard]] int Count() const {
    const SnapshotTakers::Scope snapshot(snapshots_);
    int count = 0;
    for (const Node* node = head_; node != nullptr; node = node->next) ++count;
    return count;
  }

  /// Shows `visit` the items of this moment, newest first, until it returns false. Other threads may be taking them.
  void Walk(std::predicate<const T&> auto visit) const
    requires std::copyable<T>
  {
    const SnapshotTakers::Scope snapshot(snapshots_);
    for (const Node* node = head_; node != nullptr && visit(*node->value);) node = node->next;
  }

  /// The items of one moment, newest first.
  [[nodiscard]] std::vector<T> ToList() const {
    std::vector<T> items;
    Walk([&](const T& item) {
      items.push_back(item);
      return true;
    });
    return items;
  }

  [[noreturn]] void SyncRoot() const { throw NotSupportedError(""); }

 private:
  struct Node final : HazardNode {
    Node(T item, Node* below) : value(std::move(item)), next(below) {}

    std::optional<T> value;
    /// Fixed once the node is on the stack, so the chain below any node is a snapshot.
    Node* next;
  };

  /// For nodes that no other thread can reach.
  struct DeleteChain {
    void operator()(Node* node) const {
      while (node != nullptr) delete std::exchange(node, node->next);
    }
  };

  void PushAll(std::span<const T> items) {
    if (items.empty()) return;
    Node* const bottom = new Node(items.front(), nullptr);
    std::unique_ptr<Node, DeleteChain> top(bottom);
    for (const T& item : items.subspan(1)) {
      Node* const above = new Node(item, nullptr);
      above->next = top.release();
      top.reset(above);
    }
    PushCore(top.release(), bottom);
  }

  void PushCore(Node* top, Node* bottom) {
    for (SpinWait wait;; wait.SpinOnce()) {
      Node* below = bottom->next = head_;
      if (head_.compare_exchange_strong(below, top)) return;
    }
  }

  int PopInto(std::span<T> items) {
    auto [node, count] = TryPopCore(items.size());
    for (T& item : items.first(count)) {
      snapshots_.Take(node->value, item);
      snapshots_.Retire(std::exchange(node, node->next));
    }
    return static_cast<int>(count);
  }

  /// Unlinks up to `limit` nodes, which then belong to the caller: the top one and their number.
  std::pair<Node*, std::size_t> TryPopCore(std::size_t limit) {
    HazardGuard guard;
    if (limit > 1) guard.ProtectAll(&snapshots_);
    for (Backoff backoff;; backoff.Wait()) {
      Node* top = limit > 1 ? head_.load() : guard.Protect(head_);
      Node* rest = top;
      std::size_t count = 0;
      for (; rest != nullptr && count < limit; ++count) rest = rest->next;
      if (count == 0 || head_.compare_exchange_strong(top, rest)) return {top, count};
    }
  }

  std::atomic<Node*> head_ = nullptr;
  SnapshotTakers snapshots_;
};

}  // namespace Net::Share
