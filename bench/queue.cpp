// Four producers pass a million numbers to four consumers, against a deque behind a mutex.

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "containers/QueueSafe.h"
#include "harness/Compare.h"

namespace {

constexpr int kPairs = 4;
constexpr std::int64_t kItemsEach = 250'000;

class LockedDeque {
 public:
  void Enqueue(std::int64_t item) {
    const std::lock_guard lock(mutex_);
    items_.push_back(item);
  }

  // Returns false at once when the deque is empty, and then leaves `item` as it was.
  bool TryDequeue(std::int64_t& item) {
    const std::lock_guard lock(mutex_);
    if (items_.empty()) return false;
    item = items_.front();
    items_.pop_front();
    return true;
  }

 private:
  std::mutex mutex_;
  std::deque<std::int64_t> items_;
};

void Produce(auto& queue) {
  for (std::int64_t item = 0; item < kItemsEach; ++item) queue.Enqueue(item);
}

std::int64_t Consume(auto& queue) {
  std::int64_t sum = 0;
  // Each consumer takes as many items as one producer adds, so together they empty the queue and
  // need no end marker.
  for (std::int64_t taken = 0, item = 0; taken < kItemsEach; ++taken) {
    while (!queue.TryDequeue(item)) std::this_thread::yield();
    sum += item;
  }
  return sum;
}

template <class Queue>
void PassItems(benchmark::State& state) {
  for (auto _ : state) {
    // Declared before the threads, which use the queue and the sum by reference and must be joined
    // before either goes away.
    Queue queue;
    std::atomic<std::int64_t> sum = 0;
    std::vector<std::jthread> threads;
    for (int pair = 0; pair < kPairs; ++pair) {
      threads.emplace_back([&] { Produce(queue); });
      threads.emplace_back([&] { sum += Consume(queue); });
    }
    // Destroying a `jthread` joins it, so the sum is final below.
    threads.clear();
    // Each producer adds 0 to 249,999, which makes 31,249,875,000, and four of them
    // 124,999,500,000.
    if (sum != kPairs * kItemsEach * (kItemsEach - 1) / 2) return state.SkipWithError("items were lost or repeated");
  }
}

}  // namespace

int main() { return Bench::Compare("queue", PassItems<Net::Share::QueueSafe<std::int64_t>>, PassItems<LockedDeque>); }
