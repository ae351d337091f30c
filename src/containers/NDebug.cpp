/*
 * Keeps one handler list per log level in a shared array, whose order the three accessors fix by
 * index, and formats the logged lines.
 */
#include "containers/NDebug.h"

#include <fmt/core.h>

#include <array>

namespace Net::Event {
namespace {

// The first call makes the array, so statics in other files can bind handlers or log during their
// own construction.
std::array<NDebug::Handlers, 3>& Levels() {
  // Never destroyed: process-wide threads log while statics are torn down.
  static auto* const levels = new std::array<NDebug::Handlers, 3>;
  return *levels;
}

}  // namespace

NDebug::Handlers& NDebug::LogHandle() { return Levels()[0]; }
NDebug::Handlers& NDebug::LogWarningHandle() { return Levels()[1]; }
NDebug::Handlers& NDebug::LogErrorHandle() { return Levels()[2]; }

NDebug::Handler NDebug::BindLogAll(Handler handler) {
  // Levels are bound one after another, so lines logged meanwhile may reach the handler on some
  // levels only.
  for (Handlers& level : Levels()) level.Add(handler);
  return handler;
}

void NDebug::RemoveLogAll(const Handler& handler) {
  for (Handlers& level : Levels()) level.Remove(handler);
}

std::string NDebug::FormatLine(DateTime time, std::string_view level, std::string_view text) {
  const CivilTime civil = time.Civil();
  return fmt::format("[{}:{}{}][{}] {}", time.ToString(), civil.minute, civil.second, level, text);
}

}  // namespace Net::Event
