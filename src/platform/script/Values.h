#pragma once

#include "platform/script/Machine.h"

/// Values on their way between the script and native code.
namespace Script {

/// The name of the metatable that all native values share.
inline constexpr const char* kBoxTable = "native value";

/// Null and destroyed objects become nil; bools, numbers, texts and the script's own values become what they are.
/// Everything else stays in its box.
void Push(lua_State* lua, Boxed value);
int PushAll(lua_State* lua, std::span<const Boxed> values);

/// Keeps even a number in its box, and so its exact type.
void PushBox(lua_State* lua, Boxed value);

/// Null unless the value is a box.
[[nodiscard]] Boxed* BoxAt(lua_State* lua, int index);

/// Raises an error for anything but a box, and for an object that has been destroyed.
[[nodiscard]] Boxed& CheckBox(lua_State* lua, int index);

/// The value as `holder` takes it. Raises `InvalidCastError` when it does not fit; nothing is rounded or cut off.
[[nodiscard]] Boxed Read(lua_State* lua, int index, const Reflect::Holder& holder);

/// With no type to go by, an integer becomes an `int32_t` if it fits, and any other number a `float`.
[[nodiscard]] Boxed ReadAny(lua_State* lua, int index);

/// The values from `first` to the top of the stack.
[[nodiscard]] std::vector<Boxed> ReadRest(lua_State* lua, int first);

}  // namespace Script
