#pragma once

#include <exception>
#include <string>

#include "platform/base/Event.h"
#include "platform/base/FunctionRef.h"

/// The engine's log. Any thread may write to it, with or without a running engine.
namespace Host::Log {

enum class Level { Info, Warning, Error };

/// Raised on the writer's thread. While it has no handler, messages go to the terminal.
[[nodiscard]] Event<Level, const std::string&>& Written();

void Info(const std::string& message);
void Warning(const std::string& message);
void Error(const std::string& message);
void Exception(const std::exception_ptr& error);

/// Logs what `action` throws, so that one faulty callback cannot end the frame.
void Guard(FunctionRef<void()> action);

[[nodiscard]] std::string TextOf(const std::exception_ptr& error);

}  // namespace Host::Log
