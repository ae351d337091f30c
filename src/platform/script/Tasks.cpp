/*
 * Runs coroutines of the script as native tasks. `RunThread` resumes a coroutine in a loop and
 * waits natively for what each yield hands out, until the coroutine returns. No result or error is
 * passed in when it resumes: `await` yields its task and looks at that task again afterwards.
 */
#include "platform/script/Tasks.h"

#include "platform/engine/Waits.h"
#include "platform/script/Values.h"

namespace Script {
namespace {

using Host::BoxedTask;

/// What a coroutine has yielded or returned.
struct Step {
  bool isLast = false;
  Boxed value;
};

Step Resume(Machine& machine, const Object& thread, bool isFirst) {
  Step step;
  machine.Protect([&](lua_State* lua) {
    thread.GetAnchor().Push(lua);
    lua_State* coroutine = lua_tothread(lua, -1);
    // At first the coroutine's stack holds the function and its arguments, so one is taken off.
    // Later resumes pass nothing.
    const int arguments = isFirst ? lua_gettop(coroutine) - 1 : 0;
    int results = 0;
    const int status = lua_resume(coroutine, lua, arguments, &results);
    if (status != LUA_OK && status != LUA_YIELD) ThrowFailure(lua, coroutine);
    if (results > 0) {
      // Only the first result counts: of three, two are popped and one is moved out, which leaves
      // none behind for the next resume.
      lua_pop(coroutine, results - 1);
      lua_xmove(coroutine, lua, 1);
      step.value = ReadAny(lua, -1);
    }
    step.isLast = status == LUA_OK;
  });
  return step;
}

Host::Task<Boxed> WaitFor(const Boxed& yielded) {
  if (const auto* boxed = yielded.TryGet<BoxedTask>()) return boxed->task;
  // `ReadAny` gives a float or a 32-bit integer for such numbers, so yielding 2 waits two seconds
  // and yielding nothing waits one frame.
  const bool isTime = yielded.Is<float>() || yielded.Is<std::int32_t>();
  return BoxedTask::Erase(isTime ? Host::DelaySeconds(yielded.As<float>()) : Host::NextFrame());
}

int Async(lua_State* lua) {
  luaL_checktype(lua, 1, LUA_TFUNCTION);
  Push(lua, RunThread(Machine::Of(lua).Link()->GetMachine(), NewThread(lua, lua_gettop(lua))));
  return 1;
}

const Host::Task<Boxed>& CheckTask(lua_State* lua) {
  const Boxed* box = BoxAt(lua, 1);
  if (box == nullptr) throw InvalidCastError("Only a task can be awaited.");
  return box->Get<BoxedTask>().task;
}

int Await(lua_State* lua) {
  if (CheckTask(lua).IsDone()) {
    Push(lua, CheckTask(lua).Result());
    return 1;
  }
  // The task must stay in the first slot, where `Await` looks for it when it runs again as the
  // continuation. If the coroutine is resumed before the task is done, it yields once more.
  lua_settop(lua, 1);
  lua_pushvalue(lua, 1);
  return lua_yieldk(lua, 1, 0, [](lua_State* resumed, int, lua_KContext) { return Native<Await>(resumed); });
}

}  // namespace

Object NewThread(lua_State* lua, int count) {
  lua_State* coroutine = lua_newthread(lua);
  // The thread is anchored before it is popped, or the collector could take it.
  Object thread = Keep(lua, -1);
  lua_pop(lua, 1);
  if (lua_checkstack(coroutine, count) == 0) throw ArgumentError("There are too many arguments.");
  lua_xmove(lua, coroutine, count);
  return thread;
}

// The thread is taken by value, so that this task keeps the Lua coroutine alive during its waits.
Host::Task<Boxed> RunThread(Machine& machine, Object thread) {
  for (bool isFirst = true;; isFirst = false) {
    const Step step = Resume(machine, thread, isFirst);
    if (step.isLast) co_return step.value;
    try {
      co_await WaitFor(step.value);
    } catch (const Host::CanceledError&) {
      throw;
    } catch (const std::exception&) {
      // `await` raises it in the script, which may catch it.
    }
  }
}

void LogIfNotAwaited(const Machine& machine, const Host::Task<Boxed>& task) {
  // The callback is stored in the state itself, so it refers to it weakly and does not keep it
  // alive.
  task.State().WhenDone([link = machine.Link(), weak = task.State().weak_from_this()] {
    const auto state = weak.lock();
    if (state && state->HasFailed()) link->Post([state] { state->LogUnobserved(); });
  });
}

void OpenTasks(lua_State* lua) {
  lua_register(lua, "async", Native<Async>);
  lua_register(lua, "await", Native<Await>);
}

}  // namespace Script
