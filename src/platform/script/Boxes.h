#pragma once

#include "platform/script/Machine.h"

namespace Script {

/// Gives native values their behaviour in the script: members, calls, comparison and text.
void OpenBoxes(lua_State* lua);

}  // namespace Script
