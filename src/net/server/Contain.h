#pragma once

#include <exception>
#include <string>

#include "containers/NDebug.h"
#include "platform/base/FunctionRef.h"

namespace Net::Server {

enum class Level { Log, Warning, Error };

/// Runs one step of a loop that has to go on. When the step throws, logs the failure behind `prefix` and returns false.
inline bool Contain(Level level, const char* prefix, FunctionRef<void()> step) {
  try {
    step();
    return true;
  } catch (const std::exception& error) {
    const std::string text = std::string(prefix) + error.what();
    if (level == Level::Log) NDebug::Log(text);
    if (level == Level::Warning) NDebug::LogWarning(text);
    if (level == Level::Error) NDebug::LogError(text);
    return false;
  }
}

}  // namespace Net::Server
