/*
 * Runs the application's script in a `Machine` that it owns. The constructor prepares the Lua
 * state and installs the basic global functions; `Start` then runs the entry file as a task.
 * `Stop` destroys the machine, after which `Run`, `Install` and `Shapes` raise
 * `ObjectDisposedError` through `GetMachine`.
 */
#include "platform/script/Interpreter.h"

#include "platform/app/FileSystem.h"
#include "platform/engine/Waits.h"
#include "platform/script/Boxes.h"
#include "platform/script/Sandbox.h"
#include "platform/script/Tasks.h"
#include "platform/script/Types.h"

namespace Script {
namespace {

// In Lua 0 counts as true, so `wait(0)` goes through `delay`, and only `wait()` asks for the next
// frame. A class is the `__index` of its instances and passes failed lookups to its base: an
// instance of `Page` searches itself, `Page`, then `Component`.
constexpr std::string_view kBasics = R"lua(
local nextFrame, delay, asMethod = ...

function wait(seconds) await(seconds and delay(seconds) or nextFrame()) end

function waitUntil(condition)
  while not condition() do wait() end
end

function method(name, body) return asMethod(name, body) end

function class(base)
  local new = {}
  new.__index = new
  return setmetatable(new, {__index = base})
end
)lua";

}  // namespace

Interpreter::Interpreter() : machine_(std::make_unique<Machine>()) {
  machine_->Protect([](lua_State* lua) {
    OpenSandbox(lua, kFolder);
    OpenBoxes(lua);
    OpenTypes(lua);
    OpenTasks(lua);
  });
  const std::function delay = [](float seconds) { return Host::DelaySeconds(seconds); };
  const std::function asMethod = [](std::string name, const Object& body) { return body.AsMethod(std::move(name)); };
  Install(kBasics, "basics", BoxAll(std::function(Host::NextFrame), delay, asMethod));
}

Interpreter::~Interpreter() = default;

Host::Task<> Interpreter::Start(App::Core& core) {
  const Host::Task<Boxed> entry = Run(core.Get<App::FileSystem>().LoadText(kEntryPath), kEntryPath);
  // Asking a finished task for its result raises its error here. A script that is still waiting is
  // left to run on.
  if (entry.IsDone()) entry.Result();
  co_return;
}

void Interpreter::Stop() { machine_.reset(); }

Host::Task<Boxed> Interpreter::Run(std::string_view source, const std::string& path, std::vector<Boxed> arguments) {
  Object chunk;
  GetMachine().Protect([&](lua_State* lua) {
    PushChunk(lua, source, path);
    // `Protect` clears its stack on return, so the chunk has to be anchored to be started
    // afterwards.
    chunk = Keep(lua, -1);
  });
  return chunk.Start(std::move(arguments));
}

void Interpreter::Install(std::string_view source, const std::string& name, std::vector<Boxed> arguments) {
  // The result itself is dropped; asking for it is what raises an error of the chunk.
  Run(source, name, std::move(arguments)).Result();
}

CallbackShapes& Interpreter::Shapes() { return GetMachine().shapes; }

Machine& Interpreter::GetMachine() const {
  if (!machine_) throw ObjectDisposedError("The script has ended.");
  return *machine_;
}

}  // namespace Script
