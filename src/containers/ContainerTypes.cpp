/*
 * Registers the debug log with the type registry under `Net` and exposes its `LogError` to scripts
 * as a static method taking one boxed message.
 */
#include "containers/ContainerTypes.h"

#include "containers/NDebug.h"
#include "platform/reflect/Registry.h"

namespace Net::Event {

void Describe(Reflect::TypeBuilder<NDebug>& type) {
  const auto logError = [](const Boxed& message) { NDebug::LogError(message); };
  type.LiveClass("Net.Event.NDebug").StaticMethod("LogError", logError, Reflect::Scripted());
}

}  // namespace Net::Event

namespace Net::Share {

void RegisterContainerTypes() { Reflect::Register<NDebug>("Net"); }

}  // namespace Net::Share
