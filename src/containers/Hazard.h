#pragma once

#include <atomic>

// Hazard pointers: how the lock-free containers free a node that another thread may still be reading. A reader
// publishes what it is about to use; an unlinked node is freed once nothing published names it or its container.
// Publishing and the check after it are sequentially consistent operations rather than fences, which the thread
// sanitizer can follow.

namespace Net::Share {

class HazardNode {
 public:
  HazardNode() = default;
  HazardNode(const HazardNode&) = delete;
  HazardNode& operator=(const HazardNode&) = delete;
  virtual ~HazardNode() = default;

  /// Gives up a node that was just unlinked from `container`. A later call on this thread deletes it, or the thread's
  /// end; a thread keeps a few dozen waiting, plus those that are protected.
  void Retire(const void* container) noexcept;

 private:
  friend class RetiredNodes;

  HazardNode* nextRetired_ = nullptr;
  const void* container_ = nullptr;
};

struct HazardSlot;

/// Protects one node, or one whole container, until it is told to protect another or dies. Guards may nest.
class HazardGuard {
 public:
  HazardGuard();
  HazardGuard(const HazardGuard&) = delete;
  HazardGuard& operator=(const HazardGuard&) = delete;
  ~HazardGuard();

  /// The node that `link` points to, or null.
  template <class Node>
  [[nodiscard]] Node* Protect(const std::atomic<Node*>& link) {
    for (Node* node = link.load(std::memory_order_relaxed);;) {
      Publish(static_cast<const HazardNode*>(node));
      Node* const current = link.load();
      if (current == node) return current;
      node = current;
    }
  }

  /// Every node that is in `container` now or joins it later. For walks, which hold up its reclamation meanwhile.
  void ProtectAll(const void* container) { Publish(container); }

 private:
  void Publish(const void* address);

  HazardSlot* slot_;
};

}  // namespace Net::Share
