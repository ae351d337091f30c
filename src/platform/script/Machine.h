#pragma once

// Private to this folder, as is every header that includes it.
//
// Two rules keep errors from crossing frames that do not expect them. Native code enters the interpreter only through
// `Machine::Protect`, which turns a script's error into an exception. The interpreter enters native code only through
// `Native`, which turns an exception into a script's error.

#include <lua.hpp>

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/os/MainThreadContext.h"
#include "platform/script/CallbackShapes.h"
#include "platform/script/Object.h"

namespace Script {

class Machine;

/// The part of a machine that other threads may use, and that outlives it.
class MachineLink {
 public:
  explicit MachineLink(Machine& machine);

  [[nodiscard]] bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }
  void Post(std::function<void()> work) const;

  /// Both raise `InvalidOperationError` on another thread, and the second `ObjectDisposedError` after the end.
  [[nodiscard]] bool IsOpen() const;
  [[nodiscard]] Machine& GetMachine() const;

  /// The machine frees the slot when it is next entered.
  void Release(int slot);

 private:
  friend class Machine;

  [[nodiscard]] std::vector<int> TakeReleased();

  Machine* machine_;
  const std::thread::id mainThread_ = std::this_thread::get_id();
  const std::weak_ptr<Os::MainThreadContext> context_;
  std::mutex mutex_;
  std::vector<int> released_;
};

/// One interpreter state. Its tasks stop with it. Main thread only.
class Machine final : public Host::TaskOwner {
 public:
  Machine();
  ~Machine();

  [[nodiscard]] static Machine& Of(lua_State* lua) { return **static_cast<Machine**>(lua_getextraspace(lua)); }
  [[nodiscard]] const std::shared_ptr<MachineLink>& Link() const { return link_; }

  /// Gives `work` an empty stack. What it throws passes through, and an error of the script raises `ScriptError`.
  void Protect(FunctionRef<void(lua_State*)> work);

  CallbackShapes shapes;

 private:
  std::shared_ptr<MachineLink> link_;
  lua_State* lua_;
};

/// Keeps a value from the collector.
class Anchor {
 public:
  Anchor(lua_State* lua, int index);
  Anchor(const Anchor&) = delete;
  Anchor& operator=(const Anchor&) = delete;
  ~Anchor() { link_->Release(slot_); }

  [[nodiscard]] const MachineLink& Link() const { return *link_; }
  [[nodiscard]] const void* Identity() const { return identity_; }

  /// Nil for a value of an earlier machine.
  void Push(lua_State* lua) const;

 private:
  std::shared_ptr<MachineLink> link_;
  const void* identity_;
  int slot_;
};

[[nodiscard]] inline Object Keep(lua_State* lua, int index) { return Object(std::make_shared<Anchor>(lua, index)); }

/// Raises the error on top of `failed`, with the calls that led to it, as a `ScriptError`.
[[noreturn]] void ThrowFailure(lua_State* lua, lua_State* failed);

/// `Body` as a function for the script. What it throws becomes an error at the script's line.
template <int (*Body)(lua_State*)>
int Native(lua_State* lua) {
  try {
    return Body(lua);
  } catch (const std::exception& error) {
    return luaL_error(lua, "%s", error.what());
  }
}

inline void PushText(lua_State* lua, std::string_view text) { lua_pushlstring(lua, text.data(), text.size()); }

/// Valid while the value is on the stack.
[[nodiscard]] inline std::string_view CheckText(lua_State* lua, int index) {
  std::size_t length = 0;
  const char* text = luaL_checklstring(lua, index, &length);
  return {text, length};
}

}  // namespace Script
