#include "platform/base/SpinWait.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

constexpr unsigned kBusySpins = 11;
constexpr unsigned kYieldsPerSleep = 20;

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__arm__) || defined(__aarch64__)
  __asm__ __volatile__("yield");
#else
  std::atomic_signal_fence(std::memory_order_seq_cst);
#endif
}

}  // namespace

void SpinWait::SpinOnce() {
  if (!NextSpinWillYield()) {
    for (unsigned pauses = 4U << spins_; pauses > 0; --pauses) Pause();
  } else if (spins_ % kYieldsPerSleep != kYieldsPerSleep - 1) {
    std::this_thread::yield();
  } else {
    // A yield alone never lets a thread of lower priority run.
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  ++spins_;
}

bool SpinWait::NextSpinWillYield() const {
  static const bool singleProcessor = std::thread::hardware_concurrency() == 1;
  return spins_ >= kBusySpins || singleProcessor;
}
