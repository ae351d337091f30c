/*
 * Turns native values into values of the script. A gone value becomes nil, plain ones take their
 * Lua form, a held table or function is given back as itself, and the rest goes into a userdata
 * that contains a `Boxed`. Enumerators and owned objects pass through a weak table in the
 * registry, so that pushing one again gives the same userdata while the script still has it.
 * `BoxAt` and `CheckBox` go the other way.
 */
#include <array>
#include <bit>

#include "platform/script/Tasks.h"
#include "platform/script/Values.h"

namespace Script {
namespace {

using Reflect::Kind;
using Reflect::TypeCode;

/// False for a value that the script has no form of.
bool PushScalar(lua_State* lua, Reflect::View value) {
  switch (value.type->Code()) {
    case TypeCode::Boolean:
      lua_pushboolean(lua, static_cast<int>(value.Get<bool>()));
      return true;
    case TypeCode::Single:
      lua_pushnumber(lua, value.Get<float>());
      return true;
    case TypeCode::Double:
      lua_pushnumber(lua, value.Get<double>());
      return true;
    case TypeCode::String:
      PushText(lua, value.Get<std::string>());
      return true;
    default:
      if (value.type->IsPrimitive()) lua_pushinteger(lua, value.ToInteger());
      return value.type->IsPrimitive();
  }
}

void PushInternTable(lua_State* lua) {
  if (luaL_getsubtable(lua, LUA_REGISTRYINDEX, "interned values") != 0) return;
  lua_createtable(lua, 0, 1);
  lua_pushliteral(lua, "v");
  // Weak values let the collector take a box that only this table still refers to. Otherwise an
  // object pushed once would stay alive as long as the interpreter.
  lua_setfield(lua, -2, "__mode");
  lua_setmetatable(lua, -2);
}

/// One object or enumerator is one script value, so that it can be the key of a table.
void PushInterned(lua_State* lua, Boxed value) {
  const auto address = [](const void* pointer) {
    return static_cast<std::int64_t>(std::bit_cast<std::intptr_t>(pointer));
  };
  const Reflect::View view = value.Peek();
  // The type is part of the key, since enumerators of two types may share a number, and an object
  // may share its address with its first member.
  const std::array key = {address(view.type), view.type->IsEnum() ? view.ToInteger() : address(view.data)};
  PushInternTable(lua);
  PushText(lua, {reinterpret_cast<const char*>(key.data()), sizeof key});
  lua_pushvalue(lua, -1);
  if (lua_rawget(lua, -3) == LUA_TNIL) {
    lua_pop(lua, 1);
    PushBox(lua, std::move(value));
    // The stack is now table, key, box. `lua_rawset` consumes the two copies, and the box stays as
    // the result.
    lua_pushvalue(lua, -2);
    lua_pushvalue(lua, -2);
    lua_rawset(lua, -5);
  }
  // Found or new, the box moves into the table's slot and the key is dropped, which leaves one
  // value.
  lua_replace(lua, -3);
  lua_pop(lua, 1);
}

}  // namespace

void Push(lua_State* lua, Boxed value) {
  luaL_checkstack(lua, 6, nullptr);
  if (value.IsGone()) return lua_pushnil(lua);
  const Reflect::Type& type = *value.GetType();
  if (type.Is(Kind::Scalar) && PushScalar(lua, value.Peek())) return;
  if (const Object* object = value.TryGet<Object>()) return *object ? object->GetAnchor().Push(lua) : lua_pushnil(lua);
  if (const auto* task = value.TryGet<Host::BoxedTask>()) LogIfNotAwaited(Machine::Of(lua), task->task);

  const bool isOwnedObject = (type.Is(Kind::Live) || type.Is(Kind::Class)) && value.Owner().use_count() > 0;
  if (type.IsEnum() || isOwnedObject) return PushInterned(lua, std::move(value));
  PushBox(lua, std::move(value));
}

int PushAll(lua_State* lua, std::span<const Boxed> values) {
  for (const Boxed& value : values) Push(lua, value);
  return static_cast<int>(values.size());
}

void PushBox(lua_State* lua, Boxed value) {
  // What a finalizer makes while the interpreter closes would never be finalized in its turn.
  if (!Machine::Of(lua).Link()->IsOpen()) throw ObjectDisposedError("The script has ended.");
  // The metatable is set only after construction, so that its metamethods never meet raw memory.
  new (lua_newuserdatauv(lua, sizeof(Boxed), 0)) Boxed(std::move(value));
  luaL_setmetatable(lua, kBoxTable);
}

Boxed* BoxAt(lua_State* lua, int index) {
  auto* box = static_cast<Boxed*>(luaL_testudata(lua, index, kBoxTable));
  // A userdata whose `Boxed` is empty counts as no box.
  return box != nullptr && *box ? box : nullptr;
}

Boxed& CheckBox(lua_State* lua, int index) {
  Boxed* box = BoxAt(lua, index);
  if (box == nullptr) throw InvalidCastError("An object is missing: a method is called with a colon.");
  if (box->IsGone()) throw NullReferenceError("The " + box->GetType()->FullName() + " has been destroyed.");
  return *box;
}

}  // namespace Script
