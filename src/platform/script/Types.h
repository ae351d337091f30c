#pragma once

#include "platform/script/Values.h"

/// Types as values of the script.
namespace Script {

/// Pushes the static member, the enumerator or the nested type that the second value on the stack names.
int IndexType(lua_State* lua, const Reflect::Type& type);

/// Makes a value from those that follow the first on the stack.
int Construct(lua_State* lua, const Reflect::Type& type);

/// Sets a global such as "Net.Share.Operation", making the tables on the way. Does nothing below a type.
void DefineGlobal(lua_State* lua, std::string_view path, const Boxed& value);

/// Defines the scalar types, `Array`, `List`, and every registered type that the script can reach.
void OpenTypes(lua_State* lua);

}  // namespace Script
