#include "serialization/BufferPool.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>

#include "containers/BackgroundLoop.h"
#include "containers/GlobalConfig.h"
#include "containers/StackSafe.h"
#include "serialization/SegmentStorage.h"

namespace Net::Share {
namespace {

using Storage = std::shared_ptr<SegmentStorage>;
using Stack = StackSafe<Storage>;

constexpr int kSmallestClassBits = 8;
constexpr int kLargestClassBits = 30;
constexpr std::chrono::milliseconds kSweepInterval(1000);

using Stacks = std::array<Stack, kLargestClassBits - kSmallestClassBits + 1>;

/// The array length that serves a request: the size class, or the size itself above the largest class.
std::size_t LengthFor(int size) {
  if (size > 1 << kLargestClassBits) return static_cast<std::size_t>(size);
  return std::bit_ceil(static_cast<std::size_t>(std::max(size, 1 << kSmallestClassBits)));
}

/// The storages of a class are interchangeable, so it keeps as many as lie used on top, whichever those are by now.
void SweepClass(Stack& stack) {
  const std::vector<Storage> snapshot = stack.ToArray();
  const auto firstIdle = std::ranges::find_if(snapshot, [](const Storage& storage) {
    return storage->referenceCount.exchange(0, std::memory_order_relaxed) == 0;
  });
  Storage retired;
  for (auto idle = snapshot.end() - firstIdle; idle > 0 && stack.TryPop(retired); --idle) retired->Free();
}

/// The sweeper is joined at exit. The stacks are never destroyed, since segments may be returned later still.
Stacks& AllStacks() {
  static Stacks& stacks = []() -> Stacks& {
    auto& created = *new Stacks;
    static Config::BackgroundLoop sweeper(kSweepInterval, [&created] {
      if (Config::GlobalConfig::ThreadPoolRun) std::ranges::for_each(created, SweepClass);
    });
    return created;
  }();
  return stacks;
}

/// Null when `length` is no size class.
Stack* StackOf(std::size_t length) {
  Stacks& stacks = AllStacks();
  const auto index = static_cast<std::size_t>(std::countr_zero(length) - kSmallestClassBits);
  return std::has_single_bit(length) && index < stacks.size() ? &stacks[index] : nullptr;
}

}  // namespace

Segment BufferPool::Take(int size) {
  const std::size_t length = LengthFor(size);
  Stack* stack = StackOf(length);
  Storage storage;
  if (stack == nullptr || !stack->TryPop(storage)) storage = std::make_shared<SegmentStorage>(Bytes(length));
  storage->referenceCount.fetch_add(1, std::memory_order_relaxed);
  return Segment(std::move(storage));
}

void BufferPool::Push(Segment& segment) {
  if (!segment.IsRecovery()) return;
  Storage storage = segment.Release();
  if (Stack* stack = StackOf(storage->bytes.size())) {
    stack->Push(std::move(storage));
  } else {
    storage->Free();
  }
}

void BufferPool::Push(std::span<Segment> segments) {
  std::vector<Storage> run;  // Successive segments of one class.
  Stack* runStack = nullptr;
  const auto pushRun = [&] {
    if (!run.empty()) runStack->PushRange(run);
    run.clear();
  };
  for (Segment& segment : segments) {
    if (!segment.IsRecovery()) continue;
    Storage storage = segment.Release();
    Stack* stack = StackOf(storage->bytes.size());
    if (stack == nullptr) {
      storage->Free();
      continue;
    }
    if (stack != runStack) pushRun();
    runStack = stack;
    run.push_back(std::move(storage));
  }
  pushRun();
}

void BufferPool::Sweep() { std::ranges::for_each(AllStacks(), SweepClass); }

int BufferPool::PooledCount(int size) {
  const Stack* stack = StackOf(LengthFor(size));
  return stack != nullptr ? stack->Count() : 0;
}

}  // namespace Net::Share
