/*
 * Sends messages of three levels to the handlers of Written, or to the terminal while there are
 * none. Exceptions are turned into text and logged as errors.
 */
#include "platform/engine/Log.h"

#include <cstdio>

namespace Host::Log {
namespace {

void Write(Level level, const std::string& message) {
  if (Written()) return Written()(level, message);
  std::FILE* stream = level == Level::Info ? stdout : stderr;
  const std::string line = message + '\n';
  // Text and newline go out in one call, so that lines from several threads do not mix, and the
  // flush shows them at once.
  std::fwrite(line.data(), 1, line.size(), stream);
  std::fflush(stream);
}

}  // namespace

Event<Level, const std::string&>& Written() {
  // Never destroyed: worker threads and static destructors may log while the process ends.
  static auto* written = new Event<Level, const std::string&>();
  return *written;
}

void Info(const std::string& message) { Write(Level::Info, message); }
void Warning(const std::string& message) { Write(Level::Warning, message); }
void Error(const std::string& message) { Write(Level::Error, message); }
void Exception(const std::exception_ptr& error) { Error(TextOf(error)); }

void Guard(FunctionRef<void()> action) {
  try {
    action();
  } catch (...) {
    Exception(std::current_exception());
  }
}

std::string TextOf(const std::exception_ptr& error) {
  try {
    // Rethrowing is how the type behind the pointer is found; the pointer must not be null.
    std::rethrow_exception(error);
  } catch (const std::exception& thrown) {
    return thrown.what();
  } catch (...) {
    return "An error of an unknown type";
  }
}

}  // namespace Host::Log
