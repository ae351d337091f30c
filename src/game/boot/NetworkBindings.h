#pragma once

#include "platform/script/Interpreter.h"

/// Defines `rpc` and `Remote`, which mark the script's functions as remote calls, and `Net.Share.MyDictionary`.
void RegisterNetworkBindings(Script::Interpreter& interpreter);
