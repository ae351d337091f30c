/*
 * Owns the Lua state and guards the border between Lua and C++. `Protect` runs native work inside
 * a protected Lua call and carries exceptions around Lua's frames. Anchors keep Lua values in
 * registry slots; a dropped anchor only queues its slot in the `MachineLink`, and the next
 * `Protect` frees it. The link is shared, so it can outlive the machine and tell late callers that
 * the script has ended.
 */
#include "platform/script/Machine.h"

#include <utility>

#include "platform/engine/Engine.h"

namespace Script {
namespace {

struct ProtectedWork {
  FunctionRef<void(lua_State*)> work;
  std::exception_ptr thrown;
};

int RunWork(lua_State* lua) {
  auto& call = *static_cast<ProtectedWork*>(lua_touserdata(lua, 1));
  lua_settop(lua, 0);
  try {
    // An exception must not unwind through Lua's frames, so it is stored here and raised again by
    // `Protect`.
    call.work(lua);
  } catch (const std::exception&) {
    call.thrown = std::current_exception();
  }
  return 0;
}

/// Replaces the error on top of `lua` by its text and the calls of `failed`.
void PushReport(lua_State* lua, lua_State* failed, int firstLevel) {
  luaL_traceback(lua, failed, luaL_tolstring(lua, -1, nullptr), firstLevel);
}

int AddCalls(lua_State* lua) {
  // Level 1 leaves this handler out of the listed calls.
  PushReport(lua, lua, 1);
  return 1;
}

}  // namespace

MachineLink::MachineLink(Machine& machine) : machine_(&machine), context_(Host::Engine::Current().Context()) {}

void MachineLink::Post(std::function<void()> work) const {
  if (const auto context = context_.lock()) context->Post(std::move(work));
}

bool MachineLink::IsOpen() const {
  // `machine_` has no lock, so the thread is checked before it is read.
  if (!IsMainThread()) throw InvalidOperationError("Only the main thread can ask the script for a result.");
  return machine_ != nullptr;
}

Machine& MachineLink::GetMachine() const {
  if (!IsOpen()) throw ObjectDisposedError("The script has ended.");
  return *machine_;
}

void MachineLink::Release(int slot) {
  const std::lock_guard lock(mutex_);
  released_.push_back(slot);
}

std::vector<int> MachineLink::TakeReleased() {
  const std::lock_guard lock(mutex_);
  return std::exchange(released_, {});
}

// The pointer in the extra space is what `Of` reads. Lua copies that space into new coroutines, so
// `Of` works there too.
Machine::Machine() : link_(std::make_shared<MachineLink>(*this)), lua_(luaL_newstate()) {
  if (lua_ == nullptr) throw std::bad_alloc();
  *static_cast<Machine**>(lua_getextraspace(lua_)) = this;
}

Machine::~Machine() {
  // The link closes first, so whatever runs while tasks stop and Lua finalizes its values already
  // finds the script ended.
  link_->machine_ = nullptr;
  OwnedTasks().StopAll();
  lua_close(lua_);
}

void Machine::Protect(FunctionRef<void(lua_State*)> work) {
  // Three places are for the handler, the function and its argument.
  if (lua_checkstack(lua_, 4) == 0) throw ScriptError("The script's stack is full.");
  for (const int slot : link_->TakeReleased()) luaL_unref(lua_, LUA_REGISTRYINDEX, slot);

  const int top = lua_gettop(lua_);
  ProtectedWork call{work, nullptr};
  lua_pushcfunction(lua_, AddCalls);
  lua_pushcfunction(lua_, RunWork);
  lua_pushlightuserdata(lua_, &call);
  if (lua_pcall(lua_, 1, 0, top + 1) != LUA_OK) {
    const bool hasText = lua_type(lua_, -1) == LUA_TSTRING;
    call.thrown = std::make_exception_ptr(ScriptError(hasText ? lua_tostring(lua_, -1) : "The script has failed."));
  }
  // The stack is restored before anything is raised, so a nested call leaves its caller's values
  // untouched even on failure.
  lua_settop(lua_, top);
  if (call.thrown) std::rethrow_exception(call.thrown);
}

// Two anchors of one table have different slots but the same identity.
Anchor::Anchor(lua_State* lua, int index) : link_(Machine::Of(lua).Link()), identity_(lua_topointer(lua, index)) {
  lua_pushvalue(lua, index);
  slot_ = luaL_ref(lua, LUA_REGISTRYINDEX);
}

void Anchor::Push(lua_State* lua) const {
  // A slot number has a meaning only in the registry of the machine that issued it.
  if (Machine::Of(lua).Link() != link_) return lua_pushnil(lua);
  lua_rawgeti(lua, LUA_REGISTRYINDEX, slot_);
}

void ThrowFailure(lua_State* lua, lua_State* failed) {
  lua_xmove(failed, lua, 1);
  PushReport(lua, failed, 0);
  throw ScriptError(lua_tostring(lua, -1));
}

}  // namespace Script
