#pragma once

#include "platform/script/Machine.h"

namespace Script {

/// Opens the standard libraries that reach nothing outside the interpreter, and gives the script a `print` that writes
/// to the engine's log and a `require` that reads from `folder` in the virtual file system.
void OpenSandbox(lua_State* lua, std::string_view folder);

/// Pushes the source as a function. Compiled chunks are refused, since a faulty one can corrupt the interpreter.
void PushChunk(lua_State* lua, std::string_view source, const std::string& path);

}  // namespace Script
