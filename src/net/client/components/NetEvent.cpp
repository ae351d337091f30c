#include "net/client/components/NetEvent.h"

#include "platform/engine/Time.h"

namespace Net::Client {

void NetEvent::AddContextEvent(int millisecondsTimeout, Action action) {
  if (const auto own = Os::MainThreadContext::Current(); own && !Context.load()) Context = own;
  AddEvent(millisecondsTimeout, [action = std::move(action)] {
    const auto context = Context.load();
    if (!context) throw NullReferenceError();
    context->Post(action);
  });
}

void NetEvent::AddContextEvent(int millisecondsTimeout, std::function<void(const Boxed&)> action, Boxed state) {
  AddContextEvent(millisecondsTimeout, [action = std::move(action), state = std::move(state)] { action(state); });
}

Host::Routine NetEvent::WaitHandle(int milliseconds, Action updateAct, Action endAct) {
  const Host::Time& time = Host::Time::Current();
  const Duration deadline = time.Real() + std::chrono::milliseconds(milliseconds);
  while (time.Real() < deadline) {
    if (updateAct) updateAct();
    co_await Host::NextFrame();
  }
  if (endAct) endAct();
}

Host::Routine NetEvent::WaitHandle(Condition condition) {
  while (!condition()) co_await Host::NextFrame();
}

void NetEvent::AddCoroutineEvent(Host::Component& component, int milliseconds, Action action) {
  component.StartRoutine(WaitHandle(milliseconds, nullptr, std::move(action)));
}

}  // namespace Net::Client
