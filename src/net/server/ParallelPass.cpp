#include "net/server/ParallelPass.h"

#include <algorithm>
#include <thread>

#include "platform/os/ThreadPool.h"

namespace Net::Server {
namespace {

/// The work that one thread is given before another is woken.
constexpr Duration kWorkPerThread = std::chrono::milliseconds(2);

/// How many passes the average spans, so that one pass that was held up does not widen the next.
constexpr int kAveragedPasses = 8;

}  // namespace

void ParallelPass::Run(std::size_t count, FunctionRef<void(std::size_t)> body) {
  static const Duration::rep cores = std::max(1U, std::thread::hardware_concurrency());
  const auto items = static_cast<Duration::rep>(count);
  if (items == 0) return;
  const Duration::rep width = std::min({1 + itemCost_ * items / kWorkPerThread, items, cores});

  const TimePoint start = Clock::Steady().Now();
  Os::ThreadPool::Shared().ParallelFor(count, body, static_cast<std::size_t>(width));
  itemCost_ += ((Clock::Steady().Now() - start) * width / items - itemCost_) / kAveragedPasses;
}

}  // namespace Net::Server
