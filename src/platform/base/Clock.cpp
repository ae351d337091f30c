#include "platform/base/Clock.h"

namespace {

class SteadyClock final : public Clock {
 public:
  [[nodiscard]] TimePoint Now() const override { return std::chrono::steady_clock::now(); }
};

}  // namespace

const Clock& Clock::Steady() {
  // Never destroyed: process-wide threads read it while statics are torn down.
  static const auto* const clock = new SteadyClock;
  return *clock;
}
