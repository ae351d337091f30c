/*
 * Lets native code call a table or function held by the interpreter, start it as a task, or hand
 * it out as a method or callback. Work in Lua goes through `Machine::Protect`, pushes the held
 * value by its anchor and continues from there. `AsMethod` and `AsCallback` copy the object into
 * the lambda they wrap, so the wrapper keeps the script function alive, and their calls lead back
 * to `Notify`, `Call` or `Start`.
 */
#include "platform/script/Object.h"

#include "platform/script/Tasks.h"
#include "platform/script/Values.h"

namespace Script {

const Anchor& Object::GetAnchor() const {
  if (!anchor_) throw NullReferenceError();
  return *anchor_;
}

bool Object::Equals(const Object& other) const {
  // Two empty objects are equal, and an empty one never equals a full one. Different anchors with
  // the same identity are equal too.
  return anchor_ && other.anchor_ ? anchor_->Identity() == other.anchor_->Identity() : anchor_ == other.anchor_;
}

Object Object::Function(const char* name) const {
  Object function;
  if (!anchor_ || !anchor_->Link().IsOpen()) return function;
  anchor_->Link().GetMachine().Protect([&](lua_State* lua) {
    anchor_->Push(lua);
    if (lua_getfield(lua, -1, name) == LUA_TFUNCTION) function = Keep(lua, -1);
  });
  return function;
}

Host::Task<Boxed> Object::Start(std::vector<Boxed> arguments) const {
  Object thread;
  Machine& machine = GetAnchor().Link().GetMachine();
  machine.Protect([&](lua_State* lua) {
    anchor_->Push(lua);
    // The function lies below its arguments, hence the one: with two arguments, three values move
    // into the coroutine.
    thread = NewThread(lua, 1 + PushAll(lua, arguments));
  });
  return RunThread(machine, std::move(thread));
}

Boxed Object::Call(std::span<const Boxed> arguments, const Reflect::Holder& result) const {
  Boxed value;
  GetAnchor().Link().GetMachine().Protect([&](lua_State* lua) {
    anchor_->Push(lua);
    lua_call(lua, PushAll(lua, arguments), 1);
    // A predicate may answer with whatever the script counts as true or false.
    const bool isPredicate = result.DeclaredType().Code() == Reflect::TypeCode::Boolean;
    // Nil gives false, while 0 and an empty string give true, as Lua counts them.
    value = isPredicate ? Boxed(lua_toboolean(lua, -1) != 0) : Read(lua, -1, result);
  });
  return value;
}

void Object::Notify(std::span<const Boxed> arguments) const {
  const MachineLink& link = GetAnchor().Link();
  // The caller's span may be gone when the posted closure runs, so the arguments are copied first.
  std::vector<Boxed> kept(arguments.begin(), arguments.end());
  if (!link.IsMainThread()) return link.Post([self = *this, kept = std::move(kept)] { self.Notify(kept); });
  if (link.IsOpen()) Start(std::move(kept));
}

std::shared_ptr<const Reflect::Method> Object::AsMethod(std::string name, Reflect::Marks marks) const {
  const auto body = [self = *this](const Boxed&, std::span<const Boxed> arguments) {
    self.Notify(arguments);
    return Boxed();
  };
  return std::make_shared<Reflect::Method>(std::move(name), Reflect::Signature{.takesAnything = true},
                                           /*isStatic=*/true, body, std::move(marks));
}

Boxed Object::AsCallback(const Reflect::Type& type) const {
  const Reflect::Callback& callback = *type.AsCallback();
  const Reflect::Holder* result = callback.GetSignature().result;
  // Worked out once, so that a call tests only a flag. An empty object already throws here.
  const bool isAllowed = GetAnchor().Link().GetMachine().shapes.Allows(callback.GetSignature());
  return callback.Wrap([self = *this, &type, result, isAllowed](std::span<const Boxed> arguments) -> Boxed {
    if (!isAllowed) throw InvalidCastError("A script function cannot be used as a " + type.FullName() + ".");
    if (result == nullptr) {
      self.Notify(arguments);
      return {};
    }
    const bool givesTask = result->DeclaredType() == Reflect::TypeOf<Host::BoxedTask>();
    if (!givesTask) return self.Call(arguments, *result);
    return self.GetAnchor().Link().IsOpen() ? Boxed(self.Start({arguments.begin(), arguments.end()})) : Boxed();
  });
}

void Describe(Reflect::TypeBuilder<Object>& type) { type.LiveClass("Script.Object"); }

}  // namespace Script
