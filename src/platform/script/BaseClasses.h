#pragma once

#include "platform/script/Interpreter.h"

/// The base classes from which a script may derive its own.
namespace Script {

/// `Component`: an instance lives on a scene object and gets the engine's callbacks.
void RegisterComponentBase(Interpreter& interpreter);

/// `Page`: a component that opens a page of the UI kit and lives on it. Needs `Component`.
void RegisterPageBase(Interpreter& interpreter);

/// `Routine`: an enumerator that the engine steps over several frames.
void RegisterRoutineBase(Interpreter& interpreter);

}  // namespace Script
