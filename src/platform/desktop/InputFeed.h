#pragma once

#include "platform/desktop/Display.h"

namespace Desktop {

/// Hands the engine all that has happened at the window since the last call.
void FeedInput(const Display& display);

}  // namespace Desktop
