#pragma once

#include "platform/script/Values.h"

/// The members of the types that are made from other types. In each function the value is first on the stack, and the
/// key and the new item, if there are any, follow it.
namespace Script {

/// Of an array, a list, a dictionary or an event.
int IndexCollection(lua_State* lua);

int SetItem(lua_State* lua);
int CountItems(lua_State* lua);

/// Walks the collection as it is now.
int PairsOfCollection(lua_State* lua);

}  // namespace Script
