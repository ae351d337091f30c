/*
 * Describes tasks and cancellation tokens to reflection as live classes whose state can be read
 * but not set. Only a task can be stopped through its description.
 */
#include "platform/engine/BoxedTask.h"

#include "platform/engine/Waits.h"

namespace Host {

void Describe(Reflect::TypeBuilder<BoxedTask>& type) {
  // Reaches through the box, since the state belongs to the task inside it.
  const auto isDone = [](const BoxedTask& self) { return self.task.IsDone(); };
  type.LiveClass("Host.Task", Reflect::Scripted())
      .Property("done", isDone, nullptr)
      .Method("Stop", [](const BoxedTask& self) { self.task.Stop(); });
}

void Describe(Reflect::TypeBuilder<CancellationToken>& type) {
  type.LiveClass("Host.CancellationToken", Reflect::Scripted())
      .Property("canceled", &CancellationToken::IsCanceled, nullptr);
}

}  // namespace Host
