#pragma once

#include "platform/script/Machine.h"

/// The script's coroutines as tasks, and tasks as something for them to wait for.
namespace Script {

/// Moves `count` values, a function and its arguments, from the top of the stack into a new coroutine.
[[nodiscard]] Object NewThread(lua_State* lua, int count);

/// Runs that coroutine. It waits for a task that it yields, for a number in seconds, and otherwise for the next frame.
Host::Task<Boxed> RunThread(Machine& machine, Object thread);

/// The script keeps a task until the collector finds it, which is too late to hear of its error. So an error is logged
/// unless the script has awaited it by the next frame.
void LogIfNotAwaited(const Machine& machine, const Host::Task<Boxed>& task);

/// Defines `async` and `await`.
void OpenTasks(lua_State* lua);

}  // namespace Script
