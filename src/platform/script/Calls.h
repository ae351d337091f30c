#pragma once

#include "platform/script/Reach.h"
#include "platform/script/Values.h"

namespace Script {

/// The values from `first` to the top as arguments for `signature`. A last parameter that is an array of anything takes
/// all that are left, and parameters at the end that can be null may be left out.
[[nodiscard]] std::vector<Boxed> ReadArguments(lua_State* lua, int first, const Reflect::Signature& signature);

/// Calls the first overload that those values fit, trying first the ones that have a parameter for most of them.
/// Returns the number of results pushed.
int CallOverload(lua_State* lua, int first, Overloads overloads, const Boxed& target);

}  // namespace Script
