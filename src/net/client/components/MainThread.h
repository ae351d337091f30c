#pragma once

#include <functional>
#include <memory>

#include "net/client/components/SingleCase.h"
#include "platform/base/Guarded.h"
#include "platform/os/MainThreadContext.h"
#include "platform/reflect/Boxed.h"

namespace Net::Component {

/// Lets any thread hand work to the main thread, once one of these components has started.
class MainThread : public SingleCase<MainThread> {
 public:
  static inline Guarded<std::shared_ptr<Os::MainThreadContext>> Context;

  /// Throws `NullReferenceError` while there is no `Context`.
  static void Call(std::function<void()> action) {
    const auto context = Context.load();
    if (!context) throw NullReferenceError();
    context->Post(std::move(action));
  }

  static void Call(std::function<void(const Boxed&)> callback, Boxed par) {
    Call([callback = std::move(callback), par = std::move(par)] { callback(par); });
  }

 protected:
  void OnStart() override { Context = Os::MainThreadContext::Current(); }
  void OnQuit() override { Context = nullptr; }
};

void Describe(Reflect::TypeBuilder<MainThread>& type);

}  // namespace Net::Component
