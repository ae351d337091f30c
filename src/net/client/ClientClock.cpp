/*
 * Turns waiting for a moment on any clock into real sleeps, repeated until the clock gets there or
 * the thread is asked to stop.
 */
#include "net/client/ClientClock.h"

#include <algorithm>

#include "platform/os/Thread.h"

namespace Net::Client {

using namespace std::chrono_literals;

Duration PauseBefore(const Clock& clock, TimePoint due) {
  // A moment already past gives a pause of zero, not a negative one.
  const Duration left = std::max(Duration(), due - clock.Now());
  return &clock == &Clock::Steady() ? left : std::min<Duration>(left, 1ms);
}

bool SleepOn(const Clock& clock, TimePoint due) {
  while (clock.Now() < due) {
    if (!Os::Sleep(PauseBefore(clock, due))) return false;
  }
  return !Os::StopRequested();
}

}  // namespace Net::Client
