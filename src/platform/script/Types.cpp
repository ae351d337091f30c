/*
 * Makes types available to the script as globals and answers what it asks of them. `OpenTypes`
 * fills the globals through `DefineGlobal`, which turns a dotted name into nested tables, while a
 * type inside another type is looked up by `IndexType` on demand. Static calls, and constructions
 * that are not plain data, collect the reachable overloads and leave the choice to `CallOverload`.
 */
#include "platform/script/Types.h"

#include <fmt/core.h>

#include "platform/reflect/Registry.h"
#include "platform/script/Calls.h"

namespace Script {
namespace {

using Reflect::Type;
using Reflect::TypeCode;

constexpr std::pair<const char*, TypeCode> kScalarNames[] = {
    {"bool", TypeCode::Boolean}, {"char", TypeCode::Char},    {"sbyte", TypeCode::SByte},
    {"byte", TypeCode::Byte},    {"short", TypeCode::Int16},  {"ushort", TypeCode::UInt16},
    {"int", TypeCode::Int32},    {"uint", TypeCode::UInt32},  {"long", TypeCode::Int64},
    {"ulong", TypeCode::UInt64}, {"float", TypeCode::Single}, {"double", TypeCode::Double},
    {"String", TypeCode::String}};

/// The upvalues are the type and the method's name.
int CallStatic(lua_State* lua) {
  const Type& type = CheckBox(lua, lua_upvalueindex(1)).Get<Type>();
  return CallOverload(lua, 1, ScriptedMethods(type, CheckText(lua, lua_upvalueindex(2)), /*isStatic=*/true), {});
}

const Type* FindNested(const Type& outer, std::string_view name) {
  // For "Operation" in "Net.Share" this tries "Net.Share+Operation" and then
  // "Net.Share.Operation". A type that the script cannot reach is passed over.
  for (const char separator : {'+', '.'}) {
    const Type* nested = Reflect::FindType(fmt::format("{}{}{}", outer.FullName(), separator, name));
    if (nested != nullptr && IsScripted(*nested)) return nested;
  }
  return nullptr;
}

}  // namespace

// The order of the tests decides when names collide: a member hides an enumerator, which hides a
// static method, which hides a nested type.
int IndexType(lua_State* lua, const Type& type) {
  const std::string_view name = CheckText(lua, 2);
  if (const Reflect::Member* member = FindScripted(type, name)) {
    Push(lua, member->Get({}));
  } else if (const Reflect::Enumerator* enumerator = type.FindEnumerator(name)) {
    Push(lua, type.FromInteger(enumerator->value));
  } else if (!ScriptedMethods(type, name, /*isStatic=*/true).empty()) {
    // These become the upvalues of `CallStatic`, which relies on the type coming first and the
    // name second.
    PushBox(lua, &type);
    lua_pushvalue(lua, 2);
    lua_pushcclosure(lua, Native<CallStatic>, 2);
  } else if (const Type* nested = FindNested(type, name)) {
    PushBox(lua, nested);
  } else {
    throw KeyNotFoundError(NoSuchMember(type, name));
  }
  return 1;
}

int Construct(lua_State* lua, const Type& type) {
  // The first slot holds the type itself and is not an argument.
  const int count = lua_gettop(lua) - 1;
  const bool isData = type.ItemType() != nullptr || IsFillable(type);
  if (type.Code() != TypeCode::Object) {
    Boxed value = Read(lua, 2, type.BoxHolder());
    // A primitive stays in a box to keep its exact type. `Push` would make a plain Lua number of a
    // byte, and `ReadAny` would read that back as a 32-bit integer.
    type.IsPrimitive() ? PushBox(lua, std::move(value)) : Push(lua, std::move(value));
  } else if (isData && count == 0) {
    Push(lua, type.Create());
  } else if (isData && count == 1 && (lua_istable(lua, 2) || type.ItemType() != nullptr)) {
    Push(lua, Read(lua, 2, type.BoxHolder()));
  } else {
    const Overloads constructors = ScriptedConstructors(type);
    if (constructors.empty()) throw NotSupportedError(type.FullName() + " has no constructor for the script.");
    return CallOverload(lua, 2, constructors, {});
  }
  return 1;
}

void DefineGlobal(lua_State* lua, std::string_view path, const Boxed& value) {
  const int top = lua_gettop(lua);
  lua_pushglobaltable(lua);
  // For "Net.Share.Operation" the loop steps into Net and then Share, and leaves "Operation" as
  // the name to set.
  for (std::size_t end = 0; (end = path.find_first_of(".+")) != std::string_view::npos; path.remove_prefix(end + 1)) {
    const std::string outer(path.substr(0, end));
    // A userdata on the way is a type, below which `IndexType` does the lookup, so nothing is set
    // and the stack is restored.
    if (lua_getfield(lua, -1, outer.c_str()) == LUA_TUSERDATA) return lua_settop(lua, top);
    luaL_getsubtable(lua, -2, outer.c_str());
    // The inner table takes the outer one's slot, and the pop removes the looked-up field, so each
    // round ends with one table on top.
    lua_replace(lua, -3);
    lua_pop(lua, 1);
  }
  Push(lua, value);
  lua_setfield(lua, -2, std::string(path).c_str());
  lua_settop(lua, top);
}

void OpenTypes(lua_State* lua) {
  for (const auto& [name, code] : kScalarNames) DefineGlobal(lua, name, &Reflect::ScalarType(code));
  // Called with a type, as in `Array(int)`, the function gives the type of the collection.
  DefineGlobal(lua, "Array", std::function([](const Type& item) { return &Reflect::ArrayOf(item); }));
  DefineGlobal(lua, "List", std::function([](const Type& item) { return &Reflect::ListOf(item); }));
  for (const Reflect::Module& module : Reflect::Modules()) {
    for (const Type* type : module.types) {
      if (IsScripted(*type)) DefineGlobal(lua, type->FullName(), type);
    }
  }
}

}  // namespace Script
