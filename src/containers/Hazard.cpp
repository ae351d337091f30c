#include "containers/Hazard.h"

#include <cstddef>
#include <utility>

namespace Net::Share {

/// Slots are never freed, only passed on when their thread ends. Each has a cache line to itself.
struct alignas(64) HazardSlot {
  std::atomic<const void*> address = nullptr;
  std::atomic<bool> claimed = true;
  /// In the list of all slots.
  HazardSlot* next = nullptr;
  /// Among the idle slots of the thread that has claimed it.
  HazardSlot* nextIdle = nullptr;
};

/// A thread's nodes that wait to be deleted.
class RetiredNodes {
 public:
  void Add(HazardNode* node) {
    node->nextRetired_ = std::exchange(first_, node);
    ++count_;
  }

  [[nodiscard]] bool IsDueForSweep() const { return count_ >= sweepAt_; }

  /// Deletes what nobody protects, among them the nodes that ended threads have left.
  void Sweep();

  /// Leaves the nodes to the next thread that sweeps.
  void Abandon();

 private:
  static constexpr std::size_t kBatch = 32;

  void DeleteUnprotected(HazardNode* nodes);
  HazardNode* TakeAll();

  HazardNode* first_ = nullptr;
  std::size_t count_ = 0;
  std::size_t sweepAt_ = kBatch;
};

namespace {

constinit std::atomic<HazardSlot*> allSlots = nullptr;
constinit std::atomic<HazardNode*> abandoned = nullptr;

/// Has no destructor, so it still works for the destructors of statics and of other thread-local objects.
struct ThreadState {
  HazardSlot* idleSlots = nullptr;
  RetiredNodes retired;
  bool ending = false;
};

constinit thread_local ThreadState local;

struct ThreadEnd {
  ~ThreadEnd() {
    local.ending = true;
    while (HazardSlot* slot = local.idleSlots) {
      local.idleSlots = slot->nextIdle;
      slot->claimed = false;
    }
    local.retired.Sweep();
    local.retired.Abandon();
  }
};

void TidyUpAtThreadEnd() { [[maybe_unused]] thread_local const ThreadEnd end; }

HazardSlot* ClaimSlot() {
  if (!local.ending) TidyUpAtThreadEnd();
  for (HazardSlot* slot = allSlots; slot != nullptr; slot = slot->next) {
    if (!slot->claimed && !slot->claimed.exchange(true)) return slot;
  }
  auto* const slot = new HazardSlot{.next = allSlots};
  while (!allSlots.compare_exchange_weak(slot->next, slot)) continue;
  return slot;
}

}  // namespace

void RetiredNodes::Sweep() {
  DeleteUnprotected(TakeAll());
  if (abandoned.load(std::memory_order_relaxed) != nullptr) DeleteUnprotected(abandoned.exchange(nullptr));
  // Growing with what is kept bounds the work per node during a long walk.
  sweepAt_ = kBatch + 2 * count_;
}

void RetiredNodes::DeleteUnprotected(HazardNode* nodes) {
  for (const HazardSlot* slot = allSlots; slot != nullptr; slot = slot->next) {
    const void* const address = slot->address;
    for (HazardNode** link = &nodes; address != nullptr && *link != nullptr;) {
      HazardNode* const node = *link;
      if (node == address || node->container_ == address) {
        *link = node->nextRetired_;
        Add(node);
      } else {
        link = &node->nextRetired_;
      }
    }
  }
  // Off the list by now, since what a node holds may retire others as it dies.
  while (nodes != nullptr) delete std::exchange(nodes, nodes->nextRetired_);
}

void RetiredNodes::Abandon() {
  for (HazardNode* nodes = TakeAll(); nodes != nullptr;) {
    HazardNode* const node = std::exchange(nodes, nodes->nextRetired_);
    node->nextRetired_ = abandoned;
    while (!abandoned.compare_exchange_weak(node->nextRetired_, node)) continue;
  }
}

HazardNode* RetiredNodes::TakeAll() {
  count_ = 0;
  return std::exchange(first_, nullptr);
}

void HazardNode::Retire(const void* container) noexcept {
  container_ = container;
  local.retired.Add(this);
  if (local.retired.IsDueForSweep()) local.retired.Sweep();
  if (local.ending) return local.retired.Abandon();
  TidyUpAtThreadEnd();
}

HazardGuard::HazardGuard()
    : slot_(local.idleSlots != nullptr ? std::exchange(local.idleSlots, local.idleSlots->nextIdle) : ClaimSlot()) {}

HazardGuard::~HazardGuard() {
  slot_->address.store(nullptr, std::memory_order_release);
  if (local.ending) {
    slot_->claimed = false;
  } else {
    slot_->nextIdle = std::exchange(local.idleSlots, slot_);
  }
}

void HazardGuard::Publish(const void* address) { slot_->address = address; }

}  // namespace Net::Share
