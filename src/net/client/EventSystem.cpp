#include "net/client/EventSystem.h"

#include <algorithm>

#include "containers/BackgroundLoop.h"
#include "net/client/TimerList.h"

namespace Net::Event {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

/// A date may lie further off than the clock can count.
constexpr milliseconds kLongestDelay = std::chrono::years(100);

struct Timers {
  TimerList list{Clock::Steady()};
  Config::BackgroundLoop loop{1ms, [this] { list.Scan(); }};
};

TimerList& SharedList() {
  static Timers timers;
  return timers.list;
}

std::function<bool()> Once(std::function<void()> action) {
  return [action = std::move(action)] {
    if (action) action();
    return true;
  };
}

}  // namespace

int EventSystem::AddEvent(int millisecondsTimeout, std::function<void()> action) {
  return Add(DelayOf(millisecondsTimeout), Once(std::move(action)));
}

int EventSystem::AddEvent(DateTime time, std::function<void()> action) {
  return Add(DelayOf(time), Once(std::move(action)));
}

void EventSystem::RemoveEvent(int actionId) { SharedList().Remove(actionId); }

milliseconds EventSystem::DelayOf(int milliseconds) { return std::chrono::milliseconds(milliseconds); }

milliseconds EventSystem::DelayOf(DateTime time) {
  return std::clamp(std::chrono::ceil<milliseconds>(time - DateTime::Now()), 0ms, kLongestDelay);
}

int EventSystem::Add(milliseconds delay, std::function<bool()> step) {
  const int actionId = SharedList().Add(delay, delay, std::move(step));
  Config::BackgroundLoop::RunAll();
  return actionId;
}

void EventSystem::Describe(Reflect::TypeBuilder<EventSystem>& type) {
  using Action = std::function<void()>;
  using StateAction = std::function<void(const Boxed&)>;
  type.LiveClass("Net.Event.EventSystem", Reflect::Scripted())
      .StaticMethod("AddEvent", [](int time, Action action) { return AddEvent(time, action); })
      .StaticMethod("AddEvent", [](DateTime time, Action action) { return AddEvent(time, action); })
      .StaticMethod("AddEvent", [](int time, StateAction action, Boxed obj) { return AddEvent(time, action, obj); })
      .StaticMethod("AddEvent",
                    [](DateTime time, StateAction action, Boxed obj) { return AddEvent(time, action, obj); })
      .StaticMethod("RemoveEvent", RemoveEvent);
}

}  // namespace Net::Event
