#pragma once

#include "platform/base/Clock.h"

namespace Net::Client {

/// How long a thread may block before it looks at `clock` again, so as to wake once `clock` reaches `due`. Threads
/// block in real time, so on any clock but the machine's own they look again every millisecond.
[[nodiscard]] Duration PauseBefore(const Clock& clock, TimePoint due);

/// Sleeps until `clock` reaches `due`. False, at once, when the calling thread is asked to stop.
bool SleepOn(const Clock& clock, TimePoint due);

}  // namespace Net::Client
